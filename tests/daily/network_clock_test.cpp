// The network clock against a real loopback server: one request at a time, the header's time
// moved on by the uptime alone, the device's zone deciding the day.
#include "daily/network_clock.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

#include "tests/daily/daily_fixture.h"

namespace velkoro::daily::testing {
namespace {

using ClockTest = DailyTest;

TEST_F(ClockTest, SyncsOnceFromTheDateHeaderAndThenFollowsTheUptimeOnly) {
  NetworkClock& clock = run().clock;
  EXPECT_FALSE(clock.localTime());
  EXPECT_FALSE(clock.UTCTime());
  EXPECT_FALSE(clock.todayDate());

  serverAt(utcOf("2027-01-05 23:00:00"));
  clock.sync();
  clock.sync();
  EXPECT_TRUE(clock.isSyncing());
  run().settle();
  EXPECT_FALSE(clock.isSyncing());
  ASSERT_TRUE(clock.isSynced());
  // The time source answers 404 for its address: the header is as good as any.
  EXPECT_EQ(server_->requests("/time"), 1);
  ASSERT_EQ(run().synced.size(), 1u);
  const double t0 = run().synced[0]["time"].get<double>();
  EXPECT_NEAR(t0, static_cast<double>(utcOf("2027-01-05 23:00:00")), 2);
  EXPECT_EQ(clock.todayDate(), "2027-01-05");

  // The server's clock jumps and the app resumes: nothing is asked again, nothing changes.
  serverAt(utcOf("2031-06-01 12:00:00"));
  clock.sync();
  run().settle();
  EXPECT_EQ(server_->requests("/time"), 1);
  EXPECT_EQ(run().synced.size(), 1u);
  EXPECT_NEAR(static_cast<double>(*clock.localTime()), t0, 1);

  // An hour and a half of uptime later the day has rolled over at local midnight.
  uptimeMs_ += 90 * 60 * 1000;
  EXPECT_NEAR(static_cast<double>(*clock.localTime()), t0 + 5400, 1);
  EXPECT_EQ(clock.todayDate(), "2027-01-06");
}

TEST_F(ClockTest, TheDayIsTheDevicesZones) {
  struct Case {
    const char* zone;
    const char* serverUtc;
    const char* day;
  } cases[] = {
      // East of Greenwich the next day comes before the server's own midnight.
      {"XST-3", "2027-01-04 22:00:00", "2027-01-05"},
      {"UTC0", "2027-01-04 22:00:00", "2027-01-04"},
      // West of it the previous day lasts past the server's midnight.
      {"YST5", "2027-01-05 03:00:00", "2027-01-04"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    setZone(c.zone);
    restart();
    serverAt(utcOf(c.serverUtc));
    run().syncClock();
    EXPECT_EQ(run().clock.todayDate(), c.day);
    EXPECT_EQ(run().daily.todayPuzzleId(), c.day);
  }
}

TEST_F(ClockTest, ARefusedConnectionLeavesItUnsyncedUntilTheNextTry) {
  const std::string url = server_->url("/");
  server_->stop();
  NetworkClock& clock = run().clock;
  clock.sync();
  run().settle();
  EXPECT_FALSE(clock.isSynced());
  EXPECT_FALSE(clock.isSyncing());
  EXPECT_FALSE(clock.todayDate());
  EXPECT_TRUE(run().synced.empty());
  ASSERT_EQ(run().console.size(), 1u);
  EXPECT_EQ(run().console[0], NetworkClock::kNetworkError);

  // No retry of its own; the next resume's sync reaches the server again.
  ASSERT_GT(server_->start(std::stoi(url.substr(url.rfind(':') + 1))), 0);
  EXPECT_EQ(server_->requests("/time"), 0);
  clock.sync();
  run().settle();
  EXPECT_TRUE(clock.isSynced());
  EXPECT_EQ(run().synced.size(), 1u);
}

// A time source that answers with whatever "Date" header and body the test sets: a date outside
// the years the clock believes, and an answer not read whole (too long, cut short), leave the
// clock unsynced; the out-of-window date is said once however often the sync is tried.
TEST_F(ClockTest, OnlyASaneDateFromAWholeAnswerSyncsTheClock) {
  httplib::Server source;
  std::mutex mutex;
  std::string date, body;
  bool cut = false;
  source.Get("/time", [&](const httplib::Request&, httplib::Response& res) {
    std::lock_guard<std::mutex> lock(mutex);
    res.set_header("Date", date);
    if (!cut) {
      res.set_content(body, "application/octet-stream");
      return;
    }
    // Promises 1000 bytes and hangs up after 10.
    res.set_content_provider(1000, "application/octet-stream",
                             [](size_t offset, size_t, httplib::DataSink& sink) {
                               if (offset == 0) sink.write("0123456789", 10);
                               return false;
                             });
  });
  const int port = source.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  std::thread serving([&] { source.listen_after_bind(); });
  struct Stop {
    httplib::Server& server;
    std::thread& thread;
    ~Stop() {
      server.stop();
      thread.join();
    }
  } stop{source, serving};
  for (int i = 0; i < 200 && !source.is_running(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::vector<std::string> console;
  NetworkClock clock(
      {.http = run().engine.http(),
       .bus = run().engine.bus(),
       .address = [port] { return "http://127.0.0.1:" + std::to_string(port) + "/time"; },
       .uptimeMs = [this] { return uptimeMs_; },
       .log = [&](const std::string& line) { console.push_back(line); }});
  auto serve = [&](std::string d, std::string b, bool c) {
    std::lock_guard<std::mutex> lock(mutex);
    date = std::move(d);
    body = std::move(b);
    cut = c;
  };
  auto trySync = [&] {
    clock.sync();
    for (int i = 0; i < 100 && clock.isSyncing(); ++i) {
      run().engine.http().waitForCompletion(50);
      run().engine.advance(33);
    }
  };
  struct Case {
    const char* date;
    std::string body;
    bool cut;
    const char* said;  // what the console heard, once
  };
  const Case cases[] = {
      {"Mon, 01 Jan 1900 00:00:00 GMT", "", false, "outside the years 2015 to 2099"},
      {"Fri, 31 Dec 9999 23:59:59 GMT", "", false, "outside the years 2015 to 2099"},
      {"Wed, 31 Dec 2014 23:59:59 GMT", "", false, "outside the years 2015 to 2099"},
      {"Fri, 01 Jan 2100 00:00:00 GMT", "", false, "outside the years 2015 to 2099"},
      {"Tue, 05 Jan 2027 10:00:00 GMT", std::string((1 << 20) + 1, 'x'), false,
       NetworkClock::kNetworkError},
      {"Tue, 05 Jan 2027 10:00:00 GMT", "", true, NetworkClock::kNetworkError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.date) + (c.cut ? " cut short" : "") +
                 (c.body.empty() ? "" : " with a long body"));
    const size_t before = console.size();
    serve(c.date, c.body, c.cut);
    for (int attempt = 0; attempt < 3; ++attempt) trySync();
    EXPECT_FALSE(clock.isSynced());
    EXPECT_FALSE(clock.todayDate());
    if (c.said == NetworkClock::kNetworkError) {
      // Every failed try is heard, as with no network at all.
      ASSERT_EQ(console.size(), before + 3);
      EXPECT_EQ(console.back(), c.said);
    }
  }
  // Four dates outside the window, each tried three times: one line.
  const auto outside = std::count_if(console.begin(), console.end(), [](const std::string& line) {
    return line.find("outside the years 2015 to 2099") != std::string::npos;
  });
  EXPECT_EQ(outside, 1);
  EXPECT_NE(console[0].find("1900"), std::string::npos) << console[0];
  // The first and last days of the window, and a whole answer: believed.
  serve("Thu, 01 Jan 2015 00:00:00 GMT", "ok", false);
  trySync();
  ASSERT_TRUE(clock.isSynced());
  EXPECT_EQ(clock.todayDate(), "2015-01-01");
}

// A deployment without a time source: the clock asks nothing and says nothing.
TEST_F(ClockTest, WithNoTimeSourceItAsksNothingAndSaysNothing) {
  for (std::string address : {"", "xxx"}) {
    std::vector<std::string> said;
    double up = 0;
    NetworkClock clock({.http = run().engine.http(),
                        .bus = run().engine.bus(),
                        .address = [address] { return address; },
                        .uptimeMs = [&up] { return up; },
                        .log = [&said](const std::string& line) { said.push_back(line); }});
    clock.sync();
    EXPECT_EQ(run().engine.http().inFlight(), 0u) << address;
    EXPECT_FALSE(clock.isSyncing()) << address;
    run().settle();
    EXPECT_TRUE(said.empty()) << address << ": " << said.front();
    EXPECT_FALSE(clock.isSynced()) << address;
  }
}

}  // namespace
}  // namespace velkoro::daily::testing
