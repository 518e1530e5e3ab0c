/*
 * Turns a host name into a list of numeric addresses while keeping the caller's wait bounded.
 * lookUpHost answers numeric hosts itself; for names it hands getaddrinfo to a detached thread and
 * waits on a shared record. The record's mutex guards the result and its finished flag, and shared
 * ownership lets the caller leave first.
 */
#include "engine/platform/http_lookup.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace velkoro::platform {

namespace {

// The longest single wait between two calls of stopped(), since nothing wakes the waiter when that
// answer changes.
constexpr auto kPollStop = std::chrono::milliseconds(20);

bool isNumeric(const std::string& host) {
  unsigned char buffer[sizeof(in6_addr)];
  return ::inet_pton(AF_INET, host.c_str(), buffer) == 1 ||
         ::inet_pton(AF_INET6, host.c_str(), buffer) == 1;
}

// Shared by the waiting transfer and the lookup thread; whichever lets go last frees it.
struct Pending {
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  HostLookup result;
};

HostLookup resolve(const std::string& host) {
  HostLookup out;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  // Without a socket type, getaddrinfo may list the same address once per type.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  const int rc = ::getaddrinfo(host.c_str(), nullptr, &hints, &list);
  if (rc != 0) {
    out.error = "could not look up " + host + ": " + ::gai_strerror(rc);
    return out;
  }
  for (addrinfo* a = list; a != nullptr; a = a->ai_next) {
    char text[INET6_ADDRSTRLEN] = {};
    const void* raw = nullptr;
    if (a->ai_family == AF_INET) {
      raw = &reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr;
    } else if (a->ai_family == AF_INET6) {
      raw = &reinterpret_cast<const sockaddr_in6*>(a->ai_addr)->sin6_addr;
    }
    if (raw == nullptr || ::inet_ntop(a->ai_family, raw, text, sizeof text) == nullptr) continue;
    if (std::find(out.addresses.begin(), out.addresses.end(), text) == out.addresses.end()) {
      out.addresses.emplace_back(text);
    }
  }
  ::freeaddrinfo(list);
  if (out.addresses.empty()) out.error = "no address for " + host;
  return out;
}

}  // namespace

HostLookup lookUpHost(const std::string& host, std::chrono::steady_clock::time_point until,
                      const std::function<bool()>& stopped) {
  if (isNumeric(host)) return HostLookup{{host}, {}};
  auto pending = std::make_shared<Pending>();
  // The thread captures its own copies of the pointer and the name, because it may outlive this
  // call.
  std::thread([pending, host] {
    // Resolved before the lock is taken, so the waiter can keep waking to check its deadline.
    HostLookup result = resolve(host);
    std::lock_guard<std::mutex> lock(pending->mutex);
    pending->result = std::move(result);
    pending->finished = true;
    pending->done.notify_all();
  }).detach();

  std::unique_lock<std::mutex> lock(pending->mutex);
  for (;;) {
    // Checked ahead of the deadline, so a result that is already there wins even when time has run
    // out.
    if (pending->finished) return std::move(pending->result);
    const auto now = std::chrono::steady_clock::now();
    if (now >= until) return HostLookup{{}, "timed out looking up " + host};
    if (stopped()) return HostLookup{{}, "stopped looking up " + host};
    pending->done.wait_until(lock, std::min(until, now + kPollStop));
  }
}

}  // namespace velkoro::platform
