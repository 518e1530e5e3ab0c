#pragma once
// HTTP GETs for level packs, pictures and server time. Transfers run on worker threads, a few at
// once; the game thread only ever sees results through deliver(), so callbacks can touch game
// state freely.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velkoro::platform {

// How the error of a request that failed on a redirect away from its origin begins.
inline constexpr const char* kRedirectedAway = "redirected away from the origin";

struct HttpRequest {
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  long connectTimeoutMs = 10000;
  long totalTimeoutMs = 30000;
  // A full path: the body of a 2xx answer is written there atomically instead of being kept in
  // the response. Any other outcome leaves the path untouched.
  std::optional<std::string> downloadPath;
  // When not 0: an answer whose body grows past this many bytes is cut off and reported as a
  // transport failure ("body too large"), so a runaway server cannot fill the memory or the disk.
  std::size_t maxBodyBytes = 0;
  // Credential headers (Authorization, Proxy-Authorization, Cookie and every X-Parse- header)
  // go only to the origin (scheme, host and port) of `url`. A redirect elsewhere, an https
  // address sent on to plain http included, is followed without them; with this set it fails
  // the request instead ("redirected away from the origin"), for a caller whose request means
  // nothing without its keys.
  bool failRedirectAwayFromOrigin = false;
};

struct HttpResponse {
  // False when no HTTP answer came back (DNS, refused, time-out, TLS, or the download could not
  // be written). A 404 or a 500 is a transport success carrying that status.
  bool transportOk = false;
  std::string error;
  long status = 0;
  // Of the final answer after redirects, names as the server sent them.
  std::vector<std::pair<std::string, std::string>> headers;
  // The first header of that name, compared without regard to case.
  std::optional<std::string> header(std::string_view name) const;
  // Empty for a successful download; for a failed one it holds the server's error text.
  std::string body;
  std::optional<std::string> downloadedTo;
};

class HttpClient {
 public:
  using Callback = std::function<void(const HttpResponse&)>;

  // Nothing is started until the first request: no thread and no TLS context cost a start that
  // makes no request anything.
  HttpClient();
  // Cancels whatever is still running and joins the workers, without waiting for a stalled
  // transfer; no callback runs.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Starts the request and returns its id (never 0). Redirects are followed, up to 5; only http
  // and https are allowed, and certificates are verified. Credential headers never leave the
  // request's origin (see HttpRequest::failRedirectAwayFromOrigin).
  uint64_t get(HttpRequest request, Callback callback);
  // The callback of `id` will not run, even if the request has already finished. Unknown or
  // delivered ids are ignored. A download that had already completed keeps its file.
  void cancel(uint64_t id);
  // Requests whose callback has neither run nor been cancelled.
  size_t inFlight() const;
  // Runs, on the calling thread, the callbacks of requests that have finished, in the order they
  // finished. A callback may call get() or cancel().
  void deliver();
  // Blocks until a finished request is waiting for deliver(), or the time-out passes. True when
  // one is waiting; false at once when nothing is in flight.
  bool waitForCompletion(int timeoutMs);

 private:
  struct Impl;
  Impl& started();  // the workers, started by the first call that needs them
  std::unique_ptr<Impl> impl_;
};

}  // namespace velkoro::platform
