#include "engine/platform/http.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/datetime.h"
#include "engine/platform/http_lookup.h"
#include "engine/platform/http_url.h"

namespace fs = std::filesystem;
using velkoro::platform::HttpClient;
using velkoro::platform::HttpRequest;
using velkoro::platform::HttpResponse;

namespace {

const std::string kBinaryBody("hello\0world", 11);

// An HTTP server on 127.0.0.1 and a port the system picks, run for one test. "/stall" holds its
// answer until the test opens the gate (or five seconds pass), so slow servers can be staged.
class HttpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* var :
         {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"}) {
      unsetenv(var);
    }
    server_.Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
      res.set_header("X-Velkoro-Test", "yes");
      res.set_header("X-Echoed", req.get_header_value("X-Echo"));
      res.set_content(kBinaryBody, "application/octet-stream");
    });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_header("Date", "Wed, 23 Dec 2026 05:37:12 GMT");
      res.set_content("not here", "text/plain");
    });
    server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(300000, 'x'), "text/plain");
    });
    server_.Get("/empty", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("", "application/octet-stream");
    });
    server_.Get("/redirect", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("X-Hop", "1");
      res.set_redirect("/hello");
    });
    server_.Get("/loop",
                [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    server_.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock<std::mutex> lock(gateMutex_);
      ++stalled_;
      gateOpened_.notify_all();
      gateOpened_.wait_for(lock, std::chrono::seconds(5), [this] { return gateOpen_; });
      res.set_content("late", "text/plain");
    });
    // A body that never ends on its own: a byte every 20 ms until the gate opens or five seconds
    // pass. Whether the client went away first, or the body was sent in full, is recorded.
    server_.Get("/trickle", [this](const httplib::Request&, httplib::Response& res) {
      const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      // Not text: a compressed body would sit in the server's compressor instead of going out.
      res.set_chunked_content_provider(
          "application/octet-stream", [this, giveUp](size_t, httplib::DataSink& sink) {
            if (std::chrono::steady_clock::now() >= giveUp || gateIsOpen()) {
              note(trickleFinished_);
              sink.done();
              return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (!sink.write("x", 1)) {
              note(clientLeft_);
              return false;
            }
            note(trickleStarted_);
            return true;
          });
    });
    // Half a body, then silence until the gate opens (or five seconds pass), then the rest.
    server_.Get("/stallbody", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider(
          "application/octet-stream", [this](size_t offset, httplib::DataSink& sink) {
            if (offset == 0) {
              sink.write("part", 4);
              note(stallBodyStarted_);
              return true;
            }
            {
              std::unique_lock<std::mutex> lock(gateMutex_);
              gateOpened_.wait_for(lock, std::chrono::seconds(5), [this] { return gateOpen_; });
              stallBodyFinished_ = true;
            }
            sink.write("rest", 4);
            sink.done();
            return true;
          });
    });
    // "/hop/N" redirects to "/hop/N-1"; "/hop/0" answers.
    server_.Get(R"(/hop/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      const int n = std::stoi(req.matches[1]);
      if (n == 0) {
        res.set_content("landed", "text/plain");
      } else {
        res.set_redirect("/hop/" + std::to_string(n - 1));
      }
    });
    // Redirects to whatever "to" names.
    server_.Get("/to", [](const httplib::Request& req, httplib::Response& res) {
      res.set_redirect(req.get_param_value("to"));
    });
    // Every request header, one "name=value" line each, in the order the server holds them.
    server_.Get("/headers", [](const httplib::Request& req, httplib::Response& res) {
      std::string lines;
      for (const auto& [name, value] : req.headers) lines += name + "=" + value + "\n";
      res.set_content(lines, "text/plain");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    for (int i = 0; i < 200 && !server_.is_running(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(server_.is_running());

    std::string pattern = (fs::temp_directory_path() / "velkoro-http-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }

  void TearDown() override {
    openGate();
    server_.stop();
    if (thread_.joinable()) thread_.join();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  void openGate() {
    {
      std::lock_guard<std::mutex> lock(gateMutex_);
      gateOpen_ = true;
    }
    gateOpened_.notify_all();
  }

  bool gateIsOpen() {
    std::lock_guard<std::mutex> lock(gateMutex_);
    return gateOpen_;
  }
  void note(bool& flag) {
    {
      std::lock_guard<std::mutex> lock(gateMutex_);
      flag = true;
    }
    gateOpened_.notify_all();
  }
  // Waits, for at most five seconds, until the server has seen `what`.
  bool serverSaw(const std::function<bool()>& what) {
    std::unique_lock<std::mutex> lock(gateMutex_);
    return gateOpened_.wait_for(lock, std::chrono::seconds(5), what);
  }

  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  HttpRequest req(const std::string& path) const {
    HttpRequest request;
    request.url = url(path);
    return request;
  }

  // Runs the client as the game loop would until `done` holds, for at most ten seconds.
  static bool pump(HttpClient& client, const std::function<bool()>& done) {
    for (int i = 0; i < 100 && !done(); ++i) {
      client.waitForCompletion(100);
      client.deliver();
    }
    return done();
  }

  // One request, run to its callback.
  std::optional<HttpResponse> fetch(HttpClient& client, HttpRequest request) {
    std::optional<HttpResponse> got;
    client.get(std::move(request), [&](const HttpResponse& r) { got = r; });
    pump(client, [&] { return got.has_value(); });
    return got;
  }

  static std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (auto& e : fs::recursive_directory_iterator(dir_)) {
      names.push_back(fs::relative(e.path(), dir_).string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex gateMutex_;
  std::condition_variable gateOpened_;
  bool gateOpen_ = false;
  // Guarded by gateMutex_ and announced on gateOpened_, like the gate.
  int stalled_ = 0;
  bool trickleStarted_ = false;
  bool trickleFinished_ = false;
  bool clientLeft_ = false;
  bool stallBodyStarted_ = false;
  bool stallBodyFinished_ = false;
  fs::path dir_;
};

// A self-signed certificate for the given subject alternative names ("IP:127.0.0.1"), valid for
// the hour around now.
struct TestCertificate {
  EVP_PKEY* key = nullptr;
  X509* cert = nullptr;

  explicit TestCertificate(const char* altNames) {
    key = EVP_EC_gen("P-256");
    cert = X509_new();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("velkoro test"), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, altNames);
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
    X509_sign(cert, key, EVP_sha256());
  }
  ~TestCertificate() {
    X509_free(cert);
    EVP_PKEY_free(key);
  }
  TestCertificate(const TestCertificate&) = delete;
  TestCertificate& operator=(const TestCertificate&) = delete;

  void writePem(const fs::path& path) const {
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    PEM_write_X509(f, cert);
    std::fclose(f);
  }
};

std::size_t threadCount() {
  std::size_t n = 0;
  for (const auto& e : fs::directory_iterator("/proc/self/task")) n += e.is_directory();
  return n;
}

// A client that is never asked for anything starts nothing (a start of the game makes no request
// on most runs); the first request starts its worker and is answered as ever.
TEST_F(HttpTest, NothingStartsBeforeTheFirstRequest) {
  const std::size_t before = threadCount();
  HttpClient client;
  EXPECT_EQ(client.inFlight(), 0u);
  EXPECT_FALSE(client.waitForCompletion(10));
  client.cancel(1);
  client.deliver();
  EXPECT_EQ(threadCount(), before) << "no worker yet";
  auto r = fetch(client, req("/hello"));
  ASSERT_TRUE(r.has_value());
  EXPECT_TRUE(r->transportOk) << r->error;
  EXPECT_EQ(r->body, kBinaryBody);
  EXPECT_GT(threadCount(), before) << "the worker runs now";
}

TEST_F(HttpTest, OkAnswerCarriesBodyAndHeaders) {
  HttpClient client;
  HttpRequest request = req("/hello");
  request.headers = {{"X-Echo", "from the game"}};
  auto r = fetch(client, request);
  ASSERT_TRUE(r.has_value());
  EXPECT_TRUE(r->transportOk) << r->error;
  EXPECT_EQ(r->status, 200);
  EXPECT_EQ(r->body, kBinaryBody);
  EXPECT_EQ(r->header("x-velkoro-test"), "yes");
  EXPECT_EQ(r->header("X-ECHOED"), "from the game");
  EXPECT_EQ(r->header("X-Missing"), std::nullopt);
  EXPECT_FALSE(r->downloadedTo.has_value());
  bool sentName = false;
  for (const auto& [name, value] : r->headers) sentName = sentName || name == "X-Velkoro-Test";
  EXPECT_TRUE(sentName) << "header names keep the server's spelling";
}

TEST_F(HttpTest, ErrorStatusIsStillATransportSuccess) {
  HttpClient client;
  auto r = fetch(client, req("/missing"));
  ASSERT_TRUE(r.has_value());
  EXPECT_TRUE(r->transportOk) << r->error;
  EXPECT_EQ(r->status, 404);
  EXPECT_EQ(r->body, "not here");
  auto date = r->header("date");
  ASSERT_TRUE(date.has_value());
  EXPECT_EQ(velkoro::platform::parseHttpDate(*date), 1798004232);
}

TEST_F(HttpTest, BodyPastTheCapIsCutOffAsAFailure) {
  HttpClient client;
  HttpRequest request = req("/big");
  request.maxBodyBytes = 300000;
  auto fits = fetch(client, request);
  ASSERT_TRUE(fits.has_value());
  EXPECT_TRUE(fits->transportOk) << fits->error;
  EXPECT_EQ(fits->body.size(), 300000u);

  request.maxBodyBytes = 299999;
  auto cut = fetch(client, request);
  ASSERT_TRUE(cut.has_value());
  EXPECT_FALSE(cut->transportOk);
  EXPECT_EQ(cut->error, "body too large");
  EXPECT_TRUE(cut->body.empty());

  request.downloadPath = (dir_ / "big.txt").string();
  auto download = fetch(client, request);
  ASSERT_TRUE(download.has_value());
  EXPECT_FALSE(download->transportOk);
  EXPECT_FALSE(fs::exists(dir_ / "big.txt")) << "a cut-off download leaves no file";
}

// A headless frame holds game time while requests are in flight, and goes on once every answer
// has come and its callback has run, whatever order they finish in.
TEST_F(HttpTest, HeadlessFrameWaitsForEveryAnswerAndDeliversIt) {
  velkoro::engine::Engine eng(std::make_unique<velkoro::engine::NullBackend>(800, 1422),
                              velkoro::platform::Files(dir_.string(), dir_.string(), dir_.string()),
                              {});
  std::vector<std::string> got;
  eng.http().get(req("/hello"), [&](const HttpResponse& r) { got.push_back("hello " + r.body); });
  eng.http().get(req("/missing"),
                 [&](const HttpResponse& r) { got.push_back(std::to_string(r.status)); });
  eng.advance(100);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(eng.http().inFlight(), 0u);
}

TEST_F(HttpTest, RedirectsAreFollowedWithinLimit) {
  HttpClient client;
  auto r = fetch(client, req("/redirect"));
  ASSERT_TRUE(r.has_value());
  EXPECT_TRUE(r->transportOk) << r->error;
  EXPECT_EQ(r->status, 200);
  EXPECT_EQ(r->body, kBinaryBody);
  // Only the final answer's headers are reported.
  EXPECT_EQ(r->header("X-Hop"), std::nullopt);
  EXPECT_EQ(r->header("Location"), std::nullopt);

  auto loop = fetch(client, req("/loop"));
  ASSERT_TRUE(loop.has_value());
  EXPECT_FALSE(loop->transportOk);
  EXPECT_FALSE(loop->error.empty());
}

TEST_F(HttpTest, RefusedConnectionIsATransportFailure) {
  // A socket bound but not listening: connecting to its port is refused, and no other process can
  // take the port while the test holds it.
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  socklen_t len = sizeof addr;
  ASSERT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);

  HttpClient client;
  HttpRequest request;
  request.url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";
  auto r = fetch(client, request);
  close(fd);
  ASSERT_TRUE(r.has_value());
  EXPECT_FALSE(r->transportOk);
  EXPECT_FALSE(r->error.empty());
  EXPECT_EQ(r->status, 0);
}

TEST_F(HttpTest, StalledServerTimesOut) {
  HttpClient client;
  HttpRequest request = req("/stall");
  request.connectTimeoutMs = 300;
  request.totalTimeoutMs = 300;
  auto r = fetch(client, request);
  ASSERT_TRUE(r.has_value()) << "no answer although the time-out had passed";
  EXPECT_FALSE(r->transportOk);
  EXPECT_FALSE(r->error.empty());
}

TEST_F(HttpTest, DownloadWritesTheBodyToTheFile) {
  HttpClient client;
  HttpRequest request = req("/hello");
  const std::string target = (dir_ / "packs/new/1.bin").string();
  request.downloadPath = target;
  auto r = fetch(client, request);
  ASSERT_TRUE(r.has_value());
  EXPECT_TRUE(r->transportOk) << r->error;
  EXPECT_EQ(r->status, 200);
  EXPECT_EQ(r->downloadedTo, target);
  EXPECT_TRUE(r->body.empty());
  EXPECT_EQ(slurp(target), kBinaryBody);

  // An empty answer is an empty file, not a missing one.
  request.url = url("/empty");
  request.downloadPath = (dir_ / "empty.bin").string();
  r = fetch(client, request);
  ASSERT_TRUE(r.has_value());
  EXPECT_TRUE(r->transportOk) << r->error;
  EXPECT_TRUE(fs::exists(dir_ / "empty.bin"));
  EXPECT_EQ(fs::file_size(dir_ / "empty.bin"), 0u);
  EXPECT_EQ(entries(),
            (std::vector<std::string>{"empty.bin", "packs", "packs/new", "packs/new/1.bin"}));
}

TEST_F(HttpTest, FailedDownloadLeavesTheTargetAlone) {
  struct Case {
    const char* path;
    bool transportOk;
    long status;
  };
  const std::vector<Case> cases = {{"/missing", true, 404}, {"/stall", false, 0}};
  HttpClient client;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    for (bool existing : {false, true}) {
      const fs::path target = dir_ / "level.json";
      std::error_code ec;
      fs::remove(target, ec);
      if (existing) std::ofstream(target) << "old";
      HttpRequest request = req(c.path);
      request.totalTimeoutMs = 300;
      request.downloadPath = target.string();
      auto r = fetch(client, request);
      ASSERT_TRUE(r.has_value());
      EXPECT_EQ(r->transportOk, c.transportOk) << r->error;
      EXPECT_EQ(r->status, c.status);
      EXPECT_FALSE(r->downloadedTo.has_value());
      if (existing) {
        EXPECT_EQ(slurp(target), "old");
      } else {
        EXPECT_FALSE(fs::exists(target));
      }
      EXPECT_EQ(entries().size(), existing ? 1u : 0u);
    }
  }
  // The server's explanation of a 404 is kept for the log.
  HttpRequest request = req("/missing");
  request.downloadPath = (dir_ / "x").string();
  auto r = fetch(client, request);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->body, "not here");
}

TEST_F(HttpTest, UnwritableDownloadIsReported) {
  std::ofstream(dir_ / "file") << "in the way";
  HttpClient client;
  HttpRequest request = req("/hello");
  request.downloadPath = (dir_ / "file/child.bin").string();
  auto r = fetch(client, request);
  ASSERT_TRUE(r.has_value());
  EXPECT_FALSE(r->transportOk);
  EXPECT_NE(r->error.find("file/child.bin"), std::string::npos) << r->error;
  EXPECT_EQ(slurp(dir_ / "file"), "in the way");
}

TEST_F(HttpTest, CallbacksRunOnlyInsideDeliver) {
  HttpClient client;
  EXPECT_FALSE(client.waitForCompletion(10)) << "nothing is in flight";
  int runs = 0;
  std::thread::id ranOn;
  client.get(req("/hello"), [&](const HttpResponse&) {
    ++runs;
    ranOn = std::this_thread::get_id();
  });
  EXPECT_EQ(client.inFlight(), 1u);
  bool ready = false;
  for (int i = 0; i < 100 && !ready; ++i) ready = client.waitForCompletion(100);
  ASSERT_TRUE(ready);
  // Finished, but still waiting for the game thread.
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(client.inFlight(), 1u);
  client.deliver();
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  EXPECT_EQ(client.inFlight(), 0u);
  client.deliver();
  EXPECT_EQ(runs, 1);
}

TEST_F(HttpTest, CallbacksRunInCompletionOrder) {
  HttpClient client;
  std::vector<std::string> order;
  client.get(req("/stall"), [&](const HttpResponse&) { order.push_back("slow"); });
  client.get(req("/hello"), [&](const HttpResponse&) { order.push_back("fast"); });
  ASSERT_TRUE(pump(client, [&] { return !order.empty(); }));
  EXPECT_EQ(order, std::vector<std::string>{"fast"});
  openGate();
  ASSERT_TRUE(pump(client, [&] { return order.size() == 2; }));
  EXPECT_EQ(order, (std::vector<std::string>{"fast", "slow"}));
}

TEST_F(HttpTest, CancelledCallbacksNeverRun) {
  HttpClient client;
  std::vector<std::string> ran;
  auto record = [&](const char* name) {
    return [&ran, name](const HttpResponse&) { ran.push_back(name); };
  };
  // Cancelled at once, while running, and after finishing but before delivery.
  const uint64_t atOnce = client.get(req("/hello"), record("at once"));
  client.cancel(atOnce);
  const uint64_t running = client.get(req("/stall"), record("running"));
  const uint64_t finished = client.get(req("/hello"), record("finished"));
  EXPECT_EQ(client.inFlight(), 2u);
  bool ready = false;
  for (int i = 0; i < 100 && !ready; ++i) ready = client.waitForCompletion(100);
  ASSERT_TRUE(ready);
  client.cancel(finished);
  client.cancel(running);
  client.cancel(running);
  client.cancel(12345);
  EXPECT_EQ(client.inFlight(), 0u);
  openGate();

  // A later request runs to its end; none of the cancelled ones may have slipped in before it.
  client.get(req("/hello"), record("control"));
  ASSERT_TRUE(pump(client, [&] { return !ran.empty(); }));
  client.deliver();
  EXPECT_EQ(ran, std::vector<std::string>{"control"});
}

TEST_F(HttpTest, DestroyingTheClientAbandonsRequests) {
  bool ran = false;
  {
    HttpClient client;
    HttpRequest request = req("/stall");
    request.downloadPath = (dir_ / "never.bin").string();
    client.get(request, [&](const HttpResponse&) { ran = true; });
    client.get(req("/hello"), [&](const HttpResponse&) { ran = true; });
    client.waitForCompletion(50);
  }
  EXPECT_FALSE(ran);
  EXPECT_TRUE(entries().empty());
}

// The total time-out holds whatever the server does: not answer at all, fall silent in the middle
// of the body, or keep sending a byte at a time so that no single read ever waits long.
TEST_F(HttpTest, TotalTimeOutEndsABodyThatNeverFinishes) {
  HttpClient client;
  for (const char* path : {"/trickle", "/stall", "/stallbody"}) {
    SCOPED_TRACE(path);
    HttpRequest request = req(path);
    request.totalTimeoutMs = 300;
    request.downloadPath = (dir_ / "slow.bin").string();
    auto r = fetch(client, request);
    ASSERT_TRUE(r.has_value()) << "no answer although the time-out had passed";
    EXPECT_FALSE(r->transportOk);
    EXPECT_NE(r->error.find("timed out"), std::string::npos) << r->error;
    EXPECT_FALSE(r->downloadedTo.has_value());
    EXPECT_TRUE(entries().empty()) << "a download cut off by the time-out leaves no file";
  }
  EXPECT_TRUE(serverSaw([this] { return clientLeft_; })) << "the client hung up on the trickle";
  EXPECT_FALSE(trickleFinished_);
}

// Cancelling transfers that are stuck in the middle of their bodies frees the client for the next
// request at once: more of them than it runs side by side, so that the next one could only start
// on a worker a cancelled transfer let go. Their downloads leave nothing behind.
TEST_F(HttpTest, CancelStopsTransfersMidBody) {
  auto client = std::make_unique<HttpClient>();
  bool ran = false;
  std::vector<uint64_t> ids;
  for (int i = 0; i < 8; ++i) {
    HttpRequest request = req("/stallbody");
    request.downloadPath = (dir_ / ("cancelled" + std::to_string(i))).string();
    ids.push_back(client->get(request, [&](const HttpResponse&) { ran = true; }));
  }
  ASSERT_TRUE(serverSaw([this] { return stallBodyStarted_; }));
  for (uint64_t id : ids) client->cancel(id);
  EXPECT_EQ(client->inFlight(), 0u);

  bool finishedFirst = true;
  client->get(req("/hello"), [&](const HttpResponse& r) {
    EXPECT_TRUE(r.transportOk) << r.error;
    std::lock_guard<std::mutex> lock(gateMutex_);
    finishedFirst = stallBodyFinished_;
  });
  ASSERT_TRUE(pump(*client, [&] { return client->inFlight() == 0; }));
  EXPECT_FALSE(finishedFirst) << "the next request waited for the cancelled ones to end";
  client->deliver();
  EXPECT_FALSE(ran);
  // Once every transfer has let go of its temporary file.
  client.reset();
  EXPECT_TRUE(entries().empty());
}

// The destructor does not wait for a body that has stalled: it hangs up, so it returns while the
// server is still holding the rest back (it would send it after five seconds, long before the
// 30 s time-out).
TEST_F(HttpTest, DestroyingTheClientHangsUpOnAStalledBody) {
  bool ran = false;
  {
    HttpClient client;
    HttpRequest request = req("/stallbody");
    request.downloadPath = (dir_ / "never.bin").string();
    client.get(request, [&](const HttpResponse&) { ran = true; });
    ASSERT_TRUE(serverSaw([this] { return stallBodyStarted_; }));
  }
  {
    std::lock_guard<std::mutex> lock(gateMutex_);
    EXPECT_FALSE(stallBodyFinished_) << "the destructor waited for the body to end";
  }
  EXPECT_FALSE(ran);
  EXPECT_TRUE(entries().empty());
}

// The game asks for its configuration, a picture and the time together: they wait on the server
// side by side rather than one after another.
TEST_F(HttpTest, SeveralRequestsRunAtOnce) {
  HttpClient client;
  int answered = 0;
  for (int i = 0; i < 3; ++i) {
    client.get(req("/stall"), [&](const HttpResponse& r) { answered += r.status == 200; });
  }
  EXPECT_TRUE(serverSaw([this] { return stalled_ == 3; })) << "stalled at once: " << stalled_;
  openGate();
  ASSERT_TRUE(pump(client, [&] { return answered == 3; }));
}

TEST_F(HttpTest, RedirectChainsAreFollowedForFiveHopsAndNoMore) {
  struct Case {
    int hops;
    bool ok;
  };
  HttpClient client;
  for (const Case c : {Case{1, true}, Case{5, true}, Case{6, false}}) {
    SCOPED_TRACE(c.hops);
    HttpRequest request = req("/hop/" + std::to_string(c.hops));
    request.downloadPath = (dir_ / "hop.txt").string();
    auto r = fetch(client, request);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->transportOk, c.ok) << r->error;
    EXPECT_EQ(fs::exists(dir_ / "hop.txt"), c.ok);
    if (c.ok) {
      EXPECT_EQ(slurp(dir_ / "hop.txt"), "landed");
    }
    std::error_code ec;
    fs::remove(dir_ / "hop.txt", ec);
  }
}

// A redirect may lead to another host, by name or by a path relative to the answering address,
// but never out of http and https.
TEST_F(HttpTest, RedirectsStayWithinHttpAndHttps) {
  struct Case {
    std::string to;
    bool ok;
  };
  const std::string port = std::to_string(port_);
  const std::vector<Case> cases = {
      {"http://localhost:" + port + "/hello", true},
      {"//127.0.0.1:" + port + "/hello", true},
      {"hop/0", true},
      {"ftp://127.0.0.1:" + port + "/hello", false},
      {"file:///etc/hostname", false},
      {"gopher://127.0.0.1:" + port + "/", false},
  };
  HttpClient client;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.to);
    std::string to;
    for (const char ch : c.to) {
      if (ch == ':' || ch == '/') {
        to += ch == ':' ? "%3A" : "%2F";
      } else {
        to += ch;
      }
    }
    auto r = fetch(client, req("/to?to=" + to));
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->transportOk, c.ok) << r->error;
    if (c.ok) {
      EXPECT_EQ(r->status, 200);
      EXPECT_FALSE(r->body.empty());
    } else {
      EXPECT_NE(r->error.find("not http or https"), std::string::npos) << r->error;
    }
  }
}

// A second loopback server that records the headers of every request it gets: the "other host"
// a redirect may send the client to.
class RecordingServer {
 public:
  RecordingServer() {
    server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mutex_);
      for (const auto& [name, value] : req.headers) seen_ += name + "=" + value + "\n";
      ++requests_;
      res.set_content("other host", "text/plain");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    for (int i = 0; i < 200 && !server_.is_running(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  ~RecordingServer() {
    server_.stop();
    thread_.join();
  }
  int port() const { return port_; }
  std::string seen() {
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
  }
  int requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::string seen_;
  int requests_ = 0;
};

std::string escapedForQuery(const std::string& address) {
  std::string out;
  for (const char ch : address) {
    switch (ch) {
      case ':': out += "%3A"; break;
      case '/': out += "%2F"; break;
      case '?': out += "%3F"; break;
      default: out += ch;
    }
  }
  return out;
}

const std::vector<std::pair<std::string, std::string>> kCredentials = {
    {"X-Parse-Application-Id", "app-id-secret"},
    {"X-Parse-REST-API-Key", "rest-key-secret"},
    {"authorization", "Bearer token-secret"},
    {"X-Other", "plain"}};

// Keys given for one host reach that host only: a redirect to another port or another host name
// goes on without them (other headers still go), a redirect within the origin keeps them; and a
// caller that wants no request at all without its keys gets a failure that says why, and the
// other host hears nothing.
TEST_F(HttpTest, CredentialHeadersStayWithTheirOrigin) {
  RecordingServer other;
  ASSERT_GT(other.port(), 0);
  struct Case {
    std::string to;
    bool sameOrigin;
  };
  const std::string otherPort = std::to_string(other.port());
  const std::vector<Case> cases = {
      {"http://127.0.0.1:" + otherPort + "/cfg", false},
      {"http://localhost:" + otherPort + "/cfg", false},
      {"//127.0.0.1:" + otherPort + "/cfg", false},
      {"/headers", true},
      {"http://127.0.0.1:" + std::to_string(port_) + "/headers", true},
  };
  HttpClient client;
  for (const auto& c : cases) {
    for (const bool failAway : {false, true}) {
      SCOPED_TRACE(c.to + (failAway ? " (fail away from the origin)" : ""));
      const int before = other.requests();
      HttpRequest request = req("/to?to=" + escapedForQuery(c.to));
      request.headers = kCredentials;
      request.failRedirectAwayFromOrigin = failAway;
      auto r = fetch(client, request);
      ASSERT_TRUE(r.has_value());
      if (c.sameOrigin) {
        ASSERT_TRUE(r->transportOk) << r->error;
        for (const char* line : {"X-Parse-Application-Id=app-id-secret\n",
                                 "X-Parse-REST-API-Key=rest-key-secret\n",
                                 "authorization=Bearer token-secret\n", "X-Other=plain\n"}) {
          EXPECT_NE(r->body.find(line), std::string::npos) << line << " in\n" << r->body;
        }
        continue;
      }
      if (failAway) {
        EXPECT_FALSE(r->transportOk);
        EXPECT_NE(r->error.find("redirected away from the origin"), std::string::npos) << r->error;
        EXPECT_EQ(r->error.find("secret"), std::string::npos) << r->error;
        EXPECT_EQ(other.requests(), before) << "the other host was asked all the same";
        continue;
      }
      ASSERT_TRUE(r->transportOk) << r->error;
      EXPECT_EQ(r->body, "other host");
      EXPECT_EQ(other.requests(), before + 1);
      EXPECT_NE(other.seen().find("X-Other=plain\n"), std::string::npos) << other.seen();
    }
  }
  EXPECT_EQ(other.seen().find("secret"), std::string::npos) << other.seen();
}

// Headers go out as the game gives them, its own User-Agent included.
TEST_F(HttpTest, RequestHeadersAreSentAsGiven) {
  HttpClient client;
  HttpRequest request = req("/headers");
  auto plain = fetch(client, request);
  ASSERT_TRUE(plain.has_value());
  EXPECT_NE(plain->body.find("User-Agent=velkoro\n"), std::string::npos) << plain->body;

  request.headers = {{"X-Parse-Application-Id", "velkoro-app"},
                     {"X-Spaced", "a  b, c"},
                     {"User-Agent", "velkoro-test/2"}};
  auto r = fetch(client, request);
  ASSERT_TRUE(r.has_value());
  ASSERT_TRUE(r->transportOk) << r->error;
  for (const char* line : {"X-Parse-Application-Id=velkoro-app\n", "X-Spaced=a  b, c\n",
                           "User-Agent=velkoro-test/2\n"}) {
    EXPECT_NE(r->body.find(line), std::string::npos) << line << " in\n" << r->body;
  }
  EXPECT_EQ(r->body.find("User-Agent=velkoro\n"), std::string::npos) << r->body;
}

// https answers only from a server whose certificate the system trusts (here: the one file the
// test names as the trust store) and that was made out to the host asked for.
TEST_F(HttpTest, HttpsChecksTheCertificateAndTheHostName) {
  struct Case {
    const char* names;
    bool trusted;
    bool ok;
  };
  const std::vector<Case> cases = {
      {"IP:127.0.0.1", true, true},
      {"IP:127.0.0.1", false, false},
      {"DNS:elsewhere.invalid", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.names) + (c.trusted ? " trusted" : " untrusted"));
    TestCertificate certificate(c.names);
    const fs::path pem = dir_ / "trusted.pem";
    certificate.writePem(pem);
    setenv("SSL_CERT_FILE", c.trusted ? pem.c_str() : (dir_ / "none.pem").c_str(), 1);
    setenv("SSL_CERT_DIR", dir_.c_str(), 1);

    httplib::SSLServer tls(certificate.cert, certificate.key);
    ASSERT_TRUE(tls.is_valid());
    tls.Get("/secret", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("over tls", "text/plain");
    });
    const int port = tls.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread serving([&] { tls.listen_after_bind(); });

    HttpClient client;
    HttpRequest request;
    request.url = "https://127.0.0.1:" + std::to_string(port) + "/secret";
    auto r = fetch(client, request);
    tls.stop();
    serving.join();
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->transportOk, c.ok) << r->error;
    EXPECT_EQ(r->body, c.ok ? "over tls" : "");
  }
  unsetenv("SSL_CERT_FILE");
  unsetenv("SSL_CERT_DIR");
}

// An https address that redirects to plain http (the same machine, another port) never sends
// its keys in the clear: the hop goes without them, or fails when the caller asks it to.
TEST_F(HttpTest, HttpsKeysAreNeverSentOnToPlainHttp) {
  RecordingServer plain;
  ASSERT_GT(plain.port(), 0);
  TestCertificate certificate("IP:127.0.0.1");
  const fs::path pem = dir_ / "trusted.pem";
  certificate.writePem(pem);
  setenv("SSL_CERT_FILE", pem.c_str(), 1);
  setenv("SSL_CERT_DIR", dir_.c_str(), 1);
  httplib::SSLServer tls(certificate.cert, certificate.key);
  ASSERT_TRUE(tls.is_valid());
  const std::string downgrade = "http://127.0.0.1:" + std::to_string(plain.port()) + "/cfg";
  tls.Get("/config", [&](const httplib::Request&, httplib::Response& res) {
    res.set_redirect(downgrade);
  });
  const int port = tls.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  std::thread serving([&] { tls.listen_after_bind(); });

  HttpClient client;
  for (const bool failAway : {false, true}) {
    SCOPED_TRACE(failAway ? "fail away from the origin" : "drop the keys");
    HttpRequest request;
    request.url = "https://127.0.0.1:" + std::to_string(port) + "/config";
    request.headers = kCredentials;
    request.failRedirectAwayFromOrigin = failAway;
    auto r = fetch(client, request);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->transportOk, !failAway) << r->error;
    EXPECT_EQ(r->body, failAway ? "" : "other host");
  }
  tls.stop();
  serving.join();
  unsetenv("SSL_CERT_FILE");
  unsetenv("SSL_CERT_DIR");
  EXPECT_EQ(plain.requests(), 1);
  EXPECT_NE(plain.seen().find("X-Other=plain\n"), std::string::npos) << plain.seen();
  EXPECT_EQ(plain.seen().find("secret"), std::string::npos) << plain.seen();
}

// Answers come compressed when the server can; the game sees them decoded, and the body cap
// counts what it sees.
TEST_F(HttpTest, CompressedAnswersAreDecoded) {
  HttpClient client;
  HttpRequest request = req("/big");
  request.maxBodyBytes = 300000;
  auto r = fetch(client, request);
  ASSERT_TRUE(r.has_value());
  ASSERT_TRUE(r->transportOk) << r->error;
  EXPECT_TRUE(r->header("Content-Encoding").has_value()) << "the server sent it uncompressed";
  EXPECT_EQ(r->body, std::string(300000, 'x'));
}

TEST(HttpUrlTest, AddressesAreTakenApart) {
  using velkoro::platform::parseHttpUrl;
  struct Case {
    const char* url;
    bool ok;
    bool https;
    const char* host;
    int port;
    const char* target;
  };
  const std::vector<Case> cases = {
      {"http://example.com", true, false, "example.com", 80, "/"},
      {"HTTPS://example.com/a/b?x=1+2,3#frag", true, true, "example.com", 443, "/a/b?x=1+2,3"},
      {"http://127.0.0.1:8080?q=%20", true, false, "127.0.0.1", 8080, "/?q=%20"},
      {"http://[::1]:9/x", true, false, "::1", 9, "/x"},
      {"http://h/\xd9\x86 x\r\n", true, false, "h", 80, "/%D9%86%20x%0D%0A"},
      {"ftp://example.com/", false, false, "", 0, ""},
      {"example.com/", false, false, "", 0, ""},
      {"http://user:secret@example.com/", false, false, "", 0, ""},
      {"http:///path", false, false, "", 0, ""},
      {"http://h:0/", false, false, "", 0, ""},
      {"http://h:65536/", false, false, "", 0, ""},
      {"http://h:/", false, false, "", 0, ""},
      {"http://h:8a/", false, false, "", 0, ""},
      {"http://[::1/", false, false, "", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    auto u = parseHttpUrl(c.url);
    ASSERT_EQ(u.has_value(), c.ok);
    if (!u) continue;
    EXPECT_EQ(u->https, c.https);
    EXPECT_EQ(u->host, c.host);
    EXPECT_EQ(u->port, c.port);
    EXPECT_EQ(u->target, c.target);
  }
}

TEST(HttpUrlTest, RedirectsAreReadAgainstTheAnsweringAddress) {
  using velkoro::platform::resolveHttpRedirect;
  struct Case {
    const char* base;
    const char* location;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"http://a.com/x/y?q", "https://b.org/z", "https://b.org/z"},
      {"https://a.com/x/y", "//b.org/z", "https://b.org/z"},
      {"http://a.com:81/x/y?q", "/z?w", "http://a.com:81/z?w"},
      {"http://a.com/x/y?q", "?r", "http://a.com/x/y?r"},
      {"http://a.com/x/y?q", "z", "http://a.com/x/z"},
      {"http://a.com", "z", "http://a.com/z"},
      {"http://a.com/x/", "ftp://a.com/", "ftp://a.com/"},
      {"http://a.com/x/y/z", "../w", "http://a.com/x/w"},
      {"http://a.com/x", "../../../w", "http://a.com/w"},
      {"https://a.com/x/y", "//b.org/p/./q/../r", "https://b.org/p/r"},
      {"http://a.com/x/y", "http://b.org/a/../b/./c", "http://b.org/b/c"},
      {"http://a.com/x/y?q", "", "http://a.com/x/y?q"},
      // The standard's own examples, normal and abnormal, against its base address.
      {"http://a/b/c/d;p?q", "g", "http://a/b/c/g"},
      {"http://a/b/c/d;p?q", "./g", "http://a/b/c/g"},
      {"http://a/b/c/d;p?q", "g/", "http://a/b/c/g/"},
      {"http://a/b/c/d;p?q", "/g", "http://a/g"},
      {"http://a/b/c/d;p?q", "//g", "http://g"},
      {"http://a/b/c/d;p?q", "?y", "http://a/b/c/d;p?y"},
      {"http://a/b/c/d;p?q", "g?y", "http://a/b/c/g?y"},
      {"http://a/b/c/d;p?q", "#s", "http://a/b/c/d;p?q#s"},
      {"http://a/b/c/d;p?q", "g?y#s", "http://a/b/c/g?y#s"},
      {"http://a/b/c/d;p?q", ";x", "http://a/b/c/;x"},
      {"http://a/b/c/d;p?q", ".", "http://a/b/c/"},
      {"http://a/b/c/d;p?q", "./", "http://a/b/c/"},
      {"http://a/b/c/d;p?q", "..", "http://a/b/"},
      {"http://a/b/c/d;p?q", "../", "http://a/b/"},
      {"http://a/b/c/d;p?q", "../g", "http://a/b/g"},
      {"http://a/b/c/d;p?q", "../..", "http://a/"},
      {"http://a/b/c/d;p?q", "../../g", "http://a/g"},
      {"http://a/b/c/d;p?q", "../../../g", "http://a/g"},
      {"http://a/b/c/d;p?q", "../../../../g", "http://a/g"},
      {"http://a/b/c/d;p?q", "/./g", "http://a/g"},
      {"http://a/b/c/d;p?q", "/../g", "http://a/g"},
      {"http://a/b/c/d;p?q", "g.", "http://a/b/c/g."},
      {"http://a/b/c/d;p?q", ".g", "http://a/b/c/.g"},
      {"http://a/b/c/d;p?q", "g..", "http://a/b/c/g.."},
      {"http://a/b/c/d;p?q", "..g", "http://a/b/c/..g"},
      {"http://a/b/c/d;p?q", "./../g", "http://a/b/g"},
      {"http://a/b/c/d;p?q", "./g/.", "http://a/b/c/g/"},
      {"http://a/b/c/d;p?q", "g/./h", "http://a/b/c/g/h"},
      {"http://a/b/c/d;p?q", "g/../h", "http://a/b/c/h"},
      {"http://a/b/c/d;p?q", "g;x=1/./y", "http://a/b/c/g;x=1/y"},
      {"http://a/b/c/d;p?q", "g;x=1/../y", "http://a/b/c/y"},
      {"http://a/b/c/d;p?q", "g?y/./x", "http://a/b/c/g?y/./x"},
      {"http://a/b/c/d;p?q", "g#s/../x", "http://a/b/c/g#s/../x"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(resolveHttpRedirect(c.base, c.location), c.expected) << c.base << " + " << c.location;
  }
}

TEST(HttpLookupTest, NamesAndAddressesBecomeAddresses) {
  using velkoro::platform::lookUpHost;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  auto never = [] { return false; };
  struct Case {
    const char* host;
    std::vector<std::string> anyOf;  // empty: the lookup fails
  };
  const std::vector<Case> cases = {
      {"127.0.0.1", {"127.0.0.1"}},
      {"::1", {"::1"}},
      {"localhost", {"127.0.0.1", "::1"}},
      {"no-such-host.invalid", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host);
    auto found = lookUpHost(c.host, until, never);
    if (c.anyOf.empty()) {
      EXPECT_TRUE(found.addresses.empty());
      EXPECT_NE(found.error.find(c.host), std::string::npos) << found.error;
      continue;
    }
    ASSERT_FALSE(found.addresses.empty()) << found.error;
    EXPECT_NE(std::find(c.anyOf.begin(), c.anyOf.end(), found.addresses.front()), c.anyOf.end())
        << found.addresses.front();
  }
}

}  // namespace
