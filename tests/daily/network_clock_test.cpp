// The network clock against a real loopback server: one request at a time, the header's time
// moved on by the uptime alone, the device's zone deciding the day.
#include "daily/network_clock.h"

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
