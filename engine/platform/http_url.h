#pragma once
// The web addresses the HTTP client accepts, taken apart for the connection, and the address a
// redirect's Location names.
#include <optional>
#include <string>
#include <string_view>

namespace velkoro::platform {

struct HttpUrl {
  bool https = false;
  std::string host;  // without the brackets of an IPv6 literal
  int port = 0;      // the scheme's own when the address names none
  // What the request line asks for: the path (at least "/") and the query, without the fragment.
  // Bytes a request line cannot carry (controls, spaces, anything past ASCII) are percent-encoded;
  // everything else goes out exactly as given.
  std::string target;
};

// Null unless the address is http or https with a host and a valid port. An address carrying a
// user name or password is refused rather than sent in the clear.
std::optional<HttpUrl> parseHttpUrl(std::string_view url);

// The absolute address a Location header names, read against the address that answered with it
// by the standard reference resolution: a full address, one that starts with "//" (same
// scheme), "/" (same host), "?" (same path), or a path relative to the answering address's
// folder, with its "." and ".." segments resolved (never above the root).
std::string resolveHttpRedirect(std::string_view base, std::string_view location);

}  // namespace velkoro::platform
