// HTTP in the browser: the page's fetch(), which needs no sockets and no threads. The interface
// and its rules are the desktop client's: a connect time-out (here: until the answer's headers
// arrive) and a total one, a cap on the body, downloads written atomically, callbacks only from
// deliver(). The browser follows redirects itself and allows http and https only; it does not
// say how many it followed, so its own limit (20) stands in for the desktop's 5. Answers from
// another origin show only the headers their server exposes (CORS).
//
// Credential headers go to the request's own origin only, as on the desktop. The browser would
// carry a page's own headers (the backend's X-Parse- keys) along a redirect to any host, and it
// does not show a page where a redirect leads: a request with credentials is therefore made
// with redirects stopped. Answered by a redirect, it fails when the caller asked for that
// (failRedirectAwayFromOrigin: every redirect counts as away, there is no telling); otherwise it
// is asked again without its credentials and that one follows the redirects. A browser never
// lets a page send Cookie or Proxy-Authorization at all.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>

#include "engine/platform/files.h"
#include "engine/platform/http.h"

namespace velkoro::platform {

struct HttpClient::Impl {
  std::map<uint64_t, Callback> callbacks;
  std::map<uint64_t, HttpRequest> requests;
  std::deque<std::pair<uint64_t, HttpResponse>> completed;
};

namespace {

// Ids are unique across clients: the page's answer names only the id, and what to do with it
// is kept here by the client that asked.
uint64_t nextId = 1;
using Finisher = std::function<void(HttpResponse)>;
std::map<uint64_t, Finisher>& owners() {
  static std::map<uint64_t, Finisher> m;
  return m;
}

// The JavaScript inside is not C++: the formatter leaves it alone.
// clang-format off
EM_JS(void, velkoro_fetch_start,
      (double id, const char* url, const char* headers, double connectMs, double totalMs,
       double maxBytes, int failAway, const char* awayError),
      {
        const address = UTF8ToString(url);
        const away = UTF8ToString(awayError);
        const credential = /^(authorization|proxy-authorization|cookie|x-parse-.*)$/i;
        const sent = new Headers();
        const plain = new Headers();
        let keys = false;
        for (const line of UTF8ToString(headers).split('\n')) {
          const colon = line.indexOf(':');
          if (colon > 0) {
            const name = line.slice(0, colon).trim();
            const value = line.slice(colon + 1).trim();
            try {
              sent.append(name, value);
              if (credential.test(name)) {
                keys = true;
              } else {
                plain.append(name, value);
              }
            } catch (e) {
            }
          }
        }
        const running = Module.velkoroFetches || (Module.velkoroFetches = new Map());
        const control = new AbortController();
        let reason = null;
        const stop = (why) => {
          if (!reason) {
            reason = why;
            control.abort();
          }
        };
        const connectTimer = setTimeout(() => stop('connect time-out'), connectMs);
        const totalTimer = setTimeout(() => stop('time-out'), totalMs);
        running.set(id, stop);
        const text = (s) => {
          const n = lengthBytesUTF8(s) + 1;
          const p = _malloc(n);
          stringToUTF8(s, p, n);
          return p;
        };
        const finish = (ok, status, headerText, body, error) => {
          clearTimeout(connectTimer);
          clearTimeout(totalTimer);
          if (!running.has(id)) return;
          running.delete(id);
          const h = text(headerText), e = text(error);
          const b = _malloc(body.length + 1);
          HEAPU8.set(body, b);
          _velkoro_http_finished(id, ok ? 1 : 0, status, h, b, body.length, e);
          _free(h);
          _free(b);
          _free(e);
        };
        const empty = new Uint8Array(0);
        (async () => {
          const ask = (h, redirect) => fetch(address, {
            headers: h,
            signal: control.signal,
            redirect: redirect,
            cache: 'no-store',
            credentials: 'omit'
          });
          let response;
          try {
            response = await ask(sent, keys ? 'manual' : 'follow');
            if (response.type === 'opaqueredirect') {
              if (failAway) {
                finish(false, 0, "", empty, away);
                return;
              }
              response = await ask(plain, 'follow');
            }
          } catch (err) {
            finish(false, 0, "", empty, reason || ('cannot connect: ' + err.message));
            return;
          }
          clearTimeout(connectTimer);
          let headerText = "";
          response.headers.forEach((value, name) => { headerText += name + ': ' + value + '\n'; });
          const chunks = [];
          let size = 0;
          try {
            const reader = response.body ? response.body.getReader() : null;
            while (reader) {
              const part = await reader.read();
              if (part.done) break;
              size += part.value.length;
              if (maxBytes > 0 && size > maxBytes) {
                stop('body too large');
                throw new Error('body too large');
              }
              chunks.push(part.value);
            }
          } catch (err) {
            finish(false, 0, "", empty, reason || ('transfer failed: ' + err.message));
            return;
          }
          const body = new Uint8Array(size);
          let at = 0;
          for (const c of chunks) {
            body.set(c, at);
            at += c.length;
          }
          finish(true, response.status, headerText, body, "");
        })();
      });
// clang-format on

// The JavaScript inside is not C++: the formatter leaves it alone.
// clang-format off
EM_JS(void, velkoro_fetch_abort, (double id), {
  const running = Module.velkoroFetches;
  if (running && running.has(id)) {
    const stop = running.get(id);
    running.delete(id);
    stop('cancelled');
  }
});
// clang-format on

std::vector<std::pair<std::string, std::string>> headerLines(const std::string& text) {
  std::vector<std::pair<std::string, std::string>> out;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(pos, end - pos);
    const size_t colon = line.find(": ");
    if (colon != std::string::npos) out.emplace_back(line.substr(0, colon), line.substr(colon + 2));
    pos = end + 1;
  }
  return out;
}

}  // namespace

}  // namespace velkoro::platform

extern "C" EMSCRIPTEN_KEEPALIVE void velkoro_http_finished(double idValue, int ok, int status,
                                                           const char* headers, const char* body,
                                                           int bodyLength, const char* error) {
  using namespace velkoro::platform;
  const auto id = static_cast<uint64_t>(idValue);
  auto owner = owners().find(id);
  if (owner == owners().end()) return;
  Finisher finish = std::move(owner->second);
  owners().erase(owner);
  HttpResponse r;
  r.transportOk = ok != 0;
  r.error = error;
  r.status = status;
  r.headers = headerLines(headers);
  r.body.assign(body, static_cast<size_t>(bodyLength));
  finish(std::move(r));
}

namespace velkoro::platform {

std::optional<std::string> HttpResponse::header(std::string_view name) const {
  auto lower = [](std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
  };
  const std::string want = lower(name);
  for (const auto& [k, v] : headers) {
    if (lower(k) == want) return v;
  }
  return std::nullopt;
}

HttpClient::HttpClient() = default;

HttpClient::Impl& HttpClient::started() {
  if (!impl_) impl_ = std::make_unique<Impl>();
  return *impl_;
}

HttpClient::~HttpClient() {
  if (!impl_) return;
  for (auto& [id, request] : impl_->requests) {
    owners().erase(id);
    velkoro_fetch_abort(static_cast<double>(id));
  }
}

uint64_t HttpClient::get(HttpRequest request, Callback callback) {
  Impl& impl = started();
  const uint64_t id = nextId++;
  std::string headers;
  for (const auto& [k, v] : request.headers) headers += k + ": " + v + "\n";
  const double connectMs = static_cast<double>(std::max(1L, request.connectTimeoutMs));
  const double totalMs = static_cast<double>(std::max(1L, request.totalTimeoutMs));
  const double maxBytes = static_cast<double>(request.maxBodyBytes);
  const std::string url = request.url;
  impl.callbacks.emplace(id, std::move(callback));
  owners()[id] = [&impl, id](HttpResponse r) {
    auto request = impl.requests.find(id);
    if (request == impl.requests.end()) return;
    const auto& path = request->second.downloadPath;
    if (r.transportOk && path && r.status >= 200 && r.status < 300) {
      if (writeFileAtomic(*path, r.body)) {
        r.downloadedTo = *path;
      } else {
        r.transportOk = false;
        r.error = "cannot write " + *path;
      }
      r.body.clear();
    }
    impl.requests.erase(request);
    impl.completed.emplace_back(id, std::move(r));
  };
  // Only http and https reach the network, as on the desktop.
  if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
    owners().erase(id);
    HttpResponse r;
    r.error = "unsupported scheme";
    impl.completed.emplace_back(id, std::move(r));
    return id;
  }
  impl.requests.emplace(id, std::move(request));
  const bool failAway = impl.requests.at(id).failRedirectAwayFromOrigin;
  const std::string awayError =
      std::string(kRedirectedAway) +
      ": the browser does not show where a redirect leads, so every one counts as away; the "
      "request's keys are not sent on";
  velkoro_fetch_start(static_cast<double>(id), url.c_str(), headers.c_str(), connectMs, totalMs,
                      maxBytes, failAway ? 1 : 0, awayError.c_str());
  return id;
}

void HttpClient::cancel(uint64_t id) {
  if (!impl_) return;
  if (impl_->callbacks.erase(id) == 0) return;
  if (impl_->requests.erase(id) > 0) {
    owners().erase(id);
    velkoro_fetch_abort(static_cast<double>(id));
  }
  auto& done = impl_->completed;
  done.erase(
      std::remove_if(done.begin(), done.end(), [id](const auto& e) { return e.first == id; }),
      done.end());
}

size_t HttpClient::inFlight() const {
  return impl_ ? impl_->callbacks.size() : 0;
}

void HttpClient::deliver() {
  if (!impl_) return;
  const size_t ready = impl_->completed.size();
  for (size_t i = 0; i < ready && !impl_->completed.empty(); ++i) {
    auto [id, response] = std::move(impl_->completed.front());
    impl_->completed.pop_front();
    auto it = impl_->callbacks.find(id);
    if (it == impl_->callbacks.end()) continue;
    Callback callback = std::move(it->second);
    impl_->callbacks.erase(it);
    if (callback) callback(response);
  }
}

// The page cannot block: answers arrive between frames. Says whether one is waiting now.
bool HttpClient::waitForCompletion(int) {
  return impl_ && !impl_->completed.empty();
}

}  // namespace velkoro::platform
