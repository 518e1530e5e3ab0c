// The choice of configuration source at start-up, with the three real sources over a loopback
// server: which sources are refreshed, what is stored for the next start, what is reported.
#include "comm/remote_conf_setup.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "tests/comm/config_fixture.h"

namespace velkoro::comm {
namespace {

using platform::Json;
using testing::Fault;
using testing::kAppId;
using testing::kRestKey;

// One start of the game: every object made afresh on the same documents folder.
struct GameStart {
  GameStart(app::IoUtils& io, platform::Files& files, platform::HttpClient& http,
            platform::WallClock& clock, app::EventRecorder& recorder, Analytics& analytics,
            const std::string& base, bool isiOS, long servicesVersion)
      : settings(io),
        device(facts(isiOS)),
        service(http, files, clock, {.url = base + "/rc.json", .timeoutMs = 400}),
        firebase(service, settings, !isiOS),
        parseClient(http, {.timeoutMs = 400}),
        parse(parseClient, io, recorder, isiOS ? "velkoroIos_" : "velkoroAnd_"),
        farse(http, io, recorder, analytics, {.timeoutMs = 400}),
        config(settings, device, app::ConfigSources{firebase, parse, farse}, app::randomFrom(rng)),
        setup(settings, config, analytics, {firebase, parse, farse},
              {.isiOS = isiOS,
               .servicesVersion = servicesVersion,
               .analyticsId = "velkoro-test",
               .deployment = {.serverUrl = base + "/parse",
                              .appIdIos = kAppId,
                              .appIdAndroid = kAppId,
                              .restKey = kRestKey}}) {}

  static app::DeviceFacts facts(bool isiOS) {
    app::DeviceFacts f;
    f.model = isiOS ? "iPhone14,2" : "Pixel 7";
    return f;
  }

  app::Settings settings;
  app::Device device;
  platform::HttpRemoteConfig service;
  FirebaseConfig firebase;
  platform::ParseClient parseClient;
  ParseModWrapper parse;
  Farse farse;
  std::mt19937_64 rng{7};
  app::Configuration config;
  RemoteConfSetup setup;
};

class SetupTest : public testing::ConfigServerTest {
 protected:
  std::unique_ptr<GameStart> start(long servicesVersion, bool isiOS = false) {
    auto run = std::make_unique<GameStart>(io_, files_, http_, clock_, recorder_, analytics_,
                                           url(""), isiOS, servicesVersion);
    run->setup.run();
    return run;
  }
  std::string stored() { return app::Settings(io_).getString(app::settings::configSrc); }

  void SetUp() override {
    testing::ConfigServerTest::SetUp();
    // The static file's address is a configuration value whose built-in one points off this
    // machine: the remote-config service's cache (old enough to be fetched again) names the
    // loopback one.
    writeDoc(std::string(platform::HttpRemoteConfig::kCacheFile),
             Json{{"fetchedAt", 0}, {"values", {{"farseLink", url("/conf/velkoro_a")}}}}.dump());
  }
};

TEST_F(SetupTest, FirstAndroidStartWithCurrentServicesStaysWithTheRemoteConfigService) {
  auto run = start(12451000);
  EXPECT_EQ(stored(), "firebase");
  EXPECT_EQ(run->config.sourceName(), "firebase");
  pump();
  EXPECT_EQ(hits("/rc.json"), 1);
  EXPECT_EQ(hits("/parse/config"), 0);
  EXPECT_EQ(hits("/conf/velkoro_a"), 0);
  EXPECT_EQ(stored(), "firebase") << "the service's answer stores its default";
  EXPECT_EQ(reports(), (std::vector<std::string>{"system/ConfigSrc/firebase",
                                                 "system/PlayVersion/12451000/1"}));
  EXPECT_TRUE(analytics_.initialized());
}

TEST_F(SetupTest, OldServicesFallThroughTheBackendToTheStaticFile) {
  // Nothing cached anywhere: the backend's default choice is the static file, whose own default
  // is the backend.
  auto run = start(8700000);
  EXPECT_EQ(stored(), "parse");
  EXPECT_EQ(run->config.sourceName(), "parse");
  pump();
  EXPECT_EQ(hits("/rc.json"), 0) << "an old services library is not asked";
  EXPECT_EQ(hits("/parse/config"), 1);
  EXPECT_EQ(reports().at(0), "Farse/Download/start") << "the static file was fetched too";
  EXPECT_EQ(reports().at(1), "system/ConfigSrc/parse");
}

TEST_F(SetupTest, TheStaticFilesChoiceIsStoredAndItsValuesServeTheNextStart) {
  serve("/conf/velkoro_a",
        scrambled({{"configSrc", "farse"}, {"levelCoins2", Json::array({7, 9})}}));
  // The backend sends the rule on to the static file, and names its address.
  serve("/parse/config",
        Json{{"params", {{"configSrc", "farse"}, {"farseLink", url("/conf/velkoro_a")}}}}.dump());
  {
    auto first = start(8700000);
    pump();
  }
  // Second start: the backend's cached choice sends the rule to the static file, whose cached
  // choice is kept.
  auto second = start(8700000);
  EXPECT_EQ(stored(), "farse");
  EXPECT_EQ(second->config.sourceName(), "farse");
  EXPECT_EQ(second->config.get(app::conf::levelCoins), Json::array({7, 9}));
}

TEST_F(SetupTest, ASourceChangeMadeRemotelyTakesEffectAtTheNextStart) {
  serve("/rc.json", R"({"configSrc":"parse"})");
  serve("/parse/config", Json{{"params", {{"configSrc", "parse"}, {"videoAward", 25}}}}.dump());
  {
    auto first = start(12451000);
    EXPECT_EQ(first->config.sourceName(), "firebase") << "this start reads the cached values";
    pump();
    EXPECT_EQ(first->config.get(app::conf::videoAward), 10);
  }
  EXPECT_EQ(stored(), "parse") << "the service's answer stored the remote choice";
  auto second = start(12451000);
  EXPECT_EQ(second->config.sourceName(), "parse");
  pump();
  EXPECT_EQ(second->config.get(app::conf::videoAward), 25);
  EXPECT_EQ(hits("/parse/config"), 1);
}

TEST_F(SetupTest, IosOnlyRefreshesTheServiceAndStoresItsChoiceWhenValuesCame) {
  app::Settings(io_).set(app::settings::configSrc, "parse");
  setFault("/rc.json", Fault::ServerError);
  {
    auto failed = start(0, /*isiOS=*/true);
    EXPECT_EQ(failed->config.sourceName(), "parse");
    pump();
  }
  EXPECT_EQ(stored(), "parse") << "a failed fetch changes nothing on iOS";
  EXPECT_EQ(hits("/parse/config"), 0);
  EXPECT_TRUE(reports().empty()) << "no ConfigSrc and no opening statistics on iOS";

  // The service carries texts; "farse" alone would read as a broken false.
  serve("/rc.json", R"({"configSrc":"\"farse\""})");
  auto fetched = start(0, /*isiOS=*/true);
  pump();
  EXPECT_EQ(stored(), "farse");
}

TEST_F(SetupTest, OpeningStatisticsCountThreeOpensAndReportAServicesUpdateOnce) {
  for (int i = 0; i < 5; ++i) start(12451000);
  start(12600000);
  start(12700000);
  std::vector<std::string> versions;
  for (const std::string& r : reports()) {
    if (r.rfind("system/PlayVersion", 0) == 0 || r.rfind("report_once", 0) == 0) {
      versions.push_back(r);
    }
  }
  EXPECT_EQ(versions,
            (std::vector<std::string>{
                "system/PlayVersion/12451000/1", "system/PlayVersion/12451000/2",
                "system/PlayVersion/12451000/3", "report_once/system/PlayVersionUpdated"}));
  app::Settings s(io_);
  EXPECT_EQ(s.getInt(app::settings::appOpens), 4);
  EXPECT_EQ(s.getInt(app::settings::playVersion), 12451000) << "the first version is kept";
}

TEST_F(SetupTest, TheBackendConnectionComesFromTheConfigurationBeforeTheDeployment) {
  // The remote-config service names another backend address: the backend is asked there.
  serve("/rc.json", R"({"parseUrl":"http://127.0.0.1:1/nowhere"})");
  {
    auto first = start(12451000);
    pump();
  }
  GameStart run(io_, files_, http_, clock_, recorder_, analytics_, url(""), false, 12451000);
  BackendSettings s = backendSettings(run.config, {.serverUrl = "http://deployed/parse"}, false);
  EXPECT_EQ(s.serverUrl, "http://127.0.0.1:1/nowhere");
  EXPECT_EQ(s.appId, "velkoro-android") << "the deployment's value when the configuration has none";
  EXPECT_EQ(s.restKey, " ");
}

}  // namespace
}  // namespace velkoro::comm
