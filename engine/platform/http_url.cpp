/*
 * Takes web addresses apart as text, for two jobs that share schemeLength and keep no state
 * between calls. parseHttpUrl is strict: it gives up at the first part it cannot accept, and
 * builds the escaped target last. resolveHttpRedirect checks nothing: it splits both addresses
 * with splitUri, takes each part from one or the other and glues them together with joinUri. Its
 * result can therefore have another scheme, or none, and parseHttpUrl is what tells whether it can
 * be requested.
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
  // The cast matters: std::isalpha is undefined for a negative char, which a byte past ASCII can
  // be.
  if (url.empty() || !std::isalpha(static_cast<unsigned char>(url[0]))) return 0;
  for (size_t i = 1; i < url.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(url[i]);
    if (c == ':') return i;
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return 0;
  }
  return 0;
}

// A '%' passes through untouched, so text that is already escaped is not escaped twice. "?a=b c"
// becomes "/?a=b%20c".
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
  // "localhost:80" gets past schemeLength with 9, but is refused here because ":80" is not "://".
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
  // Only the authority is searched, so an '@' in the path or query does no harm.
  if (authority.find('@') != std::string_view::npos) return std::nullopt;

  std::string_view portText;
  // Brackets come first because the colons inside them are not port separators: "[::1]:8080" gives
  // host "::1" and port text "8080".
  if (!authority.empty() && authority.front() == '[') {
    const size_t close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    out.host = std::string(authority.substr(1, close - 1));
    std::string_view rest = authority.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') return std::nullopt;
      portText = rest.substr(1);
      if (portText.empty()) return std::nullopt;
    }
  } else {
    // With no colon, substr up to npos takes the whole authority as the host. Of several colons
    // the first one splits, so "a:1:2" fails later, at the digit check of "1:2".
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
    // Five digits at most keep the sum below 100000, so the int cannot overflow before the range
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

namespace {

// An address taken apart as the reference resolution rules see it: each part with whether it
// is there at all (an empty query "?" is not the same as none).
struct UriParts {
  std::string scheme;  // without the ':'; empty when none
  bool hasAuthority = false;
  std::string authority;
  std::string path;
  bool hasQuery = false;
  std::string query;
  bool hasFragment = false;
  std::string fragment;
};

// Cuts from the back: the fragment first, since a '?' or '/' after '#' belongs to it, then the
// query, and only then the authority and path. "//h/p?q#f" gives authority "h", path "/p", query
// "q" and fragment "f".
UriParts splitUri(std::string_view s) {
  UriParts u;
  if (const size_t len = schemeLength(s); len != 0) {
    u.scheme = std::string(s.substr(0, len));
    s.remove_prefix(len + 1);
  }
  if (const size_t hash = s.find('#'); hash != std::string_view::npos) {
    u.hasFragment = true;
    u.fragment = std::string(s.substr(hash + 1));
    s = s.substr(0, hash);
  }
  if (const size_t question = s.find('?'); question != std::string_view::npos) {
    u.hasQuery = true;
    u.query = std::string(s.substr(question + 1));
    s = s.substr(0, question);
  }
  if (s.substr(0, 2) == "//") {
    u.hasAuthority = true;
    const size_t slash = s.find('/', 2);
    u.authority = std::string(s.substr(2, slash == std::string_view::npos ? s.npos : slash - 2));
    s = slash == std::string_view::npos ? std::string_view() : s.substr(slash);
  }
  u.path = std::string(s);
  return u;
}

// "." and ".." segments taken out of a path, as the resolution rules take them out: a ".." goes
// back over the segment before it, never above the root.
std::string removeDotSegments(std::string_view in) {
  std::string out;
  while (!in.empty()) {
    if (in.substr(0, 3) == "../") {
      in.remove_prefix(3);
    } else if (in.substr(0, 2) == "./") {
      in.remove_prefix(2);
    } else if (in.substr(0, 3) == "/./") {
      // Two characters go, not three: the second slash has to stay to begin the next segment.
      in.remove_prefix(2);
    } else if (in == "/.") {
      in = "/";
    } else if (in.substr(0, 4) == "/../" || in == "/..") {
      in = in.size() == 3 ? std::string_view("/") : in.substr(3);
      // The last segment leaves together with its slash. For "/a/b/../c", out shrinks from "/a/b"
      // to "/a" and ends as "/a/c"; with out already empty, "/../x" just gives "/x".
      const size_t last = out.rfind('/');
      out.erase(last == std::string::npos ? 0 : last);
    } else if (in == "." || in == "..") {
      in = {};
    } else {
      // Moves one segment with its leading slash, but stops before the next slash so that the
      // following pass can recognise "/../" or "/./". At least one character moves, so the loop
      // ends.
      const size_t next = in.find('/', in.front() == '/' ? 1 : 0);
      const size_t len = next == std::string_view::npos ? in.size() : next;
      out += in.substr(0, len);
      in.remove_prefix(len);
    }
  }
  return out;
}

// Tests the flags rather than the texts, so an empty query keeps its "?".
std::string joinUri(const UriParts& u) {
  std::string out;
  if (!u.scheme.empty()) out += u.scheme + ":";
  if (u.hasAuthority) out += "//" + u.authority;
  out += u.path;
  if (u.hasQuery) out += "?" + u.query;
  if (u.hasFragment) out += "#" + u.fragment;
  return out;
}

}  // namespace

std::string resolveHttpRedirect(std::string_view base, std::string_view location) {
  const UriParts b = splitUri(base);
  const UriParts r = splitUri(location);
  UriParts t;
  if (!r.scheme.empty()) {
    t = r;
    t.path = removeDotSegments(r.path);
  } else {
    t.scheme = b.scheme;
    if (r.hasAuthority) {
      t.hasAuthority = true;
      t.authority = r.authority;
      t.path = removeDotSegments(r.path);
      t.hasQuery = r.hasQuery;
      t.query = r.query;
    } else {
      t.hasAuthority = b.hasAuthority;
      t.authority = b.authority;
      if (r.path.empty()) {
        t.path = b.path;
        t.hasQuery = r.hasQuery || b.hasQuery;
        t.query = r.hasQuery ? r.query : b.query;
      } else {
        if (r.path.front() == '/') {
          t.path = removeDotSegments(r.path);
        } else {
          // Merged with the base's folder; an address with a host and no path has the root.
          std::string merged;
          if (b.hasAuthority && b.path.empty()) {
            merged = "/" + r.path;
          } else {
            const size_t slash = b.path.rfind('/');
            merged = (slash == std::string::npos ? "" : b.path.substr(0, slash + 1)) + r.path;
          }
          t.path = removeDotSegments(merged);
        }
        t.hasQuery = r.hasQuery;
        t.query = r.query;
      }
    }
  }
  t.hasFragment = r.hasFragment;
  t.fragment = r.fragment;
  return joinUri(t);
}

}  // namespace velkoro::platform
