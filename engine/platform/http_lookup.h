#pragma once
// Host name lookups for the HTTP client that a resolver which never answers cannot hold up: the
// lookup runs on a thread of its own and is left to finish alone when the caller stops waiting,
// so a transfer's time-outs and the client's destructor hold while the name is being looked up.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace velkoro::platform {

struct HostLookup {
  // Numeric addresses in the resolver's order of preference; empty when the lookup failed, was
  // given up or was stopped.
  std::vector<std::string> addresses;
  std::string error;
};

// An IP address comes back at once, without a thread. A name is looked up until it is found,
// `until` passes, or `stopped()` (asked every few milliseconds) turns true.
HostLookup lookUpHost(const std::string& host, std::chrono::steady_clock::time_point until,
                      const std::function<bool()>& stopped);

}  // namespace velkoro::platform
