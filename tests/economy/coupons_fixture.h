/*
 * Runs a small HTTP server on its own thread beside the game and gives tests a hold on both.
 * serve() stores an encoded list and a fault, and the request handler answers from that pair on a
 * server thread, so a mutex guards the pair and the hit counter is atomic. SetUp() points the
 * coupon link at the server and registers the replacement services. `synced` and `now` are read
 * when the clock is made, so a test sets them before that and uses `clock_` afterwards.
 */
#pragma once
// The game running headless (the menus' fixture) with a static-file host on 127.0.0.1 that
// serves the coupon list, which a test can turn into the faults a real host shows; a network
// clock the test sets; achievements that remember what was unlocked.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "achievements/achievements.h"
#include "app/configuration.h"
#include "app/services.h"
#include "economy/coupon_form_view.h"
#include "economy/coupons.h"
#include "engine/platform/scrambled.h"
#include "tests/comm/config_fixture.h"
#include "tests/doubles/call_log.h"
#include "tests/doubles/network_clock_double.h"
#include "tests/screens/menus_fixture.h"

namespace velkoro::economy::testing {

using comm::testing::Fault;
using platform::Json;

class RecordedAchievements : public achievements::Achievements {
 public:
  // The log belongs to the fixture and is held by reference, so its lines outlast this object.
  explicit RecordedAchievements(app::CallLog& log) : log_(log) {}
  void unlock(const std::string& key) override { log_.add("unlock " + key); }
  void submit() override {}
  void followTapped() override { log_.add("followTapped"); }
  void aggregateOpens(int) override {}

 private:
  app::CallLog& log_;
};

class CouponsTest : public screens::testing::MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    for (const char* var :
         {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"}) {
      // A proxy named in the environment could otherwise receive the requests meant for 127.0.0.1.
      unsetenv(var);
    }
    server_.Get("/coupons.txt", [this](const httplib::Request&, httplib::Response& res) {
      ++hits;
      std::string body;
      Fault fault;
      {
        // Copies both values under the lock and answers without it, so a body is never paired with
        // another call's fault.
        std::lock_guard<std::mutex> lock(mutex_);
        body = body_;
        fault = fault_;
      }
      switch (fault) {
        case Fault::NotFound:
          res.status = 404;
          res.set_content("<html>Not Found</html>", "text/html");
          return;
        case Fault::ServerError:
          res.status = 500;
          res.set_content("<html>oops</html>", "text/html");
          return;
        case Fault::Plain:
          res.set_content("<html>a captive portal's page</html>", "text/html");
          return;
        case Fault::Truncated:
          // Half the encoded text goes out as a normal, successful response, so the damage shows
          // only when the body is decoded.
          res.set_content(body.substr(0, body.size() / 2), "text/plain");
          return;
        case Fault::Status300:
          res.status = 300;
          res.set_content(body, "text/plain");
          return;
        // Fault::None, and any kind without a case above, gets the whole list.
        default:
          res.set_content(body, "text/plain");
      }
    });
    // Each connection ends after one request, so no idle one is left open when the server stops.
    server_.set_keep_alive_max_count(1);
    // The system picks a free port. Binding comes before the thread starts because url() needs the
    // number.
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Waits at most 200 * 10 ms, about two seconds, for the server to come up.
    for (int i = 0; i < 200 && !server_.is_running(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(server_.is_running());
    config.set(app::conf::couponsLink, url());
    adjustServices = [this](game::ServiceTable& f) {
      f.replace(&app::Context::clock, [this](app::Context&) {
        auto c = std::make_unique<velkoro::testing::SettableNetworkClock>(now, synced);
        // The context owns the clock; this raw pointer is valid only as long as that clock lives.
        clock_ = c.get();
        return c;
      });
      f.replace(&app::Context::aches,
                [this](app::Context&) { return std::make_unique<RecordedAchievements>(aches); });
    };
  }
  void TearDown() override {
    // The game ends first, while the server can still answer it. Then stop() lets the listening
    // call return, so that join() can finish.
    MenusTest::TearDown();
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/coupons.txt"; }
  void serve(const Json& doc, Fault fault = Fault::None) {
    std::lock_guard<std::mutex> lock(mutex_);
    body_ = platform::scrambled::encodeEncrypt(doc.dump());
    fault_ = fault;
  }
  // Changes only the fault; the list from the last serve() stays.
  void setFault(Fault fault) {
    std::lock_guard<std::mutex> lock(mutex_);
    fault_ = fault;
  }

  CouponFormView& form() { return static_cast<CouponFormView&>(*ctx().couponForm); }
  long wallet() { return ctx().wallet->coins(); }

  // Checks the code through the running game's coupon check, to its last report.
  CouponReport check(const std::string& code) {
    std::vector<CouponReport> reports;
    form().coupons().checkCoupon(code, [&](const CouponReport& r) { reports.push_back(r); });
    eng().advance(100);
    EXPECT_FALSE(reports.empty());
    // EXPECT_FALSE does not end the function, so this return keeps front() and back() off an empty
    // vector.
    if (reports.empty()) return {};
    // An unsynchronised clock is reported straight away; every other outcome must be preceded by a
    // Checking report.
    if (reports.front().status != CouponStatus::NotSynced) {
      EXPECT_EQ(reports.front().status, CouponStatus::Checking);
    }
    return reports.back();
  }

  // "Coupons/granted/<id>" lines of the analytics file.
  int grantedReports(const std::string& id) {
    // If the file does not exist, the loop reads nothing and the count is 0.
    std::ifstream in(dir_ / "docs" / "analytics.jsonl");
    int n = 0;
    for (std::string line; std::getline(in, line);) {
      std::optional<Json> j = platform::parse(line);
      if (!j) continue;
      const Json& p = (*j)["params"];
      // is_object() comes first because value() throws on anything else, such as the null that a
      // line without "params" yields here. The whole condition adds 0 or 1.
      n += p.is_object() && p.value("category", "") == "Coupons" &&
           p.value("action", "") == "granted" && p.value("label", "") == id;
    }
    return n;
  }

  static Json list(std::initializer_list<Json> coupons) { return Json{{"coupons", Json(coupons)}}; }

  std::atomic<int> hits{0};
  app::CallLog aches;
  bool synced = true;
  std::time_t now = 1'800'000'000;
  velkoro::testing::SettableNetworkClock* clock_ = nullptr;

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::string body_;
  Fault fault_ = Fault::None;
};

}  // namespace velkoro::economy::testing
