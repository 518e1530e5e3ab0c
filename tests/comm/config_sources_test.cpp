// The three configuration sources against a real HTTP server on loopback: what each serves, what
// it keeps on the device, when it downloads again, and that no fault of the host costs the values
// it held.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "app/configuration.h"
#include "comm/farse.h"
#include "comm/firebase_config.h"
#include "comm/parse_mod_wrapper.h"
#include "engine/platform/parse_client.h"
#include "engine/platform/remote_config.h"
#include "tests/comm/config_fixture.h"

namespace velkoro::comm {
namespace {

using platform::Json;
using testing::Fault;
using testing::kAppId;
using testing::kRestKey;

// Drives the backend, static-file and remote-config sources through one local HTTP server and
// checks the values, the cache files and the number of downloads. A test sets what the server
// answers, makes a source, starts a request with refresh or fetch, and calls pump so that the
// answer is delivered before getVal is checked. The fixture's clock moves only when a test
// advances it, which makes the refresh intervals exact to the second. The documents folder and the
// recorder outlive each source, so a newly made source stands for the next start of the game. The
// last tests put the three sources through the same faults and wrongly shaped documents by way of
// a table.
constexpr long kTimeoutMs = 400;
// The served list and the fallback differ, so a check on levelCoins2 shows which of the two came
// back.
const Json kLevelCoins = Json::array({7, 9});
const Json kDefaultCoins = Json::array({3, 5});

class SourcesTest : public testing::ConfigServerTest {
 protected:
  // A backend source as one run of the game makes it: a new object reads the cache afresh.
  std::unique_ptr<ParseModWrapper> makeParse(const std::string& serverUrl,
                                             const std::string& restKey = kRestKey) {
    // Each call replaces the client made for the previous source, so a test stops using an older
    // source once it has made a newer one. The 400 ms limit keeps the stalled case short: the
    // server may hold that request for 10 s, and pump gives up after 20 s.
    parseClient_ = std::make_unique<platform::ParseClient>(
        http_, platform::ParseClient::Options{.timeoutMs = kTimeoutMs});
    auto p = std::make_unique<ParseModWrapper>(*parseClient_, io_, recorder_, "velkoroAnd_");
    p->init({serverUrl, kAppId, restKey});
    return p;
  }
  std::unique_ptr<Farse> makeFarse(const std::string& link) {
    auto f = std::make_unique<Farse>(http_, io_, recorder_, analytics_,
                                     Farse::Options{.timeoutMs = kTimeoutMs});
    f->init(link);
    return f;
  }
  // The backend's values sit one level down, under "params"; a document without that member brings
  // no values.
  void serveParams(const Json& params, Fault fault = Fault::None) {
    serve("/parse/config", Json{{"params", params}}.dump(), fault);
  }

  std::unique_ptr<platform::ParseClient> parseClient_;
};

// ---- the backend source ----

TEST_F(SourcesTest, BackendServesPrefixedKeysFirstAndKeepsAStoredFalse) {
  // Both forms of videoAward are served with different numbers, 25 and 15, so the lookup shows
  // which one it prefers. skipWords exists only under a foreign prefix and must therefore read as
  // missing.
  serveParams({{"velkoroAnd_videoAward", 25},
               {"videoAward", 15},
               {"skipPrice", 40},
               {"showRankInGame", false},
               {"velkoroIos_skipWords", 5},
               {"promoContent", nullptr}});
  auto parse = makeParse(url("/parse"));
  bool done = false;
  // The callback runs when the answer is delivered, which happens inside pump, so the flag is
  // checked after it.
  parse->fetch([&] { done = true; });
  pump();
  ASSERT_TRUE(done);
  EXPECT_EQ(parse->getVal("videoAward", 10), 25) << "the prefixed key wins over the bare one";
  EXPECT_EQ(parse->getVal("skipPrice", 30), 40) << "the bare key when there is no prefixed one";
  EXPECT_EQ(parse->getVal("showRankInGame", true), false) << "a stored false is a value";
  EXPECT_EQ(parse->getVal("skipWords", 1000), 1000) << "another platform's prefix is not ours";
  EXPECT_EQ(parse->getVal("promoContent", "x"), "x") << "a stored null is no value";
  EXPECT_EQ(parse->getVal("levelCoins2", kDefaultCoins), kDefaultCoins);
}

TEST_F(SourcesTest, BackendCacheIsScrambledJsonAndServesTheNextStartWithoutServer) {
  serveParams({{"levelCoins2", kLevelCoins}});
  {
    auto parse = makeParse(url("/parse"));
    parse->refresh();
    pump();
    EXPECT_EQ(parse->getVal("levelCoins2", kDefaultCoins), kLevelCoins);
  }
  const std::string cache = readDoc("parseConf2");
  EXPECT_FALSE(platform::parse(cache).has_value()) << "the cache is not kept in the clear";
  // The cache is decoded with the counterpart of the function that prepares the static file's
  // bodies, then compared as JSON, so neither extra nor lost members would pass.
  std::optional<std::string> plain = platform::scrambled::decodeEncrypt(cache);
  ASSERT_TRUE(plain.has_value());
  EXPECT_EQ(platform::parse(*plain), (Json{{"levelCoins2", kLevelCoins}}));

  // The next start, with the backend gone: the values come from the cache.
  auto next = makeParse(refusedUrl("/parse"));
  next->refresh();  // not due: nothing is asked for
  EXPECT_EQ(next->getVal("levelCoins2", kDefaultCoins), kLevelCoins);
  // Five hours exceed the backend's interval of four, so this refresh does send a request. It goes
  // to a port that refuses connections, and neither the value nor the cache file may change.
  clock_.advance(5 * 3600);
  next->refresh();  // due: the request is refused and the cache stays
  pump();
  EXPECT_EQ(next->getVal("levelCoins2", kDefaultCoins), kLevelCoins);
  EXPECT_EQ(readDoc("parseConf2"), cache);

  // Another run that gets the same answer writes the same file, byte for byte: a headless run
  // repeats exactly.
  files_.flushWrites();
  // With the old file gone, equal bytes below can only come from a new write.
  std::filesystem::remove(docPath("parseConf2"));
  auto again = makeParse(url("/parse"));
  again->fetch([] {});
  pump();
  EXPECT_EQ(readDoc("parseConf2"), cache);
}

TEST_F(SourcesTest, BackendSendsItsKeysAndAWrongKeyKeepsTheValues) {
  serveParams({{"videoAward", 15}});
  auto parse = makeParse(url("/parse"), "not-the-key");
  parse->refresh();
  pump();
  // The server counts a request before it checks the keys, so the 1 proves that the request
  // arrived and was turned down there.
  EXPECT_EQ(hits("/parse/config"), 1);
  EXPECT_EQ(parse->getVal("videoAward", 10), 10) << "a 401 brings nothing";
  // A rejected request leaves neither a cache file nor a recorded refresh, so it does not pass for
  // a successful one.
  EXPECT_FALSE(docExists("parseConf2"));
  EXPECT_FALSE(recorder_.hasOccurred(ParseModWrapper::kLastRefresh));
}

TEST_F(SourcesTest, BackendRefreshFollowsItsIntervalOnTheDeviceClock) {
  serveParams({{"videoAward", 15}});
  auto parse = makeParse(url("/parse"));
  parse->refresh();
  // No answer has been delivered yet, so what stops a second download here is the open request,
  // while the call after pump is stopped by the interval.
  parse->refresh();  // asked again while the first is under way
  pump();
  parse->refresh();  // and again at once
  pump();
  EXPECT_EQ(hits("/parse/config"), 1) << "a refresh asked twice within the interval downloads once";
  EXPECT_TRUE(recorder_.hasOccurred(ParseModWrapper::kLastRefresh));

  // The limit itself counts as due: after 14399 seconds nothing is asked for, and one second more,
  // at 14400, starts the download.
  clock_.advance(4 * 3600 - 1);
  parse->refresh();
  pump();
  EXPECT_EQ(hits("/parse/config"), 1) << "not yet 4 hours";
  clock_.advance(1);
  parse->refresh();
  pump();
  EXPECT_EQ(hits("/parse/config"), 2) << "4 hours: due";

  // The source's own ParseTTL sets the interval.
  serveParams({{"ParseTTL", 1}});
  // The new interval travels inside the document, so the old four hours must pass once more before
  // the source can learn of it. From then on 3600 seconds are enough.
  clock_.advance(4 * 3600);
  parse->refresh();
  pump();
  EXPECT_EQ(hits("/parse/config"), 3);
  clock_.advance(3600);
  parse->refresh();
  pump();
  EXPECT_EQ(hits("/parse/config"), 4) << "an hour is enough with ParseTTL 1";
}

// ---- the static-file source ----

TEST_F(SourcesTest, StaticFileKeepsTheBodyAsReceivedAndTurnsFalseIntoTheDefault) {
  const std::string body =
      scrambled({{"levelCoins2", kLevelCoins}, {"showRankInGame", false}, {"configSrc", "parse"}});
  serve("/conf/velkoro_a", body);
  auto farse = makeFarse(url("/conf/velkoro_a"));
  // Making the source loads only what the cache holds, and there is no cache file yet, so the
  // default comes back until the first download.
  EXPECT_EQ(farse->getVal("levelCoins2", kDefaultCoins), kDefaultCoins) << "nothing held yet";
  farse->refresh();
  pump();
  EXPECT_EQ(farse->getVal("levelCoins2", kDefaultCoins), kLevelCoins);
  // The backend source returns a stored false as it is, but this one gives the caller's default. A
  // switch whose default is true can therefore not be turned off through the static file.
  EXPECT_EQ(farse->getVal("showRankInGame", true), true) << "a stored false gives the default";
  EXPECT_EQ(farse->getVal("configSrc", "x"), "parse");
  EXPECT_EQ(readDoc("gc"), body) << "the body is kept unchanged";
  EXPECT_EQ(reports(),
            (std::vector<std::string>{"Farse/Download/start", "Farse/Download/success"}));

  // The next start: the cache serves before any refresh, and a refresh within the interval only
  // loads it.
  auto next = makeFarse(url("/conf/velkoro_a"));
  EXPECT_EQ(next->getVal("levelCoins2", kDefaultCoins), kLevelCoins);
  next->refresh();
  pump();
  // The count is still 1 although this is a new object: the time of the last download is not held
  // in the source itself.
  EXPECT_EQ(hits("/conf/velkoro_a"), 1);
}

TEST_F(SourcesTest, StaticFileRefreshFollowsItsIntervalOnTheDeviceClock) {
  serve("/conf/velkoro_a", scrambled({{"videoAward", 15}}));
  auto farse = makeFarse(url("/conf/velkoro_a"));
  farse->refresh();
  farse->refresh();
  pump();
  farse->refresh();
  pump();
  EXPECT_EQ(hits("/conf/velkoro_a"), 1)
      << "a refresh asked twice within the interval downloads once";
  // The interval here is two hours, half the backend's: 7199 seconds are too few and 7200 are
  // enough.
  clock_.advance(2 * 3600 - 1);
  farse->refresh();
  pump();
  EXPECT_EQ(hits("/conf/velkoro_a"), 1) << "not yet 2 hours";
  clock_.advance(1);
  farse->refresh();
  pump();
  EXPECT_EQ(hits("/conf/velkoro_a"), 2) << "2 hours: due";
}

// ---- the remote-config service source ----

class RemoteConfigTest : public SourcesTest {
 protected:
  // An empty address stands for the local server; a test passes refusedUrl to play a start without
  // a network. Each call replaces service_, so the source made before is not used again.
  std::unique_ptr<FirebaseConfig> makeFirebase(bool isAndroid, std::string address = "") {
    service_ = std::make_unique<platform::HttpRemoteConfig>(
        http_, files_, clock_,
        platform::HttpRemoteConfig::Options{.url = address.empty() ? url("/rc.json") : address,
                                            .timeoutMs = kTimeoutMs});
    // The source gets the settings because it writes configSrc there when an answer arrives, and
    // isAndroid decides which answers count.
    auto f = std::make_unique<FirebaseConfig>(*service_, settings_, isAndroid);
    f->init();
    return f;
  }
  app::Settings settings_{io_};
  std::unique_ptr<platform::HttpRemoteConfig> service_;
};

// The first character decides. If it could begin a JSON value, the whole text must parse or the
// default is returned: "123abc" starts like a number and breaks, so it gives the default. With
// another first letter, as in "parse", the text is the value. An empty text gives the default.
TEST(FirebaseDecode, TextsDecodeAsJsonOrStandForThemselves) {
  const Json def = "default";
  const std::vector<std::pair<std::string, Json>> cases = {
      {"", def},
      {"7", 7},
      {"3.6", 3.6},
      {"[7,9]", kLevelCoins},
      {"true", true},
      {"false", false},
      {R"("quoted")", "quoted"},
      {R"({"21":[100,7]})", Json{{"21", {100, 7}}}},
      {" 5", 5},
      {"parse", "parse"},  // not JSON from its first letter: the text itself
      {"#لعبة #برنقوز", "#لعبة #برنقوز"},
      {"https://example.com/a", "https://example.com/a"},
      {"nope", def},   // starts like null, breaks later
      {"farse", def},  // starts like false: a source name must go quoted
      {"[1,2", def},
      {"123abc", def},
      {" hello", def},  // blanks may start JSON; the word after them breaks it
      {R"("open)", def},
  };
  for (const auto& [text, want] : cases) {
    EXPECT_EQ(FirebaseConfig::decode(text, def), want) << "text: " << text;
  }
}

TEST_F(RemoteConfigTest, FetchesWithTheCacheExpiryAndKeepsItsOwnCacheFile) {
  // The service carries its values as texts, so the list is written "[7,9]" and decoded on
  // reading, and the interval is the text "2". The bare number under n is ignored and the caller's
  // 1 comes back.
  serve("/rc.json", R"({"levelCoins2":"[7,9]","configSrc":"parse","ParseTTL":"2","n":5})");
  auto fb = makeFirebase(true);
  EXPECT_EQ(fb->getVal("levelCoins2", kDefaultCoins), kDefaultCoins);
  fb->refresh();
  pump();
  EXPECT_EQ(fb->getVal("levelCoins2", kDefaultCoins), kLevelCoins);
  EXPECT_EQ(fb->getVal("n", 1), 1) << "a member that is not text is not a value";
  EXPECT_EQ(settings_.getString(app::settings::configSrc), "parse") << "the choice is stored";
  EXPECT_TRUE(docExists(std::string(platform::HttpRemoteConfig::kCacheFile)));

  fb->refresh();
  pump();
  // The two hours come from the ParseTTL in the document just fetched: 7199 seconds leave the
  // count at 1, and the next second makes it 2.
  clock_.advance(2 * 3600 - 1);
  fb->refresh();
  pump();
  EXPECT_EQ(hits("/rc.json"), 1) << "within the source's own ParseTTL (2 hours) nothing is fetched";
  clock_.advance(1);
  fb->refresh();
  pump();
  EXPECT_EQ(hits("/rc.json"), 2);

  // The next start serves the cache with no network at all.
  auto next = makeFirebase(true, refusedUrl("/rc.json"));
  EXPECT_EQ(next->getVal("levelCoins2", kDefaultCoins), kLevelCoins);
}

TEST_F(RemoteConfigTest, AndroidStoresTheChoiceOnAnyAnswerAndIosOnlyOnFetchedValues) {
  setFault("/rc.json", Fault::ServerError);
  // The stored choice differs from the source's default "firebase", so an overwrite cannot go
  // unnoticed. Both sources share these settings, and the iOS one runs first because the Android
  // one replaces the choice.
  settings_.set(app::settings::configSrc, "farse");
  auto ios = makeFirebase(false);
  ios->refresh();
  pump();
  EXPECT_EQ(settings_.getString(app::settings::configSrc), "farse") << "iOS: nothing fetched";

  auto android = makeFirebase(true);
  android->refresh();
  pump();
  EXPECT_EQ(settings_.getString(app::settings::configSrc), "firebase")
      << "Android: the answer stores the source's value, its default here";
}

// ---- every fault of the host keeps the values held before ----

class FaultMatrixTest;

// One source under test: how the server serves it good values (levelCoins2 7, 9), a fault, or a
// document of another JSON shape, and how a run of the game makes it.
struct SourceKind {
  // Serves as the label in traces, and the last test also compares it with "backend" to choose the
  // document's outer shape, so the two texts must stay the same.
  const char* name;
  // Serves the good document under the given fault. With Fault::Plain the body itself changes too,
  // into one that the source cannot read.
  std::function<void(FaultMatrixTest&, Fault)> serveGood;
  std::function<void(FaultMatrixTest&, const Json& doc)> serveDoc;
  // With refused set, the source gets an address where nothing listens, so its values can only
  // come from the cache file.
  std::function<std::unique_ptr<app::ConfigSource>(FaultMatrixTest&, bool refused)> make;
  // The name of the source's cache file in the documents folder, read before and after a fault to
  // show that its bytes did not change.
  const char* cache;
  // Documents of the wrong JSON shape besides a list, a number and a text.
  std::vector<Json> moreWrongDocs;
};

class FaultMatrixTest : public SourcesTest {
 protected:
  std::vector<SourceKind> kinds();

  app::Settings settings_{io_};
  std::unique_ptr<platform::HttpRemoteConfig> service_;
};

// The table is built inside the fixture because the functions in it call protected members such as
// makeParse and serve, which code outside the class cannot reach. They take the fixture as an
// argument and capture nothing.
std::vector<SourceKind> FaultMatrixTest::kinds() {
  std::vector<SourceKind> k;
  k.push_back({"backend",
               [](FaultMatrixTest& t, Fault f) {
                 Json good = {{"params", {{"levelCoins2", kLevelCoins}}}};
                 std::string body = good.dump();
                 if (f == Fault::Plain) body = "<html>the backend is being updated</html>";
                 t.serve("/parse/config", body, f);
               },
               [](FaultMatrixTest& t, const Json& doc) { t.serve("/parse/config", doc.dump()); },
               [](FaultMatrixTest& t, bool refused) -> std::unique_ptr<app::ConfigSource> {
                 return t.makeParse(refused ? t.refusedUrl("/parse") : t.url("/parse"));
               },
               "parseConf2",
               {Json{{"params", "levelCoins2"}}, Json{{"params", Json::array({7, 9})}},
                Json{{"result", {{"levelCoins2", kLevelCoins}}}}}});
  k.push_back(
      {"static file",
       [](FaultMatrixTest& t, Fault f) {
         Json good = {{"levelCoins2", kLevelCoins}};
         // For this source the fault is readable JSON without the scrambling. It must be rejected
         // although it contains the right values, because the source accepts only scrambled
         // bodies.
         std::string body = f == Fault::Plain ? good.dump() : scrambled(good);
         t.serve("/conf/velkoro_a", body, f);
       },
       [](FaultMatrixTest& t, const Json& doc) { t.serve("/conf/velkoro_a", scrambled(doc)); },
       [](FaultMatrixTest& t, bool refused) -> std::unique_ptr<app::ConfigSource> {
         return t.makeFarse(refused ? t.refusedUrl("/conf/velkoro_a") : t.url("/conf/velkoro_a"));
       },
       "gc",
       {}});
  k.push_back({"remote config",
               [](FaultMatrixTest& t, Fault f) {
                 std::string body = R"({"levelCoins2":"[7,9]"})";
                 if (f == Fault::Plain) body = "levelCoins2=[7,9]";
                 t.serve("/rc.json", body, f);
               },
               // The service carries texts: an object's members go as JSON text.
               [](FaultMatrixTest& t, const Json& doc) {
                 Json texts = Json::object();
                 if (doc.is_object()) {
                   // dump turns each member into JSON text, so "many" travels with its quotes and
                   // decodes to the same word, and a list arrives as text that decodes to a list.
                   for (auto it = doc.begin(); it != doc.end(); ++it) texts[it.key()] = it->dump();
                 }
                 t.serve("/rc.json", doc.is_object() ? texts.dump() : doc.dump());
               },
               [](FaultMatrixTest& t, bool refused) -> std::unique_ptr<app::ConfigSource> {
                 t.service_ = std::make_unique<platform::HttpRemoteConfig>(
                     t.http_, t.files_, t.clock_,
                     platform::HttpRemoteConfig::Options{
                         .url = refused ? t.refusedUrl("/rc.json") : t.url("/rc.json"),
                         .timeoutMs = kTimeoutMs});
                 return std::make_unique<FirebaseConfig>(*t.service_, t.settings_, true);
               },
               "remoteconfig",
               {}});
  return k;
}

TEST_F(FaultMatrixTest, NoFaultOfTheHostCostsTheValuesHeld) {
  const std::vector<Fault> faults = {Fault::NotFound, Fault::ServerError, Fault::Stall,
                                     Fault::Plain,    Fault::Truncated,   Fault::Huge};
  for (SourceKind& kind : kinds()) {
    // Refused: nothing listens at the address.
    {
      SCOPED_TRACE(std::string(kind.name) + ", refused");
      // The kind has not been refreshed before in this test, so its first refresh is due without
      // moving the clock.
      kind.serveGood(*this, Fault::None);
      auto source = kind.make(*this, false);
      source->refresh();
      pump();
      // Stops the test if the good values never arrived, since the checks after the fault would
      // then say nothing about keeping them.
      ASSERT_EQ(source->getVal("levelCoins2", kDefaultCoins), kLevelCoins);
      const std::string cache = readDoc(kind.cache);
      auto offline = kind.make(*this, true);
      clock_.advance(24 * 3600);
      offline->refresh();
      pump();
      EXPECT_EQ(offline->getVal("levelCoins2", kDefaultCoins), kLevelCoins);
      EXPECT_EQ(readDoc(kind.cache), cache);
    }
    for (Fault fault : faults) {
      SCOPED_TRACE(std::string(kind.name) + ", " + testing::toString(fault));
      kind.serveGood(*this, Fault::None);
      auto source = kind.make(*this, false);
      // The round before has just refreshed this kind. Without a day in between the refresh would
      // not be due, and the good document would not be downloaded again.
      clock_.advance(24 * 3600);
      source->refresh();
      pump();
      ASSERT_EQ(source->getVal("levelCoins2", kDefaultCoins), kLevelCoins);
      const std::string cache = readDoc(kind.cache);

      kind.serveGood(*this, fault);
      // A second day makes the refresh due again, so the source really meets the fault instead of
      // skipping the request.
      clock_.advance(24 * 3600);
      source->refresh();
      pump();
      EXPECT_EQ(source->getVal("levelCoins2", kDefaultCoins), kLevelCoins) << "in memory";
      EXPECT_EQ(readDoc(kind.cache), cache) << "on the device";
      // Of the three sources only the static-file one sends download reports, and its cache name
      // picks it out.
      if (std::string(kind.cache) == "gc") {
        // A body that came is a success of the download, whatever it holds; an error page or
        // no whole answer is a failure.
        const bool came = fault == Fault::Plain || fault == Fault::Truncated;
        // A truncated body still counts as a success because the server sends the half as a
        // complete answer with status 200; the damage shows only when the content is decoded.
        EXPECT_EQ(reports().back(), came ? "Farse/Download/success" : "Farse/Download/erorr");
      }
      // No refresh is called on this source, so the value it returns was loaded from the cache
      // file the fault left untouched.
      auto restarted = kind.make(*this, true);
      EXPECT_EQ(restarted->getVal("levelCoins2", kDefaultCoins), kLevelCoins) << "next start";
    }
    // Documents of the wrong JSON shape.
    std::vector<Json> wrongDocs = {Json::array({7, 9}), Json(7), Json("levelCoins2")};
    // The backend adds three documents: "params" holding a text, "params" holding a list, and an
    // object without "params" at all.
    wrongDocs.insert(wrongDocs.end(), kind.moreWrongDocs.begin(), kind.moreWrongDocs.end());
    for (const Json& doc : wrongDocs) {
      SCOPED_TRACE(std::string(kind.name) + ", document " + doc.dump());
      kind.serveGood(*this, Fault::None);
      auto source = kind.make(*this, false);
      clock_.advance(24 * 3600);
      source->refresh();
      pump();
      const std::string cache = readDoc(kind.cache);
      // The document arrives whole, with status 200 and in the encoding the source expects, so
      // nothing but its shape can give it away.
      kind.serveDoc(*this, doc);
      clock_.advance(24 * 3600);
      source->refresh();
      pump();
      EXPECT_EQ(source->getVal("levelCoins2", kDefaultCoins), kLevelCoins);
      EXPECT_EQ(readDoc(kind.cache), cache);
    }
  }
}

// Values of the wrong type for keys the game knows: the source serves what it got, and the
// configuration's readers treat it as absent, so the game plays on with the built-in values.
TEST_F(FaultMatrixTest, WrongTypesForKnownKeysReadAsTheBuiltInValues) {
  const Json wrong = {{"levelCoins2", "many"},
                      {"videoAward", "ten"},
                      {"packLimit", Json::array({1, 2})},
                      {"showRankInGame", "yes"},
                      {"adsFsSpanSec", Json{{"a", 1}}}};
  app::DeviceFacts facts;
  facts.model = "Pixel 7";
  app::Device device(facts);
  app::MemoryConfigSource none;
  std::mt19937_64 rng(1);
  for (SourceKind& kind : kinds()) {
    SCOPED_TRACE(kind.name);
    // The backend's document needs the "params" level around the values, while the other two kinds
    // take them at the top.
    kind.serveDoc(*this, std::string(kind.name) == "backend" ? Json{{"params", wrong}} : wrong);
    auto source = kind.make(*this, false);
    clock_.advance(24 * 3600);
    source->refresh();
    pump();
    // This must come after pump: the remote-config source stores its own choice in configSrc when
    // an answer arrives and would overwrite an earlier setting. Whatever its kind, the source
    // under test takes the second place in ConfigSources.
    settings_.set(app::settings::configSrc, "parse");
    app::Configuration config(settings_, device, app::ConfigSources{none, *source, none},
                              app::randomFrom(rng));
    EXPECT_EQ(config.getInt(app::conf::videoAward), 10);
    EXPECT_EQ(config.getArray(app::conf::levelCoins), kDefaultCoins);
    // The server sent a list for packLimit, so finding the key "21" means that the built-in object
    // was used.
    EXPECT_TRUE(config.getObject(app::conf::packLimit).contains("21"));
    EXPECT_TRUE(config.getBool(app::conf::showRankInGame));
    EXPECT_EQ(config.getNumber(app::conf::adsFsSpanSec), 130);
  }
}

}  // namespace
}  // namespace velkoro::comm
