#include "tools/static_server.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "engine/platform/datetime.h"

namespace fs = std::filesystem;

namespace velkoro::tool {

namespace {

std::string httpDate(double shiftSeconds) {
  using namespace std::chrono;
  const double now = duration<double>(system_clock::now().time_since_epoch()).count();
  // HTTP dates are in GMT, so local time is off; a shift of 86400 gives the same time tomorrow.
  return platform::format(static_cast<std::time_t>(now + shiftSeconds), "%a, %d %b %Y %H:%M:%S GMT",
                          /*local=*/false);
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The file the request path names inside root, or nothing when it names no regular file there.
// The part of a file of `size` bytes that a Range header asks for, as [first, last] inclusive.
// Only one range of bytes is served; anything else (several ranges, another unit, a header that
// does not parse) is ignored, and the whole file goes out, as HTTP allows.
struct ByteRange {
  bool satisfiable = true;
  size_t first = 0, last = 0;
};

std::optional<size_t> digits(std::string_view s) {
  if (s.empty() || s.size() > 18) return std::nullopt;
  size_t n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<size_t>(c - '0');
  }
  return n;
}

std::optional<ByteRange> byteRange(std::string_view header, size_t size) {
  constexpr std::string_view unit = "bytes=";
  if (header.substr(0, unit.size()) != unit) return std::nullopt;
  const std::string_view spec = header.substr(unit.size());
  const size_t dash = spec.find('-');
  if (dash == std::string_view::npos || spec.find(',') != std::string_view::npos)
    return std::nullopt;
  const std::string_view from = spec.substr(0, dash), to = spec.substr(dash + 1);
  ByteRange r;
  if (from.empty()) {
    // The last n bytes.
    const std::optional<size_t> n = digits(to);
    if (!n) return std::nullopt;
    if (*n == 0 || size == 0) return ByteRange{.satisfiable = false};
    r.first = size - std::min(*n, size);
    r.last = size - 1;
    return r;
  }
  const std::optional<size_t> first = digits(from);
  const std::optional<size_t> last = to.empty() ? std::optional<size_t>(SIZE_MAX) : digits(to);
  if (!first || !last || *last < *first) return std::nullopt;
  if (*first >= size) return ByteRange{.satisfiable = false};
  r.first = *first;
  r.last = std::min(*last, size - 1);
  return r;
}

// The file the request path names inside root, or nothing when it names no regular file there.
std::optional<fs::path> resolve(const fs::path& root, const std::string& requestPath) {
  fs::path rel;
  std::istringstream parts(requestPath);
  for (std::string part; std::getline(parts, part, '/');) {
    if (part.empty() || part == ".") continue;
    if (part == ".." || part.find('\0') != std::string::npos) return std::nullopt;
    rel /= part;
  }
  // "/" and "/./" leave no parts, so the root itself gives a 404.
  if (rel.empty()) return std::nullopt;
  std::error_code ec;
  const fs::path file = fs::canonical(root / rel, ec);
  if (ec || !fs::is_regular_file(file, ec)) return std::nullopt;
  // A symbolic link may point anywhere: what is served must still lie under the root.
  auto [r, f] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
  // The comparison goes by whole path components, so with root /srv/day a file in /srv/day2 does
  // not match.
  if (r != root.end()) return std::nullopt;
  return file;
}

// The browser build of the game reads these files from another origin (its own page's): it may,
// and it may read the Date header, which the network clock takes its time from.
void allowOtherOrigins(httplib::Response& res) {
  res.set_header("Access-Control-Allow-Origin", "*");
  res.set_header("Access-Control-Expose-Headers", "Date");
}

}  // namespace

StaticServer::StaticServer(std::string dir) {
  std::error_code ec;
  const fs::path canon = fs::canonical(dir, ec);
  root_ = ec ? dir : canon.string();
}

StaticServer::~StaticServer() {
  stop();
}

std::string StaticServer::contentTypeFor(const std::string& path) {
  static const std::pair<const char*, const char*> types[] = {
      {".txt", "text/plain; charset=utf-8"},
      {".json", "application/json"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".gif", "image/gif"},
      {".webp", "image/webp"},
      {".html", "text/html; charset=utf-8"},
      {".htm", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".wasm", "application/wasm"},
      {".webmanifest", "application/manifest+json"},
      {".css", "text/css; charset=utf-8"},
  };
  const std::string ext = lower(fs::path(path).extension().string());
  for (const auto& [e, type] : types) {
    if (ext == e) return type;
  }
  return "application/octet-stream";
}

int StaticServer::start(int port) {
  stop();
  server_ = std::make_unique<httplib::Server>();
  server_->Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ++requests_[req.path];
    }
    res.set_header("Date", httpDate(dateShift_.load()));
    allowOtherOrigins(res);
    const auto file = resolve(root_, req.path);
    std::string body;
    if (file) {
      std::ifstream in(*file, std::ios::binary);
      std::ostringstream ss;
      ss << in.rdbuf();
      if (in.bad()) {
        res.status = 500;
      } else {
        body = ss.str();
      }
    } else {
      res.status = 404;
    }
    if (res.status == 404 || res.status == 500) {
      res.set_content("<html><body>" + std::to_string(res.status) + "</body></html>",
                      "text/html; charset=utf-8");
    } else {
      res.status = 200;
      std::optional<ByteRange> range;
      if (req.has_header("Range")) range = byteRange(req.get_header_value("Range"), body.size());
      const std::string total = std::to_string(body.size());
      if (range && !range->satisfiable) {
        res.status = 416;
        res.set_header("Content-Range", "bytes */" + total);
        body.clear();
      } else if (range) {
        res.status = 206;
        res.set_header("Content-Range", "bytes " + std::to_string(range->first) + "-" +
                                            std::to_string(range->last) + "/" + total);
        body = body.substr(range->first, range->last - range->first + 1);
      }
      res.set_content(body, contentTypeFor(file->string()));
    }
    // The library would cut the answer again by the ranges it read from the request, and gets
    // the edges wrong (a range past the end is echoed as asked): the ranges are answered above.
    const_cast<httplib::Request&>(req).ranges.clear();
    if (logging_) std::cerr << "serve: GET " << req.path << " " << res.status << "\n";
  });
  // A page from another origin asks first whether it may send its headers.
  server_->Options(R"(/.*)", [](const httplib::Request&, httplib::Response& res) {
    allowOtherOrigins(res);
    res.set_header("Access-Control-Allow-Methods", "GET, OPTIONS");
    res.set_header("Access-Control-Allow-Headers", "*");
    res.set_header("Access-Control-Max-Age", "600");
    res.status = 204;
  });
  if (port == 0) {
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) port_ = 0;
  } else {
    port_ = server_->bind_to_port("127.0.0.1", port) ? port : 0;
  }
  if (port_ == 0) {
    server_.reset();
    return 0;
  }
  thread_ = std::thread([s = server_.get()] { s->listen_after_bind(); });
  for (int i = 0; i < 500 && !server_->is_running(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return port_;
}

void StaticServer::stop() {
  // The order matters: stopping ends the listen call, join waits for the thread to leave it, and
  // only then is the server destroyed.
  if (server_) server_->stop();
  if (thread_.joinable()) thread_.join();
  server_.reset();
}

std::string StaticServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int StaticServer::requests(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = requests_.find(path);
  return it == requests_.end() ? 0 : it->second;
}

}  // namespace velkoro::tool
