#include "engine/platform/http.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "engine/platform/curl_library.h"
#include "engine/platform/files.h"

namespace velkoro::platform {

namespace {

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() &&
         (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) {
    s.remove_suffix(1);
  }
  return s;
}

// Transfers exist only once the library is loaded.
const CurlLibrary& curl() {
  return *curlLibrary();
}

bool isSuccess(long status) {
  return status >= 200 && status < 300;
}

// One request on the worker thread. Everything in it belongs to the worker; the game thread only
// sees the finished HttpResponse.
struct Transfer {
  uint64_t id = 0;
  HttpRequest request;
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  HttpResponse response;
  AtomicFileWriter file;
  // Whether the body of the current answer goes to the file; known once its status is.
  bool bodyDecided = false;
  bool bodyToFile = false;
  bool writeFailed = false;
  bool tooLarge = false;
  std::size_t bodyBytes = 0;

  ~Transfer() {
    if (easy != nullptr) curl().easy_cleanup(easy);
    if (headerList != nullptr) curl().slist_free_all(headerList);
  }

  long currentStatus() const {
    long code = 0;
    curl().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
    return code;
  }

  size_t onBody(const char* data, size_t len) {
    bodyBytes += len;
    if (request.maxBodyBytes != 0 && bodyBytes > request.maxBodyBytes) {
      tooLarge = true;
      return 0;  // curl ends the transfer with a write error
    }
    if (request.downloadPath) {
      if (!bodyDecided) {
        bodyDecided = true;
        bodyToFile = isSuccess(currentStatus());
        if (bodyToFile && !file.open(*request.downloadPath)) {
          writeFailed = true;
          return 0;
        }
      }
      if (bodyToFile) {
        if (!file.append(std::string_view(data, len))) {
          writeFailed = true;
          return 0;
        }
        return len;
      }
    }
    response.body.append(data, len);
    return len;
  }

  void onHeader(std::string_view line) {
    // A status line starts a new answer (after a redirect); only the final one is reported.
    if (line.size() >= 5 && line.substr(0, 5) == "HTTP/") {
      response.headers.clear();
      response.body.clear();
      file.abort();
      bodyDecided = false;
      bodyToFile = false;
      bodyBytes = 0;
      return;
    }
    if (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
      // An obsolete folded continuation of the previous header.
      if (!response.headers.empty()) {
        auto more = trim(line);
        if (!more.empty()) {
          response.headers.back().second += ' ';
          response.headers.back().second += more;
        }
      }
      return;
    }
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) return;
    response.headers.emplace_back(std::string(line.substr(0, colon)),
                                  std::string(trim(line.substr(colon + 1))));
  }

  static size_t writeThunk(char* data, size_t size, size_t n, void* self) {
    return static_cast<Transfer*>(self)->onBody(data, size * n);
  }
  static size_t headerThunk(char* data, size_t size, size_t n, void* self) {
    static_cast<Transfer*>(self)->onHeader(std::string_view(data, size * n));
    return size * n;
  }

  bool setUp() {
    easy = curl().easy_init();
    if (easy == nullptr) return false;
    for (const auto& [name, value] : request.headers) {
      // curl drops "Name:" with nothing after it; "Name;" is how it sends an empty header.
      std::string line = value.empty() ? name + ";" : name + ": " + value;
      curl_slist* grown = curl().slist_append(headerList, line.c_str());
      if (grown == nullptr) return false;
      headerList = grown;
    }
    bool ok = true;
    auto set = [&](CURLoption option, auto value) {
      ok = ok && curl().easy_setopt(easy, option, value) == CURLE_OK;
    };
    set(CURLOPT_URL, request.url.c_str());
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, 5L);
    set(CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
    set(CURLOPT_TIMEOUT_MS, request.totalTimeoutMs);
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    // Signals would reach the whole game; the threaded resolver needs none.
    set(CURLOPT_NOSIGNAL, 1L);
    // Every encoding this libcurl can decode.
    set(CURLOPT_ACCEPT_ENCODING, "");
    set(CURLOPT_USERAGENT, "velkoro");
    set(CURLOPT_ERRORBUFFER, errorBuffer);
    set(CURLOPT_WRITEFUNCTION, &Transfer::writeThunk);
    set(CURLOPT_WRITEDATA, static_cast<void*>(this));
    set(CURLOPT_HEADERFUNCTION, &Transfer::headerThunk);
    set(CURLOPT_HEADERDATA, static_cast<void*>(this));
    if (headerList != nullptr) set(CURLOPT_HTTPHEADER, headerList);
    return ok;
  }

  void finish(CURLcode result) {
    response.status = currentStatus();
    if (result != CURLE_OK) {
      file.abort();
      response.transportOk = false;
      if (tooLarge) {
        response.body.clear();
        response.error = "body too large";
      } else if (writeFailed) {
        response.error = "could not write " + *request.downloadPath;
      } else {
        response.error = errorBuffer[0] != '\0' ? errorBuffer : curl().easy_strerror(result);
      }
      return;
    }
    response.transportOk = true;
    if (!request.downloadPath || !isSuccess(response.status)) return;
    // An empty 2xx body never reached onBody, yet it still makes an (empty) file.
    if (!bodyToFile && !file.open(*request.downloadPath)) {
      response.transportOk = false;
      response.error = "could not write " + *request.downloadPath;
      return;
    }
    if (!file.commit()) {
      response.transportOk = false;
      response.error = "could not write " + *request.downloadPath;
      return;
    }
    response.downloadedTo = *request.downloadPath;
  }
};

}  // namespace

std::optional<std::string> HttpResponse::header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (equalsIgnoreCase(key, name)) return value;
  }
  return std::nullopt;
}

struct HttpClient::Impl {
  CURLM* multi = nullptr;
  std::thread worker;

  mutable std::mutex mutex;
  std::condition_variable finished;
  bool stopping = false;
  uint64_t nextId = 1;
  // Callbacks stay on the game thread's side: they are run, and destroyed, only there.
  std::map<uint64_t, Callback> callbacks;
  std::deque<std::unique_ptr<Transfer>> pending;
  std::vector<uint64_t> cancelRequests;
  std::deque<std::pair<uint64_t, HttpResponse>> completed;

  // Worker-only.
  std::map<CURL*, std::unique_ptr<Transfer>> active;

  // Without the library (or a multi handle) there is no worker: every request fails at once.
  Impl() {
    if (curlLibrary() == nullptr) return;
    multi = curl().multi_init();
    if (multi != nullptr) worker = std::thread([this] { run(); });
  }
  bool usable() const { return multi != nullptr; }
  void wake() {
    if (usable()) curl().multi_wakeup(multi);
  }

  ~Impl() {
    if (!usable()) return;
    {
      std::lock_guard<std::mutex> lock(mutex);
      stopping = true;
    }
    curl().multi_wakeup(multi);
    worker.join();
    curl().multi_cleanup(multi);
  }

  void complete(std::unique_ptr<Transfer> transfer, CURLcode result) {
    transfer->finish(result);
    std::lock_guard<std::mutex> lock(mutex);
    if (callbacks.count(transfer->id) == 0) return;
    completed.emplace_back(transfer->id, std::move(transfer->response));
    finished.notify_all();
  }

  void start(std::unique_ptr<Transfer> transfer) {
    if (!transfer->setUp()) {
      complete(std::move(transfer), CURLE_FAILED_INIT);
      return;
    }
    CURL* easy = transfer->easy;
    if (curl().multi_add_handle(multi, easy) != CURLM_OK) {
      complete(std::move(transfer), CURLE_FAILED_INIT);
      return;
    }
    active.emplace(easy, std::move(transfer));
  }

  void drop(CURL* easy) {
    curl().multi_remove_handle(multi, easy);
    active.erase(easy);
  }

  void run() {
    for (;;) {
      std::deque<std::unique_ptr<Transfer>> starting;
      std::vector<uint64_t> cancelling;
      {
        std::lock_guard<std::mutex> lock(mutex);
        if (stopping) break;
        starting.swap(pending);
        cancelling.swap(cancelRequests);
      }
      for (auto& transfer : starting) start(std::move(transfer));
      for (uint64_t id : cancelling) {
        auto it = std::find_if(active.begin(), active.end(),
                               [id](const auto& entry) { return entry.second->id == id; });
        if (it != active.end()) drop(it->first);
      }

      int running = 0;
      curl().multi_perform(multi, &running);
      int queued = 0;
      while (CURLMsg* msg = curl().multi_info_read(multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* easy = msg->easy_handle;
        const CURLcode result = msg->data.result;
        auto it = active.find(easy);
        if (it == active.end()) continue;
        std::unique_ptr<Transfer> transfer = std::move(it->second);
        active.erase(it);
        curl().multi_remove_handle(multi, easy);
        complete(std::move(transfer), result);
      }
      // Woken early by curl_multi_wakeup when a request is added or cancelled.
      curl().multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Unfinished transfers are abandoned; their download files are dropped with them.
    while (!active.empty()) drop(active.begin()->first);
  }
};

HttpClient::HttpClient() = default;

HttpClient::Impl& HttpClient::started() {
  if (!impl_) impl_ = std::make_unique<Impl>();
  return *impl_;
}

HttpClient::~HttpClient() = default;

uint64_t HttpClient::get(HttpRequest request, Callback callback) {
  auto transfer = std::make_unique<Transfer>();
  transfer->request = std::move(request);
  uint64_t id;
  started();
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    id = impl_->nextId++;
    transfer->id = id;
    impl_->callbacks.emplace(id, std::move(callback));
    if (impl_->usable()) {
      impl_->pending.push_back(std::move(transfer));
    } else {
      // Answered as a request that could not go out, at the next deliver(), like any other.
      HttpResponse failed;
      failed.error = "no network library";
      impl_->completed.emplace_back(id, std::move(failed));
      impl_->finished.notify_all();
    }
  }
  impl_->wake();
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
                          [id](const auto& transfer) { return transfer->id == id; });
    if (p != pending.end()) {
      notStarted = std::move(*p);
      pending.erase(p);
    } else {
      auto& completed = impl_->completed;
      auto c = std::find_if(completed.begin(), completed.end(),
                            [id](const auto& entry) { return entry.first == id; });
      if (c != completed.end()) {
        completed.erase(c);
      } else {
        impl_->cancelRequests.push_back(id);
      }
    }
  }
  impl_->wake();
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
