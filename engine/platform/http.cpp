#include "engine/platform/http.h"

#include <fcntl.h>
#include <httplib.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "engine/platform/files.h"
#include "engine/platform/http_lookup.h"
#include "engine/platform/http_url.h"

namespace velkoro::platform {

// Not an anonymous namespace: HttpClient::Impl, which has external linkage, holds these types.
namespace http_transfer {

using Clock = std::chrono::steady_clock;

constexpr int kMaxRedirects = 5;
// Transfers run at once, each on a worker of its own; more requests wait for a free worker.
constexpr size_t kMaxWorkers = 4;
// How often a transfer that was told to stop is told again, in case its socket did not exist yet.
constexpr auto kStopRetry = std::chrono::milliseconds(20);
// Past the deadline, for the library's own time-outs, which only back the watchdog up.
constexpr auto kTimeoutMargin = std::chrono::milliseconds(500);

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

bool isSuccess(long status) {
  return status >= 200 && status < 300;
}

// Headers that prove who the caller is: they must not reach a host the caller did not name.
bool isCredentialHeader(std::string_view name) {
  return equalsIgnoreCase(name, "Authorization") || equalsIgnoreCase(name, "Proxy-Authorization") ||
         equalsIgnoreCase(name, "Cookie") ||
         (name.size() >= 8 && equalsIgnoreCase(name.substr(0, 8), "X-Parse-"));
}

bool sameOrigin(const HttpUrl& a, const HttpUrl& b) {
  return a.https == b.https && a.port == b.port && equalsIgnoreCase(a.host, b.host);
}

bool isRedirect(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The way another thread stops a transfer that is blocked in the network library: a shut-down
// socket ends whatever the transfer waits for (connecting, the TLS handshake, a stalled body) at
// once. The socket is a duplicate of the library's, so it names the same connection even after
// the library has closed its own descriptor and the number has gone to something else.
class Interrupt {
 public:
  ~Interrupt() { release(); }

  // Called with every socket the library creates for the transfer.
  void adopt(int socket) {
    std::lock_guard<std::mutex> lock(mutex_);
    closeLocked();
    socket_ = ::fcntl(socket, F_DUPFD_CLOEXEC, 0);
    if (stop_ && socket_ >= 0) ::shutdown(socket_, SHUT_RDWR);
  }
  void release() {
    std::lock_guard<std::mutex> lock(mutex_);
    closeLocked();
  }
  // Safe from any thread, and again and again.
  void fire(bool timedOut) {
    if (timedOut) timedOut_ = true;
    stop_ = true;
    std::lock_guard<std::mutex> lock(mutex_);
    if (socket_ >= 0) ::shutdown(socket_, SHUT_RDWR);
  }
  bool stopped() const { return stop_; }
  bool timedOut() const { return timedOut_; }

 private:
  void closeLocked() {
    if (socket_ >= 0) ::close(socket_);
    socket_ = -1;
  }
  std::mutex mutex_;
  int socket_ = -1;
  std::atomic<bool> stop_{false};
  std::atomic<bool> timedOut_{false};
};

// One request, run on a worker. The game thread only ever sees its finished HttpResponse.
class Transfer {
 public:
  Transfer(uint64_t id, HttpRequest request) : id_(id), request_(std::move(request)) {}
  uint64_t id() const { return id_; }
  Interrupt& interrupt() { return interrupt_; }
  Clock::time_point deadline() const { return deadline_; }
  // Fixed when the transfer starts: the time waiting for a free worker does not count.
  void start() {
    deadline_ = Clock::now() + std::chrono::milliseconds(std::max(request_.totalTimeoutMs, 1L));
  }

  HttpResponse run() {
    std::string url = request_.url;
    std::optional<HttpUrl> origin;
    for (int redirects = 0;; ++redirects) {
      std::optional<HttpUrl> target = parseHttpUrl(url);
      if (!target) {
        fail(redirects == 0 ? "not an http or https address: " + url
                            : "redirected to an address that is not http or https: " + url);
        break;
      }
      if (!origin) origin = target;
      const bool atOrigin = sameOrigin(*origin, *target);
      if (!atOrigin && request_.failRedirectAwayFromOrigin) {
        fail(std::string(kRedirectedAway) + " to " + std::string(target->https ? "https" : "http") +
             "://" + target->host + ":" + std::to_string(target->port) +
             "; the request's keys are not sent there");
        break;
      }
      std::optional<std::string> location = fetch(*target, atOrigin);
      if (!location) break;
      if (redirects == kMaxRedirects) {
        fail("more than " + std::to_string(kMaxRedirects) + " redirects");
        break;
      }
      url = resolveHttpRedirect(url, *location);
    }
    return std::move(response_);
  }

 private:
  void fail(std::string error) {
    file_.abort();
    response_.transportOk = false;
    response_.error = std::move(error);
  }

  // Ends the hop, and the transfer, as a failure.
  std::optional<std::string> failHop(std::string error) {
    fail(std::move(error));
    return std::nullopt;
  }

  bool pastDeadline() const { return Clock::now() >= deadline_; }
  std::string whyStopped() const {
    if (interrupt_.timedOut() || pastDeadline()) {
      return "timed out after " + std::to_string(request_.totalTimeoutMs) + " ms";
    }
    return "cancelled";
  }

  // A connection to one of the target's addresses, given up at `connectBy`.
  std::unique_ptr<httplib::ClientImpl> connectionTo(const HttpUrl& target,
                                                    const std::string& address,
                                                    Clock::time_point connectBy) {
    std::unique_ptr<httplib::ClientImpl> client;
    if (target.https) {
      auto tls = std::make_unique<httplib::SSLClient>(target.host, target.port);
      // The system's trust store, the certificate chain and the host name are all checked.
      tls->enable_server_certificate_verification(true);
      client = std::move(tls);
    } else {
      client = std::make_unique<httplib::ClientImpl>(target.host, target.port);
    }
    auto until = [](Clock::time_point t) {
      return std::max(std::chrono::duration_cast<std::chrono::milliseconds>(t - Clock::now()),
                      std::chrono::milliseconds(1));
    };
    const auto left = until(deadline_);
    // The name is looked up already; the library connects to the address it is given, and still
    // sends the name to the server and checks its certificate against it.
    client->set_hostname_addr_map({{target.host, address}});
    client->set_connection_timeout(until(connectBy));
    client->set_read_timeout(left + kTimeoutMargin);
    client->set_write_timeout(left + kTimeoutMargin);
    client->set_keep_alive(false);
    client->set_follow_location(false);  // followed here, to check every hop's scheme
    client->set_url_encode(false);       // the target is already encoded
    client->set_decompress(true);
    client->set_socket_options([this](int socket) { interrupt_.adopt(socket); });
    return client;
  }

  // One hop. The Location to go on to for a redirect; otherwise null, and response_ is final.
  // Away from the request's origin the credential headers stay behind.
  std::optional<std::string> fetch(const HttpUrl& target, bool atOrigin) {
    httplib::Headers headers;
    for (const auto& [name, value] : request_.headers) {
      if (atOrigin || !isCredentialHeader(name)) headers.emplace(name, value);
    }
    if (headers.find("User-Agent") == headers.end()) headers.emplace("User-Agent", "velkoro");
    // Every encoding the library decodes; the body reaches onBody decoded.
    if (headers.find("Accept-Encoding") == headers.end()) {
      headers.emplace("Accept-Encoding", "br, gzip, deflate");
    }

    response_ = HttpResponse{};
    std::optional<std::string> location;
    // A stopped transfer is ended by its shut-down socket (see Interrupt), not in these handlers.
    bool tooLarge = false;
    bool writeFailed = false;
    std::size_t bodyBytes = 0;

    auto onHead = [&](const httplib::Response& head) {
      response_.status = head.status;
      response_.headers.assign(head.headers.begin(), head.headers.end());
      if (isRedirect(head.status) && head.has_header("Location")) {
        location = head.get_header_value("Location");
        return false;  // its body is of no use
      }
      if (request_.downloadPath && isSuccess(head.status) && !file_.open(*request_.downloadPath)) {
        writeFailed = true;
        return false;
      }
      return true;
    };
    auto onBody = [&](const char* data, size_t len) {
      if (pastDeadline()) {
        interrupt_.fire(true);
        return false;
      }
      bodyBytes += len;
      if (request_.maxBodyBytes != 0 && bodyBytes > request_.maxBodyBytes) {
        tooLarge = true;
        return false;
      }
      if (file_.isOpen()) {
        if (!file_.append(std::string_view(data, len))) {
          writeFailed = true;
          return false;
        }
      } else {
        response_.body.append(data, len);
      }
      return true;
    };

    // Looking the name up and connecting share the connect time-out.
    const Clock::time_point connectBy =
        std::min(deadline_,
                 Clock::now() + std::chrono::milliseconds(std::max(request_.connectTimeoutMs, 1L)));
    HostLookup lookup = lookUpHost(target.host, connectBy, [this] { return interrupt_.stopped(); });
    if (interrupt_.stopped() || pastDeadline()) return failHop(whyStopped());
    if (lookup.addresses.empty()) return failHop(lookup.error);

    // Each address in turn, as long as connecting is what fails and there is time left for it.
    httplib::Result result(nullptr, httplib::Error::Unknown);
    for (size_t i = 0; i < lookup.addresses.size(); ++i) {
      auto client = connectionTo(target, lookup.addresses[i], connectBy);
      result = client->Get(target.target, headers, onHead, onBody);
      client.reset();
      interrupt_.release();
      const bool notConnected = !result && (result.error() == httplib::Error::Connection ||
                                            result.error() == httplib::Error::ConnectionTimeout);
      if (!notConnected || interrupt_.stopped() || Clock::now() >= connectBy) break;
    }

    if (interrupt_.stopped() || (!result && pastDeadline())) return failHop(whyStopped());
    if (tooLarge) {
      response_.body.clear();
      return failHop("body too large");
    }
    if (writeFailed) return failHop("could not write " + *request_.downloadPath);
    if (location) return location;
    if (!result) {
      return failHop(httplib::to_string(result.error()) + " (" + target.host + ":" +
                     std::to_string(target.port) + ")");
    }
    // The answer as the library completed it (a 204 never reaches onHead).
    response_.status = result->status;
    response_.headers.assign(result->headers.begin(), result->headers.end());
    response_.transportOk = true;
    if (!request_.downloadPath || !isSuccess(response_.status)) return std::nullopt;
    // An empty 2xx body still makes an (empty) file.
    if (!file_.isOpen() && !file_.open(*request_.downloadPath)) {
      return failHop("could not write " + *request_.downloadPath);
    }
    // A transfer cancelled before this point leaves no file; one cancelled later keeps it.
    if (interrupt_.stopped()) return failHop(whyStopped());
    if (!file_.commit()) return failHop("could not write " + *request_.downloadPath);
    response_.downloadedTo = *request_.downloadPath;
    return std::nullopt;
  }

  uint64_t id_;
  HttpRequest request_;
  Clock::time_point deadline_{};
  Interrupt interrupt_;
  HttpResponse response_;
  AtomicFileWriter file_;
};

}  // namespace http_transfer

using http_transfer::Clock;
using http_transfer::Interrupt;
using http_transfer::Transfer;

std::optional<std::string> HttpResponse::header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (http_transfer::equalsIgnoreCase(key, name)) return value;
  }
  return std::nullopt;
}

// The workers, started one by one as requests need them, and the watchdog that stops transfers
// at their deadline or when they are cancelled.
struct HttpClient::Impl {
  mutable std::mutex mutex;
  std::condition_variable finished;  // a response is waiting for deliver()
  std::condition_variable work;      // a request is waiting for a worker, or the client stops
  std::condition_variable watch;     // the watchdog has something new to look at
  bool stopping = false;
  bool watchdogQuits = false;
  uint64_t nextId = 1;
  // Callbacks stay on the game thread's side: they are run, and destroyed, only there.
  std::map<uint64_t, Callback> callbacks;
  std::deque<std::unique_ptr<Transfer>> pending;
  std::map<uint64_t, Transfer*> running;
  std::deque<std::pair<uint64_t, HttpResponse>> completed;
  std::vector<std::thread> workers;
  size_t idleWorkers = 0;
  std::thread watchdog;

  Impl() : watchdog([this] { watchOver(); }) {}

  ~Impl() {
    std::deque<std::unique_ptr<Transfer>> notStarted;
    {
      std::lock_guard<std::mutex> lock(mutex);
      stopping = true;
      notStarted.swap(pending);
      for (auto& [id, transfer] : running) transfer->interrupt().fire(false);
    }
    work.notify_all();
    watch.notify_all();
    // Each worker ends once its transfer has been stopped; the watchdog keeps stopping them.
    for (auto& worker : workers) worker.join();
    {
      std::lock_guard<std::mutex> lock(mutex);
      watchdogQuits = true;
    }
    watch.notify_all();
    watchdog.join();
  }

  // Called with the lock held, after a request was queued.
  void ensureWorker() {
    if (pending.size() > idleWorkers && workers.size() < http_transfer::kMaxWorkers) {
      workers.emplace_back([this] { serve(); });
    }
    work.notify_one();
  }

  void serve() {
    // A write to a connection the server has closed must fail, not raise a signal that ends the
    // game. The signal is sent to the writing thread, so blocking it here is enough.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);

    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      ++idleWorkers;
      work.wait(lock, [this] { return stopping || !pending.empty(); });
      --idleWorkers;
      if (stopping) return;
      std::unique_ptr<Transfer> transfer = std::move(pending.front());
      pending.pop_front();
      transfer->start();
      running.emplace(transfer->id(), transfer.get());
      watch.notify_all();
      lock.unlock();

      HttpResponse response = transfer->run();

      lock.lock();
      running.erase(transfer->id());
      // A cancelled request has no callback left; one that timed out is answered as ever.
      if (callbacks.count(transfer->id()) != 0) {
        completed.emplace_back(transfer->id(), std::move(response));
        finished.notify_all();
      }
      lock.unlock();
      transfer.reset();
      lock.lock();
    }
  }

  void watchOver() {
    std::unique_lock<std::mutex> lock(mutex);
    while (!watchdogQuits) {
      const auto now = Clock::now();
      auto next = now + std::chrono::hours(1);
      for (auto& [id, transfer] : running) {
        Interrupt& interrupt = transfer->interrupt();
        if (!interrupt.stopped() && now >= transfer->deadline()) interrupt.fire(true);
        if (interrupt.stopped()) {
          // Again, until its worker is done with it.
          interrupt.fire(false);
          next = std::min(next, now + http_transfer::kStopRetry);
        } else {
          next = std::min(next, transfer->deadline());
        }
      }
      watch.wait_until(lock, next);
    }
  }
};

HttpClient::HttpClient() = default;

HttpClient::Impl& HttpClient::started() {
  if (!impl_) impl_ = std::make_unique<Impl>();
  return *impl_;
}

HttpClient::~HttpClient() = default;

uint64_t HttpClient::get(HttpRequest request, Callback callback) {
  Impl& impl = started();
  std::lock_guard<std::mutex> lock(impl.mutex);
  const uint64_t id = impl.nextId++;
  impl.callbacks.emplace(id, std::move(callback));
  impl.pending.push_back(std::make_unique<Transfer>(id, std::move(request)));
  impl.ensureWorker();
  return id;
}

void HttpClient::cancel(uint64_t id) {
  if (!impl_) return;
  Callback doomed;
  std::unique_ptr<Transfer> notStarted;
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    auto it = impl_->callbacks.find(id);
    if (it == impl_->callbacks.end()) return;
    doomed = std::move(it->second);
    impl_->callbacks.erase(it);
    auto& pending = impl_->pending;
    auto p = std::find_if(pending.begin(), pending.end(),
                          [id](const auto& transfer) { return transfer->id() == id; });
    if (p != pending.end()) {
      notStarted = std::move(*p);
      pending.erase(p);
    } else if (auto r = impl_->running.find(id); r != impl_->running.end()) {
      r->second->interrupt().fire(false);
      impl_->watch.notify_all();
    } else {
      auto& completed = impl_->completed;
      auto c = std::find_if(completed.begin(), completed.end(),
                            [id](const auto& entry) { return entry.first == id; });
      if (c != completed.end()) completed.erase(c);
    }
  }
}

size_t HttpClient::inFlight() const {
  if (!impl_) return 0;
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->callbacks.size();
}

void HttpClient::deliver() {
  if (!impl_) return;
  size_t ready;
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    ready = impl_->completed.size();
  }
  // Only what had finished on entry: a callback that starts a request which finishes at once does
  // not keep this frame busy.
  for (size_t i = 0; i < ready; ++i) {
    Callback callback;
    HttpResponse response;
    {
      std::lock_guard<std::mutex> lock(impl_->mutex);
      if (impl_->completed.empty()) break;
      auto [id, finished] = std::move(impl_->completed.front());
      impl_->completed.pop_front();
      auto it = impl_->callbacks.find(id);
      if (it == impl_->callbacks.end()) continue;
      callback = std::move(it->second);
      impl_->callbacks.erase(it);
      response = std::move(finished);
    }
    if (callback) callback(response);
  }
}

bool HttpClient::waitForCompletion(int timeoutMs) {
  if (!impl_) return false;
  std::unique_lock<std::mutex> lock(impl_->mutex);
  if (impl_->callbacks.empty()) return false;
  impl_->finished.wait_for(lock, std::chrono::milliseconds(std::max(timeoutMs, 0)),
                           [this] { return !impl_->completed.empty(); });
  return !impl_->completed.empty();
}

}  // namespace velkoro::platform
