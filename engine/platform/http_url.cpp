/*
 * Splits http and https addresses into the parts a connection needs and turns a redirect's
 * Location into an absolute address. Both public functions share the helpers that find where the
 * scheme and the authority end. parseHttpUrl gives up at the first part it cannot accept, while
 * resolveHttpRedirect only joins text, so its result still has to be parsed to be checked.
 */
#include "engine/platform/http_url.h"

#include <algorithm>
#include <cctype>

namespace velkoro::platform {

namespace {

std::string lowered(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// The length of a leading "scheme:" (letters, digits, '+', '-', '.' after a first letter), or 0.
size_t schemeLength(std::string_view url) {
  if (url.empty() || !std::isalpha(static_cast<unsigned char>(url[0]))) return 0;
  for (size_t i = 1; i < url.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(url[i]);
    if (c == ':') return i;
    // A '/' ends the search here, so a relative path such as "img/a:b" has no scheme.
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return 0;
  }
  return 0;
}

// Puts a '/' in front when the path is missing, so "?q=a b" becomes "/?q=a%20b". A '%' passes
// through, which keeps escapes already present from being encoded twice.
std::string encodedTarget(std::string_view raw) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string out;
  if (raw.empty() || raw.front() != '/') out += '/';
  for (const char ch : raw) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c >= 0x7F) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out += ch;
    }
  }
  return out;
}

// Where the authority ("//host:port") of an absolute address ends.
size_t authorityEnd(std::string_view url, size_t start) {
  const size_t end = url.find_first_of("/?#", start);
  return end == std::string_view::npos ? url.size() : end;
}

}  // namespace

std::optional<HttpUrl> parseHttpUrl(std::string_view url) {
  const size_t schemeLen = schemeLength(url);
  if (schemeLen == 0 || url.substr(schemeLen, 3) != "://") return std::nullopt;
  HttpUrl out;
  const std::string scheme = lowered(url.substr(0, schemeLen));
  if (scheme == "https") {
    out.https = true;
    out.port = 443;
  } else if (scheme == "http") {
    out.port = 80;
  } else {
    return std::nullopt;
  }
  const size_t hostStart = schemeLen + 3;
  const size_t hostEnd = authorityEnd(url, hostStart);
  std::string_view authority = url.substr(hostStart, hostEnd - hostStart);
  // Only the authority is searched, so an '@' in the path or query is accepted.
  if (authority.find('@') != std::string_view::npos) return std::nullopt;

  std::string_view portText;
  if (!authority.empty() && authority.front() == '[') {
    const size_t close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    // For "[::1]:8080", close is 4, the host becomes "::1" and ":8080" is left for the port.
    out.host = std::string(authority.substr(1, close - 1));
    std::string_view rest = authority.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') return std::nullopt;
      portText = rest.substr(1);
      if (portText.empty()) return std::nullopt;
    }
  } else {
    const size_t colon = authority.find(':');
    out.host = std::string(authority.substr(0, colon));
    if (colon != std::string_view::npos) {
      portText = authority.substr(colon + 1);
      if (portText.empty()) return std::nullopt;
    }
  }
  if (out.host.empty()) return std::nullopt;
  for (const unsigned char c : out.host) {
    if (c <= 0x20 || c >= 0x7F) return std::nullopt;
  }
  if (!portText.empty()) {
    // Five digits at most keep the number at 99999 or less, so it cannot overflow before the range
    // check.
    if (portText.size() > 5) return std::nullopt;
    int port = 0;
    for (const char c : portText) {
      if (c < '0' || c > '9') return std::nullopt;
      port = port * 10 + (c - '0');
    }
    if (port < 1 || port > 65535) return std::nullopt;
    out.port = port;
  }
  std::string_view rest = url.substr(hostEnd);
  rest = rest.substr(0, rest.find('#'));
  out.target = encodedTarget(rest);
  return out;
}

std::string resolveHttpRedirect(std::string_view base, std::string_view location) {
  if (schemeLength(location) != 0) return std::string(location);
  const size_t schemeLen = schemeLength(base);
  // Has to be tested before the single '/', which would take the new host for a path. The extra
  // character taken from the base is the scheme's colon.
  if (location.substr(0, 2) == "//")
    return std::string(base.substr(0, schemeLen + 1)) + std::string(location);
  const size_t pathStart = authorityEnd(base, schemeLen + 3);
  const std::string origin(base.substr(0, pathStart));
  if (!location.empty() && location.front() == '/') return origin + std::string(location);
  std::string_view path = base.substr(pathStart);
  // The query is cut first, since a '/' inside it would otherwise be taken for the end of the
  // folder. With a base path of "/a/b?x=/1" and a location of "c", the path is "/a/b", the folder
  // "/a/" and the result ends in "/a/c".
  path = path.substr(0, path.find_first_of("?#"));
  if (!location.empty() && location.front() == '?')
    return origin + std::string(path) + std::string(location);
  const size_t slash = path.rfind('/');
  const std::string folder =
      slash == std::string_view::npos ? "/" : std::string(path.substr(0, slash + 1));
  return origin + folder + std::string(location);
}

}  // namespace velkoro::platform
