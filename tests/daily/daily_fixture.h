#pragma once
// One run of the game's daily services over a real loopback server: the static-file host and the
// time source are both a folder served by the same server the authoring tool serves with. The
// server's clock is set by a shift of its Date header; the device's uptime is a counter the test
// moves. A "restart" makes every store and service again on the same documents folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/configuration.h"
#include "comm/analytics.h"
#include "daily/daily.h"
#include "daily/network_clock.h"
#include "engine/core/engine.h"
#include "engine/platform/datetime.h"
#include "engine/platform/files.h"
#include "engine/platform/scrambled.h"
#include "engine/sdl/sdl_image_decoder.h"
#include "tests/app/stores_run.h"
#include "tests/core/engine_fixture.h"
#include "tools/static_server.h"

namespace velkoro::daily::testing {

using platform::Json;

// A small word puzzle record as a daily file holds it.
inline Json wordRecord(const std::string& clue = "فواكه") {
  auto cell = [](const char* l) { return Json::array({l, Json::array({1})}); };
  return {{"id", 9001},
          {"clue", clue},
          {"words", {"موز"}},
          {"blocks",
           {{{"row", 1}, {"col", 1}, {"rows", 1}, {"cols", 1}, {"letters", {{cell("ز")}}}},
            {{"row", 3},
             {"col", 3},
             {"rows", 1},
             {"cols", 2},
             {"letters", {{cell("و"), cell("م")}}}}}}};
}

// The stores of one run with the network clock and the daily puzzles over them.
struct DailyRun : velkoro::testing::StoresRun {
  DailyRun(const std::filesystem::path& dir, const std::string& serverUrl, double* uptimeMs)
      : StoresRun(dir),
        clock({.http = engine.http(),
               .bus = engine.bus(),
               .address = [serverUrl] { return serverUrl + "time"; },
               .uptimeMs = [uptimeMs] { return *uptimeMs; },
               .log = [this](const std::string& line) { console.push_back(line); }}) {
    source.set(app::conf::dailyLink, serverUrl);
    ctx.clock = &clock;
    engine.bus().add(NetworkClock::kSyncedEvent,
                     [this](const engine::BusEvent& e) { synced.push_back(e.fields); });
  }

  // Lets the engine run until the HTTP answers in flight have been handled.
  void settle() {
    for (int i = 0; i < 20 && engine.http().inFlight() > 0; ++i) engine.advance(33);
    engine.advance(33);
  }
  void syncClock() {
    clock.sync();
    settle();
    ASSERT_TRUE(clock.isSynced());
  }
  // getPuzzleData run to its answer: what it returned at once, and what the callback got.
  struct Asked {
    std::optional<Json> returned;
    std::optional<PuzzleAnswer> answer;
    bool answeredAtOnce = false;
  };
  Asked ask(const std::string& id) {
    Asked a;
    a.returned = daily.getPuzzleData(id, [&a](const PuzzleAnswer& r) { a.answer = r; });
    a.answeredAtOnce = a.answer.has_value();
    settle();
    return a;
  }

  static DailyReach decoding(DailyReach reach, const engine::ImageDecoder& pictures) {
    reach.pictures = &pictures;
    return reach;
  }

  NetworkClock clock;
  // Pictures are decoded as the desktop's backend decodes them (the engine here draws nothing).
  engine::sdl::SdlImageDecoder pictures;
  Daily daily{io, clock, decoding(daily::dailyReach(ctx), pictures)};
  std::vector<std::string> console;
  std::vector<Json> synced;
};

class DailyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* var : {"http_proxy", "HTTP_PROXY", "ALL_PROXY", "all_proxy"}) unsetenv(var);
    const char* tz = std::getenv("TZ");
    oldTz_ = tz ? std::optional<std::string>(tz) : std::nullopt;
    setZone("UTC0");
    std::filesystem::create_directories(site());
    server_ = std::make_unique<tool::StaticServer>(site().string());
    ASSERT_GT(server_->start(), 0);
    restart();
  }
  void TearDown() override {
    run_.reset();
    server_.reset();
    if (oldTz_) {
      setenv("TZ", oldTz_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
    std::filesystem::remove_all(dir_);
  }

  static void setZone(const char* posixZone) {
    setenv("TZ", posixZone, 1);
    tzset();
  }
  // The server's clock stands at `utc` (give or take the second the request takes).
  void serverAt(std::time_t utc) {
    server_->setDateShift(static_cast<double>(utc) - static_cast<double>(std::time(nullptr)));
  }
  static std::time_t utcOf(const std::string& text) {
    return *platform::parseDateTime(text, /*asLocal=*/false);
  }
  DailyRun& run() { return *run_; }
  void restart() {
    run_.reset();
    run_ = std::make_unique<DailyRun>(dir_, server_->url("/"), &uptimeMs_);
  }
  std::filesystem::path site() const { return dir_ / "site"; }
  std::filesystem::path docs() const { return dir_ / "docs"; }
  void publish(const std::string& name, const std::string& body) const {
    ASSERT_TRUE(platform::writeFileAtomic((site() / name).string(), body));
  }
  void publishDay(const std::string& day, const Json& record) const {
    publish(day + ".txt", platform::scrambled::encodeEncrypt(record.dump()));
  }
  Json store() const {
    return platform::parse(velkoro::testing::fileText(docs() / "daily")).value_or(Json::object());
  }
  std::string analyticsLog() const {
    return velkoro::testing::fileText(docs() / comm::Analytics::kFile);
  }

  std::filesystem::path dir_ = velkoro::testing::freshDir("daily");
  std::unique_ptr<tool::StaticServer> server_;
  double uptimeMs_ = 5'000'000;
  std::unique_ptr<DailyRun> run_;
  std::optional<std::string> oldTz_;
};

}  // namespace velkoro::daily::testing
