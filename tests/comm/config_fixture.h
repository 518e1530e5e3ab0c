#pragma once
// The configuration sources over real HTTP: an HTTP server on 127.0.0.1 (a port the system picks)
// that serves a static configuration file, a remote-config document and a backend's
// configuration object, each of which a test can turn into one of the faults a real host shows;
// a scratch documents folder; a device clock the test moves; the game's own HTTP client, run to
// its answers as the game loop would.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/event_recorder.h"
#include "comm/analytics.h"
#include "engine/platform/http.h"
#include "engine/platform/scrambled.h"
#include "engine/platform/wall_clock.h"
#include "tests/app/frame_fixture.h"

namespace velkoro::comm::testing {

using platform::Json;

// What the server does with a request for one path.
enum class Fault {
  None,         // the body set for the path, status 200
  NotFound,     // 404 with an error page
  ServerError,  // 500 with an error page
  Stall,        // no answer until the test ends (past any client's time-out)
  Plain,        // the JSON itself, not scrambled (the static file) / not JSON (the others)
  Truncated,    // the first half of the body only
  Huge,         // a 20 MB body
  Status300,    // the body set for the path, but with status 300 and nowhere to go on to
};

inline const char* toString(Fault f) {
  switch (f) {
    case Fault::None:
      return "none";
    case Fault::NotFound:
      return "404";
    case Fault::ServerError:
      return "500";
    case Fault::Stall:
      return "stalled";
    case Fault::Plain:
      return "not scrambled";
    case Fault::Truncated:
      return "truncated";
    case Fault::Huge:
      return "20 MB";
    case Fault::Status300:
      return "300";
  }
  return "?";
}

// The backend's application id and REST key that the server accepts.
inline constexpr const char* kAppId = "velkoro-test";
inline constexpr const char* kRestKey = "rest-key-for-tests";

class ConfigServerTest : public app::testing::DocsTest {
 protected:
  void SetUp() override {
    for (const char* var :
         {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"}) {
      unsetenv(var);
    }
    route("/conf/velkoro_a");
    route("/rc.json");
    hits_["/parse/config"] = 0;
    server_.Get("/parse/config", [this](const httplib::Request& req, httplib::Response& res) {
      ++hits_.at("/parse/config");
      if (req.get_header_value("X-Parse-Application-Id") != kAppId ||
          req.get_header_value("X-Parse-REST-API-Key") != kRestKey) {
        res.status = 401;
        res.set_content(R"({"error":"unauthorized"})", "application/json");
        return;
      }
      answer("/parse/config", res);
    });
    // One request a connection: a kept-alive connection would hold stop() for seconds.
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    for (int i = 0; i < 200 && !server_.is_running(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(server_.is_running());
  }

  void TearDown() override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      released_ = true;
    }
    release_.notify_all();
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }

  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  // An address where nothing listens: a socket bound but not listening holds the port, so the
  // connection is refused and no other process can take the port meanwhile.
  std::string refusedUrl(const std::string& path) {
    if (refusedFd_ < 0) {
      refusedFd_ = socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in addr{};
      addr.sin_family = AF_INET;
      addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      bind(refusedFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
      socklen_t len = sizeof addr;
      getsockname(refusedFd_, reinterpret_cast<sockaddr*>(&addr), &len);
      refusedPort_ = ntohs(addr.sin_port);
    }
    return "http://127.0.0.1:" + std::to_string(refusedPort_) + path;
  }
  ~ConfigServerTest() override {
    if (refusedFd_ >= 0) close(refusedFd_);
  }

  void serve(const std::string& path, std::string body, Fault fault = Fault::None) {
    std::lock_guard<std::mutex> lock(mutex_);
    bodies_[path] = std::move(body);
    faults_[path] = fault;
  }
  void setFault(const std::string& path, Fault fault) {
    std::lock_guard<std::mutex> lock(mutex_);
    faults_[path] = fault;
  }
  int hits(const std::string& path) { return hits_.at(path).load(); }

  // Runs the client as the game loop would until nothing is in flight (at most 20 s).
  void pump() {
    for (int i = 0; i < 200 && http_.inFlight() > 0; ++i) {
      http_.waitForCompletion(100);
      http_.deliver();
    }
    ASSERT_EQ(http_.inFlight(), 0u) << "a request never finished";
  }

  // The analytics reports written so far, as "category/action/label[/num]" lines.
  std::vector<std::string> reports() const {
    std::vector<std::string> out;
    std::istringstream in(readDoc(Analytics::kFile));
    for (std::string line; std::getline(in, line);) {
      std::optional<Json> j = platform::parse(line);
      if (!j || (*j)["event"] != "ga_analytics") continue;
      const Json& p = (*j)["params"];
      std::string s;
      for (const char* k : {"category", "action", "label"}) {
        if (s.size()) s += "/";
        s += p.contains(k) && p[k].is_string() ? p[k].get<std::string>() : "";
      }
      if (p.contains("num")) s += "/" + std::to_string(p["num"].get<long>());
      out.push_back(s);
    }
    return out;
  }

  static std::string scrambled(const Json& doc) {
    return platform::scrambled::encodeEncrypt(doc.dump());
  }

  platform::ManualWallClock clock_;
  app::EventRecorder recorder_{io_, clock_};
  Analytics analytics_{files_, recorder_, clock_, /*isAndroid=*/true};
  platform::HttpClient http_;

 private:
  // Every path is counted from the start, so the server threads only ever update counters.
  void route(const std::string& path) {
    hits_[path] = 0;
    server_.Get(path, [this, path](const httplib::Request&, httplib::Response& res) {
      ++hits_.at(path);
      answer(path, res);
    });
  }

  void answer(const std::string& path, httplib::Response& res) {
    std::string body;
    Fault fault;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      body = bodies_[path];
      fault = faults_[path];
    }
    switch (fault) {
      case Fault::None:
      case Fault::Plain:
        res.set_content(body, "application/octet-stream");
        break;
      case Fault::NotFound:
        res.status = 404;
        res.set_content("<html>Not Found</html>", "text/html");
        break;
      case Fault::ServerError:
        res.status = 500;
        res.set_content("<html>Internal Server Error</html>", "text/html");
        break;
      case Fault::Stall: {
        std::unique_lock<std::mutex> lock(mutex_);
        release_.wait_for(lock, std::chrono::seconds(10), [this] { return released_; });
        res.set_content(body, "application/octet-stream");
        break;
      }
      case Fault::Truncated:
        res.set_content(body.substr(0, body.size() / 2), "application/octet-stream");
        break;
      case Fault::Huge:
        res.set_content(std::string(20 * 1024 * 1024, 'A'), "application/octet-stream");
        break;
      case Fault::Status300:
        res.status = 300;
        res.set_content(body, "application/octet-stream");
        break;
    }
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable release_;
  bool released_ = false;
  std::map<std::string, std::string> bodies_;
  std::map<std::string, Fault> faults_;
  std::map<std::string, std::atomic<int>> hits_;
  int refusedFd_ = -1;
  int refusedPort_ = 0;
};

}  // namespace velkoro::comm::testing
