// The maker's tag and its promotions, the games banner and the link opener: the rules on their
// own, then the running menus, with pictures and icons downloaded from a loopback server the
// tests start.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "economy/share_dialog.h"
#include "screens/ad_banner.h"
#include "screens/browser.h"
#include "screens/logo_promotion.h"
#include "screens/promoted_games.h"
#include "screens/promotion_rules.h"
#include "tests/screens/menus_fixture.h"

namespace velkoro::screens {
namespace {

using platform::Json;

// ---- the pending and announcing rules ----

struct PendingCase {
  // Printed when a row fails, so the row can be told from the others in the table.
  const char* what;
  promo::Facts facts;
  bool pending;
};

// Builds a promotion with release 1 and headers left at the struct's default. The cases change one
// or two fields after this, so a result can be traced to the field that was changed.
promo::Facts facts(std::int64_t updates, std::string type, std::int64_t shown = 0) {
  promo::Facts f;
  f.updates = updates;
  f.type = std::move(type);
  f.promosShown = shown;
  f.release = 1;
  return f;
}

TEST(PromotionRules, PendingFollowsTheSerialNumbersTheLevelLimitAndTheRelease) {
  // Serial 1 with nothing opened would be pending by itself, so in these rows the level limit
  // alone decides.
  auto limited = [](std::int64_t limit, std::int64_t solved) {
    promo::Facts f = facts(1, "text");
    f.levelLimit = limit;
    f.maxSolved = solved;
    return f;
  };
  // The serial stays 0, which is not pending for the other types. A true result must therefore
  // come from comparing the content with the release.
  auto version = [](std::string content, std::optional<double> release, std::int64_t shown = 0) {
    promo::Facts f = facts(0, "newVersion", shown);
    f.content = std::move(content);
    f.release = release;
    return f;
  };
  // Two separate rules are covered. Ordinary types are pending when the serial is above the one
  // last opened (3 against 1 is, 1 against 1 is not) and the solved level has reached the limit. A
  // new version ignores the serials and needs content that is wholly a number greater than a known
  // release: 6.5 against 6 passes, while 7a fails.
  const PendingCase cases[] = {
      {"the default serial with nothing opened", facts(0, "banner"), false},
      {"a new serial", facts(1, "text"), true},
      {"that serial opened", facts(1, "text", 1), false},
      {"a later serial after an opened one", facts(3, "image", 1), true},
      {"below the level limit", limited(20, 19), false},
      {"at the level limit", limited(20, 20), true},
      {"a newer release", version("7", 6), true},
      {"the same release", version("7", 7), false},
      {"a newer release, whatever was opened", version("7", 6, 99), true},
      {"a fractional newer release", version("6.5", 6), true},
      {"content that is no number", version("seven", 6), false},
      {"a number with a tail", version("7a", 6), false},
      {"an unknown own release", version("7", std::nullopt), false},
  };
  for (const auto& c : cases) EXPECT_EQ(promo::pending(c.facts), c.pending) << c.what;
}

TEST(PromotionRules, EachSerialIsAnnouncedOnceAndHeadersCanBeTurnedOff) {
  promo::Facts f = facts(2, "text");
  // Announcing has its own counter, apart from the opened one: serial 2 is due while 1 was the
  // last one announced, and is no longer due once 2 is stored.
  f.headersShown = 1;
  EXPECT_TRUE(promo::headerDue(f));
  f.headersShown = 2;
  EXPECT_FALSE(promo::headerDue(f));
  f.headersShown = 1;
  f.showHeader = false;
  EXPECT_FALSE(promo::headerDue(f));
  EXPECT_FALSE(promo::headerDue(facts(0, "text")));
}

TEST(PromotionRules, HeaderTextsLinksAndQuestions) {
  // A text promotion is its own header. The new version and the other types use fixed texts, so a
  // picture address such as the one below is not shown to the player.
  EXPECT_EQ(promo::headerText("newVersion", "7"), promo::kNewVersionHeader);
  EXPECT_EQ(promo::headerText("text", "خبر جديد"), "خبر جديد");
  EXPECT_EQ(promo::headerText("image", "http://x/p.png"), promo::kOtherHeader);
  EXPECT_EQ(promo::headerText("banner", ""), promo::kOtherHeader);
  EXPECT_TRUE(promo::headerOpensAppPage("newVersion"));
  EXPECT_FALSE(promo::headerOpensAppPage("text"));
  // The answer decides the buttons of the text popup: a question gets a negative button beside the
  // positive one, as the menu tests further down check.
  EXPECT_TRUE(promo::asksQuestion("هل جربت لعبتنا الجديدة?"));
  EXPECT_FALSE(promo::asksQuestion("لعبتنا الجديدة وصلت"));
  EXPECT_FALSE(promo::asksQuestion(""));
  // Spaces around the number are allowed, and 0 stands for no usable number. An infinity must also
  // give 0, since it would compare greater than any release.
  EXPECT_EQ(promo::contentNumber(" 7 "), 7);
  EXPECT_EQ(promo::contentNumber(""), 0);
  EXPECT_EQ(promo::contentNumber("inf"), 0);
}

// ---- the list of promoted games ----

TEST(PromotedGames, TheBuiltInListEndsWithTheMakersEntryOnEitherPlatform) {
  for (bool ios : {true, false}) {
    const auto games = builtInGames(ios);
    ASSERT_EQ(games.size(), 4u);
    EXPECT_EQ(games.back().id, kMakerGameId);
    EXPECT_EQ(games.back().getName(), kMakerName);
    std::set<std::string> ids;
    // The loop stops before the last entry, which is the maker's and carries a plain name. rfind
    // with position 0 tests that the name starts with the prefix.
    for (std::size_t i = 0; i + 1 < games.size(); ++i) {
      EXPECT_FALSE(games[i].iconIsAddress());
      EXPECT_EQ(games[i].getName().rfind(std::string(kGamePrefix), 0), 0u) << games[i].name;
      ids.insert(games[i].id);
    }
    // Three distinct ids remain for the three games; a repeated id would shrink the set.
    EXPECT_EQ(ids.size(), 3u);
    // iOS ids are App Store numbers, Android ones package names' ends.
    EXPECT_EQ(games[0].id.find_first_not_of("0123456789") == std::string::npos, ios);
  }
}

TEST(PromotedGames, AConfiguredListKeepsItsWellFormedEntries) {
  // A value that is not an array falls back to the four built-in games, but an empty array is
  // taken at its word and gives no games at all.
  EXPECT_EQ(gamesFromConfig("xxx", true).size(), 4u);
  EXPECT_EQ(gamesFromConfig(Json::object(), false).size(), 4u);
  EXPECT_TRUE(gamesFromConfig(Json::array(), false).empty());
  // Three of the seven entries survive: race, stars and forest. The others are dropped for a
  // missing id, a name that is a number, not being an array, and an empty id. One malformed entry
  // does not spoil those after it.
  const Json list = Json::parse(R"([
    ["res/ui/ad_game_race.png", "سباق", "race", true],
    ["http://127.0.0.1/i.png", "نجوم", "stars"],
    ["res/ui/x.png", "بلا معرّف"],
    ["res/ui/x.png", 5, "five"],
    "not an entry",
    ["res/ui/x.png", "فارغ", ""],
    ["res/ui/ad_game_forest.png", "غابة", "forest", 1]
  ])");
  const auto games = gamesFromConfig(list, false);
  ASSERT_EQ(games.size(), 3u);
  // The fourth element asks for the game prefix before the name. It is left out for the second
  // entry, whose name stays bare, and the number 1 in the last entry counts as true.
  EXPECT_EQ(games[0].getName(), "لعبة سباق");
  EXPECT_TRUE(games[1].iconIsAddress());
  EXPECT_EQ(games[1].getName(), "نجوم");
  EXPECT_TRUE(games[2].addGamePref);
}

TEST(PromotedGames, StoreLinksPerPlatformAndTheMakersPage) {
  // An iOS link is built from the store number and an Android link from the end of the package
  // name, so an id from one platform's list does not fit the other.
  EXPECT_EQ(storeLink("1583920511", true, "velkoro", "https://f"),
            "https://apps.apple.com/app/id1583920511?pt=118392847&ct=velkorobanner&mt=8");
  EXPECT_EQ(storeLink("wordrace", false, "velkoro", "https://f"),
            "https://play.google.com/store/apps/details?id=com.velkoro.wordrace");
  // The maker's entry has no store page: its link is the follow link handed in, and an empty one
  // is passed through as empty.
  EXPECT_EQ(storeLink("mirvane", true, "velkoro", "https://f"), "https://f");
  EXPECT_EQ(storeLink("mirvane", false, "velkoro", ""), "");
}

TEST(PromotedGames, PickGameReachesEveryGameAndNothingFromAnEmptyList) {
  // A fixed seed makes the 200 picks the same on every run with the same library, so the check
  // below cannot fail now and then by chance.
  std::mt19937_64 rng(5);
  // An empty list gives an empty result that callers must test before use. The loop below
  // dereferences without a test because its list has four games.
  EXPECT_FALSE(pickGame({}, rng));
  const auto games = builtInGames(false);
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) seen.insert(pickGame(games, rng)->id);
  EXPECT_EQ(seen.size(), games.size());
}

// ---- the link opener ----

struct LinkCase {
  const char* link;
  // Selects the device model below, from which the device works out its platform.
  bool ios;
  const char* installed;  // the apps the share bridge reports
  bool opened;
};

TEST(Browser, OpensSetLinksByThePlatformsRules) {
  // An empty link and the placeholder "xxx" both count as not set. On Android an Instagram link,
  // by scheme or by web address, needs that app among the installed ones; having another app such
  // as twitter does not help. On iOS the same link opens with no app reported.
  const LinkCase cases[] = {
      {"", false, "", false},
      {"xxx", true, "", false},
      {"https://example.com/a", true, "", true},
      {"https://example.com/a", false, "", true},
      {"instagram://user?username=maker", false, "", false},
      {"https://www.instagram.com/maker", false, "twitter", false},
      {"instagram://user?username=maker", false, "instagram", true},
      {"instagram://user?username=maker", true, "", true},
      // The platform's opener refuses what it does not know, and the caller hears it.
      {"file:///etc/passwd", false, "", false},
      {"https://example.com/a b", true, "", false},
  };
  auto dir = velkoro::testing::freshDir("browser");
  platform::Files files(VELKORO_TEST_RES_DIR, (dir / "d").string(), (dir / "t").string());
  for (const auto& c : cases) {
    // A new native layer for each row keeps the list of opened addresses to that row's own link,
    // so its size can be compared with 0 or 1.
    engine::HeadlessNative native;
    app::Device device({.model = c.ios ? "iPhone14,2" : "Pixel 7"});
    comm::SystemShare share(files, native, device);
    share.setInstalledApps(std::string(c.installed));
    Browser browser(native, share, device);
    EXPECT_EQ(browser.openURL(c.link), c.opened) << c.link << (c.ios ? " on iOS" : " on Android");
    // The return value and the platform's record must agree: a refused link returns false and also
    // leaves nothing recorded.
    EXPECT_EQ(native.openedUrls.size(), c.opened ? 1u : 0u) << c.link;
  }
  std::filesystem::remove_all(dir);
}

// ---- a loopback server of pictures ----

class PictureServer {
 public:
  // The port is bound before the thread starts, so url() is right as soon as the constructor
  // returns. The loop then waits up to 200 times 10 ms, about 2 seconds, for the server to listen;
  // it does not report a timeout, which is why fixtures assert running().
  PictureServer() {
    // One request per connection, so no worker is left waiting on an idle kept-open connection
    // when the server stops.
    server_.set_keep_alive_max_count(1);
    server_.Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
      // The handler runs on a server thread while the test thread calls put() and hits(), so both
      // maps are touched only under this lock.
      std::lock_guard<std::mutex> lock(mutex_);
      // Counted before the lookup, so a request answered with 404 is a hit too; the tests rely on
      // that for the missing picture.
      ++hits_[req.path];
      auto it = routes_.find(req.path);
      if (it == routes_.end()) {
        res.status = 404;
        res.set_content("not here", "text/plain");
        return;
      }
      // Routes store the type first and the body second, while set_content wants the body first.
      res.set_content(it->second.second, it->second.first);
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    for (int i = 0; i < 200 && !server_.is_running(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The thread must be joined before its member is destroyed, since destroying a joinable
  // std::thread ends the program.
  ~PictureServer() { stop(); }
  // May be called twice: a test stops the server early and the destructor calls this again. The
  // joinable check keeps the second call from joining a finished thread.
  void stop() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  bool running() const { return port_ > 0 && server_.is_running(); }
  // Replaces what the path served before. The type is whatever the caller claims, which lets a
  // test serve plain text as image/png.
  void put(const std::string& path, std::string body, std::string type = "image/png") {
    std::lock_guard<std::mutex> lock(mutex_);
    routes_[path] = {std::move(type), std::move(body)};
  }
  int hits(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Indexing adds a zero for a path that was not requested, so the answer is 0 then, and the
    // method cannot be const.
    return hits_[path];
  }
  // The port is kept after stop(), so the address stays well formed but has no listener behind it.
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  // Maps a request path to its content type and body, in that order.
  std::map<std::string, std::pair<std::string, std::string>> routes_;
  std::map<std::string, int> hits_;
};

// A file that cannot be opened yields an empty string rather than an error, so a wrong name shows
// up later as a picture that does not load.
std::string resource(const std::string& name) {
  std::ifstream in(std::string(VELKORO_TEST_RES_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A clock the time server has answered.
class SyncedClock : public app::OfflineClock {
 public:
  bool isSynced() const override { return true; }
};

// This link, the promotion's and the app page's all differ, so the list of opened addresses tells
// which way a tap went.
constexpr const char* kFollow = "https://example.com/follow";

// The follow link is the maker's account here, whatever apps the desktop has; no dialog opens.
class FixedFollow : public economy::ShareDialog {
 public:
  // The callback is dropped without being called, so code waiting for an answer from this dialog
  // would not get one here.
  void newDialog(const economy::ShareDialogOptions&,
                 std::function<void(const std::string&)>) override {}
  void removeDialog() override {}
  void showShareDialog(bool, long) override {}
  std::string getMyNetworkLink() override { return kFollow; }
  std::string getMyNetworkName() override { return "إنستغرام"; }
};
constexpr const char* kPromoLink = "https://example.com/promo";
constexpr const char* kAppPage = "https://example.com/app";

class PromotionsTest : public testing::MenusTest {
 protected:
  // The base set-up comes first, as the rest adds to what it prepared. The lambda reads synced
  // when it runs and not when it is stored, so a test can still clear the flag between this and
  // open().
  void SetUp() override {
    MenusTest::SetUp();
    adjustServices = [this](game::ServiceTable& f) {
      if (synced)
        f.replace(&app::Context::clock,
                  [](app::Context&) { return std::make_unique<SyncedClock>(); });
      f.replace(&app::Context::shareDialog,
                [](app::Context&) { return std::make_unique<FixedFollow>(); });
    };
    config.set("promoLink", kPromoLink);
    config.set("appPageLink", kAppPage);
  }
  // Writes the three values that describe one promotion. The tests call it before open(), so the
  // menus start with the promotion in place.
  void promote(std::int64_t serial, const std::string& type, Json content) {
    config.set("promoUpdates", serial);
    config.set("promoType", type);
    config.set("promoContent", std::move(content));
  }

  const engine::DisplayObject* onStage(const std::string& name) {
    return find(&eng().display().stage(), name);
  }
  const engine::DisplayObject* tagObject() { return onStage("makersTag"); }
  // The badge shows while its group is on the tag and visible.
  bool badgeShown() {
    // The alpha limit makes a badge that is still fading count as not shown, so callers must first
    // advance time past the fade.
    const engine::DisplayObject* b = find(tagObject(), "badge");
    return b && b->isVisible && b->alpha > 0.99;
  }
  void tapTag() {
    // A failed ASSERT here leaves this helper and not the calling test, so a missing tag is
    // reported and the test goes on to its own checks.
    const engine::DisplayObject* t = tagObject();
    ASSERT_NE(t, nullptr) << "no tag on screen";
    tap(*t);
    eng().advance(600);
  }
  void answer(const std::string& id) {
    PopupScene* p = popup();
    ASSERT_NE(p, nullptr);
    // Answers the popup directly by button id instead of tapping the button, then lets 600 ms pass
    // for it to close.
    p->answer(id, engine::TapEvent{});
    eng().advance(600);
  }
  std::int64_t setting(std::string_view key) { return ctx().settings->getInt(key); }
  std::vector<std::string> opened() const { return native_.openedUrls; }

  // Cleared by a test to keep the fixture's own clock. It has to happen before open(), where the
  // services are made.
  bool synced = true;
};

TEST_F(PromotionsTest, WithNothingPendingTheTagHasNoBadgeNoHeaderAndOpensTheFollowLink) {
  open();
  ASSERT_NE(tagObject(), nullptr);
  EXPECT_TRUE(ctx().makersTag->isOnScreen());
  EXPECT_FALSE(badgeShown());
  EXPECT_EQ(onStage("promoHeader"), nullptr);
  EXPECT_EQ(onStage("gamesBanner"), nullptr);
  tapTag();
  // Comparing the whole list also proves that the tap opened one link and not two.
  EXPECT_EQ(opened(), std::vector<std::string>{kFollow});
  EXPECT_EQ(popup(), nullptr);
  EXPECT_EQ(setting(app::settings::promosShown), 0);
  EXPECT_TRUE(ctx().makersTag->isOnScreen()) << "a plain tap keeps the tag";

  // Another logo link than the follow one opens as it is.
  config.set("logoLink", "https://example.com/logo");
  // The list of opened links carries over from the first run, hence the look at its last entry.
  open();
  tapTag();
  EXPECT_EQ(opened().back(), "https://example.com/logo");
}

TEST_F(PromotionsTest, ATextPromotionWithAQuestionIsAnnouncedOnceAndOpensForGood) {
  promote(1, "text", "هل جربت لعبتنا الجديدة?");
  open("scene_main_menu", Json::object(), 2500);
  EXPECT_TRUE(badgeShown());
  // rowText takes a group it may change, while the lookup gives a const object; the casts bridge
  // that and nothing is modified here.
  EXPECT_EQ(rowText(const_cast<engine::Group*>(static_cast<const engine::Group*>(tagObject())),
                    "badgeNumber"),
            "1");
  const engine::DisplayObject* header = onStage("promoHeader");
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(rowText(const_cast<engine::Group*>(static_cast<const engine::Group*>(header)),
                    "promoHeaderText"),
            "هل جربت لعبتنا الجديدة?");
  EXPECT_NEAR(header->y, 0, 1) << "the card has slid down";
  // The serial is stored as announced while the card is still down, without waiting for a tap, and
  // the opened serial stays separate.
  EXPECT_EQ(setting(app::settings::headersShown), 1);
  eng().advance(7000);
  EXPECT_EQ(onStage("promoHeader"), nullptr) << "the card goes up and away";

  tapTag();
  EXPECT_EQ(popupTitle(), kNewsTitle);
  EXPECT_EQ(popupText(), "هل جربت لعبتنا الجديدة?");
  ASSERT_NE(popup(), nullptr);
  EXPECT_NE(popup()->button("positive"), nullptr);
  EXPECT_NE(popup()->button("negative"), nullptr);
  EXPECT_EQ(popup()->frameWidth(), 618);
  // Opening the popup is what records the promotion. The answer comes afterwards, so even a
  // negative answer would find it already recorded.
  EXPECT_EQ(setting(app::settings::promosShown), 1);
  answer("positive");
  EXPECT_EQ(opened(), std::vector<std::string>{kPromoLink});
  eng().advance(1000);
  EXPECT_EQ(tagObject(), nullptr) << "the tag slides out and goes after the promotion";

  // The next runs: no badge, no header.
  open("scene_main_menu", Json::object(), 2500);
  EXPECT_NE(tagObject(), nullptr);
  EXPECT_FALSE(badgeShown());
  EXPECT_EQ(onStage("promoHeader"), nullptr);
  // Serial 1 is now stored as opened, so 1 against 1 is no longer pending and the tag is back to
  // its plain follow link.
  tapTag();
  EXPECT_EQ(opened().back(), kFollow);
}

TEST_F(PromotionsTest, ATextWithoutAQuestionHasOnlyTheOkButtonAndNoHeaderWhenTurnedOff) {
  promote(4, "text", "وصلت مراحل جديدة");
  config.set("promoShowHeader", false);
  open("scene_main_menu", Json::object(), 2500);
  EXPECT_TRUE(badgeShown());
  EXPECT_EQ(onStage("promoHeader"), nullptr);
  // A header that was turned off is not stored as announced, though the badge shows all the same.
  EXPECT_EQ(setting(app::settings::headersShown), 0);
  tapTag();
  ASSERT_NE(popup(), nullptr);
  EXPECT_NE(popup()->button("positive"), nullptr);
  EXPECT_EQ(popup()->button("negative"), nullptr);
  // The stored value is the serial itself, 4, and not a count of opened promotions, which would be
  // 1.
  EXPECT_EQ(setting(app::settings::promosShown), 4);
}

TEST_F(PromotionsTest, WithoutTheClockATapSaysSoAndKeepsTheBadge) {
  synced = false;
  promote(1, "link", "");
  open("scene_main_menu", Json::object(), 2500);
  ASSERT_TRUE(badgeShown());
  bool tapped = false;
  // The menu has already shown a tag of its own. It is removed at once so that the next one can
  // carry the test's callback.
  ctx().makersTag->removeNow();
  ctx().makersTag->show({.y = 300, .delay = 0, .onTap = [&tapped] { tapped = true; }});
  eng().advance(1000);
  tapTag();
  EXPECT_EQ(popupTitle(), kNoConnectionTitle);
  EXPECT_EQ(popupText(), kNoConnectionText);
  // The notice cannot be dismissed except through its button, which is why the test answers it.
  EXPECT_FALSE(popup()->params().closeable);
  EXPECT_TRUE(opened().empty());
  EXPECT_FALSE(tapped) << "the caller's on-tap waits for a handled tap";
  answer("positive");
  EXPECT_TRUE(badgeShown());
  // Nothing was stored as opened, so the promotion is still waiting for a tap made once the time
  // is known.
  EXPECT_EQ(setting(app::settings::promosShown), 0);
}

TEST_F(PromotionsTest, ALinkPromotionOpensItsLinkAndCallsTheOnTap) {
  promote(2, "link", "");
  open("scene_main_menu", Json::object(), 2500);
  bool tapped = false;
  ctx().makersTag->removeNow();
  EXPECT_EQ(tagObject(), nullptr);
  ctx().makersTag->show({.y = 300, .delay = 0, .onTap = [&tapped] { tapped = true; }});
  eng().advance(1000);
  tapTag();
  // A link promotion has empty content here: the address comes from the promoLink value.
  EXPECT_EQ(opened(), std::vector<std::string>{kPromoLink});
  EXPECT_TRUE(tapped);
  EXPECT_EQ(setting(app::settings::promosShown), 2);
}

TEST_F(PromotionsTest, ANewVersionStaysPendingUntilTheReleaseReachesIt) {
  model = "Pixel 7";
  version = "6";
  // Serial 0 shows that the badge comes from the versions, 7 being above the running 6.
  promote(0, "newVersion", "7");
  // The second visit would lose its badge if showing or announcing the prompt were enough to use
  // it up.
  for (int visit = 0; visit < 2; ++visit) {
    open("scene_main_menu", Json::object(), 2500);
    EXPECT_TRUE(badgeShown()) << "visit " << visit;
  }
  tapTag();
  EXPECT_EQ(popupTitle(), kNewVersionTitle);
  EXPECT_EQ(popupText(), kNewVersionText);
  EXPECT_FALSE(popup()->params().closeable);
  answer("positive");
  // An update leads to the app page link and not to the promotion link.
  EXPECT_EQ(opened(), std::vector<std::string>{kAppPage});
  EXPECT_EQ(setting(app::settings::promosShown), 0) << "an update prompt is not recorded";

  open("scene_main_menu", Json::object(), 2500);
  EXPECT_TRUE(badgeShown()) << "still not updated";
  // The running release now equals the announced one, and equal is not newer, so the badge goes
  // without any tap being stored.
  version = "7";
  open("scene_main_menu", Json::object(), 2500);
  EXPECT_FALSE(badgeShown());
  // A number typed as a number counts the same.
  promote(0, "newVersion", 8);
  open("scene_main_menu", Json::object(), 2500);
  EXPECT_TRUE(badgeShown());
}

TEST_F(PromotionsTest, TheLevelLimitHoldsThePromotionBack) {
  promote(1, "text", "خبر");
  config.set("promoLevelLimit", 20);
  // One level short of the limit. The tag itself still shows as the plain follow tag; the badge
  // and the header are what is held back.
  setSetting(app::settings::maxSolvedLevelKey, 19);
  open("scene_main_menu", Json::object(), 2500);
  EXPECT_NE(tagObject(), nullptr);
  EXPECT_FALSE(badgeShown());
  EXPECT_EQ(onStage("promoHeader"), nullptr);
  // The limit is inclusive: 20 solved against a limit of 20 releases the promotion.
  setSetting(app::settings::maxSolvedLevelKey, 20);
  open("scene_main_menu", Json::object(), 2500);
  EXPECT_TRUE(badgeShown());
}

TEST_F(PromotionsTest, ThePacksScreenShowsTheTagOnlyForAPendingPromotion) {
  open("scene_packs", Json::object(), 1500);
  EXPECT_EQ(tagObject(), nullptr);
  EXPECT_FALSE(ctx().makersTag->isOnScreen());
  // The address need not answer, because this test looks at the tag and does not tap it.
  promote(1, "image", "http://127.0.0.1:1/none.png");
  open("scene_packs", Json::object(), 1500);
  ASSERT_NE(tagObject(), nullptr);
  EXPECT_TRUE(badgeShown());
  EXPECT_NEAR(tagObject()->y, 1422 - 100, 1);
}

TEST_F(PromotionsTest, TheTagSlidesOutForTheSettingsAndComesBackAndLeavesWithTheLevelScreen) {
  open();
  ASSERT_NE(tagObject(), nullptr);
  // Passing false slides the tag away but keeps the object, so the next show() can bring the same
  // tag back.
  ctx().makersTag->hide(false);
  eng().advance(800);
  ASSERT_NE(tagObject(), nullptr);
  EXPECT_LT(tagObject()->contentBounds().xMax, 1) << "slid out past the left edge";
  ctx().makersTag->show();
  eng().advance(800);
  EXPECT_GT(tagObject()->contentBounds().xMax, 100);
  // A slide-out with removal interrupted by a showing keeps the tag.
  ctx().makersTag->hide();
  eng().advance(100);
  // Only 100 ms into the slide-out, the showing must also cancel the pending removal, or the tag
  // would vanish once the old slide ended.
  ctx().makersTag->show();
  eng().advance(1000);
  EXPECT_NE(tagObject(), nullptr);
  // No promotion is pending in this test, so the call hides and removes the tag.
  ctx().makersTag->hideIfNoPromo();
  eng().advance(1000);
  EXPECT_EQ(tagObject(), nullptr);
  EXPECT_FALSE(ctx().makersTag->isOnScreen());
}

TEST_F(PromotionsTest, ABannerPromotionIsAnnouncedByTheBannerAndOpensIt) {
  promote(3, "banner", "");
  open("scene_main_menu", Json::object(), 3000);
  const engine::DisplayObject* banner = onStage("gamesBanner");
  ASSERT_NE(banner, nullptr) << "the announcement";
  EXPECT_NE(find(banner, "bannerFrame"), nullptr);
  EXPECT_NE(find(banner, "bgOverlay"), nullptr);
  // The banner is itself the announcement for this type, so no header card is shown beside it.
  EXPECT_EQ(onStage("promoHeader"), nullptr);
  eng().advance(8000);
  EXPECT_EQ(onStage("gamesBanner"), nullptr) << "gone again after 7 seconds";

  tapTag();
  banner = onStage("gamesBanner");
  ASSERT_NE(banner, nullptr) << "the tap opens the banner";
  EXPECT_EQ(setting(app::settings::promosShown), 3);
  // The handled tap sends the tag away, as for other promotions, but the banner opened by that tap
  // must outlive it.
  eng().advance(3000);
  EXPECT_NE(onStage("gamesBanner"), nullptr) << "the tag went but kept its banner";
  EXPECT_EQ(tagObject(), nullptr);
  // The back key closes it.
  backKey();
  eng().advance(500);
  EXPECT_EQ(onStage("gamesBanner"), nullptr);
  // The scene is unchanged, so the banner used the key up before the menu could act on it.
  EXPECT_EQ(current(), "scene_main_menu");
}

TEST_F(PromotionsTest, HidingTheTagTakesThePromotionsBannerAway) {
  promote(3, "banner", "");
  open("scene_main_menu", Json::object(), 3000);
  ASSERT_NE(onStage("gamesBanner"), nullptr);
  // Unlike the tap above, which leaves its banner standing, a plain hide of the tag also takes
  // down the banner that was announcing the promotion.
  ctx().makersTag->hide();
  eng().advance(2500);
  EXPECT_EQ(onStage("gamesBanner"), nullptr);
  EXPECT_EQ(tagObject(), nullptr);
}

// ---- the image promotion over a real server ----

class ImagePromotionTest : public PromotionsTest {
 protected:
  void SetUp() override {
    PromotionsTest::SetUp();
    ASSERT_TRUE(server.running());
    server.put("/promo.png", resource("res/ui/sharegame_icon.png"));
    // Claims to be a PNG but is not one, so acceptance cannot rest on the path or the content
    // type.
    server.put("/text.png", "this is no picture", "image/png");
    // Runs 4096 bytes over the limit, to be turned down for its size.
    server.put("/huge.png", std::string(ImagePromotion::kMaxBytes + 4096, 'x'));
  }
  // Reads the kept picture from the temporary folder; the result is empty if there is none.
  std::string promoBytes() const {
    std::ifstream in(dir_ / "tmp" / "promo", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Built before SetUp and stopped by its destructor after TearDown, so it is there for the whole
  // life of the menus.
  PictureServer server;
};

TEST_F(ImagePromotionTest, APictureIsFittedAndATapOnItOpensTheLink) {
  promote(1, "image", server.url("/promo.png"));
  open("scene_main_menu", Json::object(), 2500);
  tapTag();
  eng().advance(1500);
  EXPECT_EQ(server.hits("/promo.png"), 1);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "tmp" / "promo"));
  const engine::DisplayObject* img = onStage("promoImage");
  ASSERT_NE(img, nullptr) << engine::dumpTree(eng().display().stage(), 3) << " opened "
                          << (opened().empty() ? "" : opened()[0]);
  // 300 x 300 fitted into 720 x 880: as wide as the box.
  const engine::Bounds b = img->contentBounds();
  // The scale is the smaller of 720 / 300 = 2.4 and 880 / 300 = 2.93, so both sides become 300 x
  // 2.4 = 720. Centred on 400, the picture runs from 40 to 760.
  EXPECT_NEAR(b.width(), 720, 2);
  EXPECT_NEAR(b.height(), 720, 2);
  EXPECT_NEAR((b.xMin + b.xMax) / 2, 400, 2);
  EXPECT_TRUE(opened().empty());
  EXPECT_TRUE(eng().scenes().backKeys().has(engine::BackLayer::Overlay))
      << "the back key belongs to the picture";
  tap(*img);
  eng().advance(600);
  EXPECT_EQ(opened(), std::vector<std::string>{kPromoLink});
  EXPECT_EQ(onStage("imagePromotion"), nullptr);
  // The picture must give the back key up when it closes, or the next press would go to something
  // no longer on screen.
  EXPECT_FALSE(eng().scenes().backKeys().has(engine::BackLayer::Overlay));
}

TEST_F(ImagePromotionTest, TheBackKeyOnlyClosesThePicture) {
  promote(1, "image", server.url("/promo.png"));
  open("scene_main_menu", Json::object(), 2500);
  tapTag();
  eng().advance(1500);
  ASSERT_NE(onStage("promoImage"), nullptr);
  backKey();
  eng().advance(600);
  EXPECT_EQ(onStage("imagePromotion"), nullptr);
  // Closing with the key is not a tap on the picture: the link stays unopened, and the menu
  // neither changes nor asks to exit.
  EXPECT_TRUE(opened().empty());
  EXPECT_EQ(current(), "scene_main_menu");
  EXPECT_EQ(native_.exitRequests, 0);
}

TEST_F(ImagePromotionTest, WhatIsNoPictureOpensTheLinkInstead) {
  // A picture shown before; what comes after it and is no picture leaves it as it was.
  promote(1, "image", server.url("/promo.png"));
  open("scene_main_menu", Json::object(), 2500);
  tapTag();
  eng().advance(1500);
  ASSERT_NE(onStage("promoImage"), nullptr);
  const std::string shown = promoBytes();
  ASSERT_FALSE(shown.empty());
  // Three ways to fail: a 404 answer, a body that does not decode, and a body over the size limit.
  const char* paths[] = {"/missing.png", "/text.png", "/huge.png"};
  for (const char* path : paths) {
    native_.openedUrls.clear();
    // Serial 1 was stored as opened by the tap before, so it is set back to 0 to make the same
    // serial pending again.
    setSetting(app::settings::promosShown, 0);
    promote(1, "image", server.url(path));
    open("scene_main_menu", Json::object(), 2500);
    tapTag();
    eng().advance(1500);
    // One request for each path: a failure goes straight to the link without a second try.
    EXPECT_EQ(server.hits(path), 1) << path;
    EXPECT_EQ(onStage("promoImage"), nullptr) << path;
    EXPECT_EQ(opened(), std::vector<std::string>{kPromoLink}) << path;
    EXPECT_FALSE(eng().scenes().backKeys().has(engine::BackLayer::Overlay)) << path;
    EXPECT_EQ(promoBytes(), shown) << path;
    // The download goes to a file of its own, which is removed on failure. That is how the picture
    // kept earlier stays byte for byte the same.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "tmp" / kPromoDownload)) << path;
  }
}

TEST_F(ImagePromotionTest, WithTheServerStoppedTheTapOpensTheLink) {
  promote(1, "image", server.url("/promo.png"));
  // The address was taken first and still names the old port, so the download fails to connect
  // instead of getting a 404.
  server.stop();
  open("scene_main_menu", Json::object(), 2500);
  tapTag();
  eng().advance(1500);
  EXPECT_EQ(onStage("promoImage"), nullptr);
  EXPECT_EQ(opened(), std::vector<std::string>{kPromoLink});
}

// ---- the games banner ----

class GamesBannerTest : public PromotionsTest {
 protected:
  void SetUp() override {
    PromotionsTest::SetUp();
    ASSERT_TRUE(server.running());
    server.put("/icon.png", resource("res/ui/ad_game_race.png"));
    server.put("/bad.png", "<html>no</html>", "image/png");
  }
  // The cast reaches current(), and is unchecked: it holds as long as the fixture leaves the real
  // banner service in place.
  AdBanner& banner() { return static_cast<AdBanner&>(*ctx().gamesBanner); }
  // The returned pointer keeps the group alive after it leaves the stage, so tests can still ask
  // whether it was removed.
  std::shared_ptr<engine::Group> showIn(BannerOptions o) {
    return ctx().gamesBanner->show(&eng().display().stage(), o);
  }
  static int games(const engine::Group& b) {
    int n = 0;
    // Looks at direct children alone. The name labels also start with bannerGame, but they sit
    // inside the games and are not counted twice.
    for (const auto& c : b.children()) n += c->name.rfind("bannerGame", 0) == 0;
    return n;
  }
  PictureServer server;
};

TEST_F(GamesBannerTest, TwoConfiguredGamesFlyInAndBothFlyAway) {
  config.set("adBannerList", Json::parse(R"([["res/ui/ad_game_race.png", "سباق", "race", true],
                                             ["res/ui/ad_game_stars.png", "نجوم", "stars"]])"));
  open();
  auto b = showIn({.x = 400, .y = 700});
  ASSERT_EQ(games(*b), 2);
  // Before the fly-in ends the icons are below the screen.
  EXPECT_GT(b->child(0)->contentBounds().yMin, 1422);
  eng().advance(2500);
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(b->child(i)->y, 0, 1);
    EXPECT_NEAR(find(b->child(i).get(), "bannerGameName")->alpha, 1, 0.01);
  }
  // The first game stands on the right, as suits a right-to-left reading order: one icon width
  // plus a gap of 0.054 x 800 = 43.2 from the second, which stays at 0.
  EXPECT_NEAR(b->child(0)->x, b->child(0)->width() + 0.054 * 800, 1);
  EXPECT_NEAR(b->child(1)->x, 0, 1);
  ctx().gamesBanner->hide();
  // Checked in two steps, 900 ms for the movement and 700 more for the removal, so a banner that
  // simply disappears would fail.
  eng().advance(900);
  EXPECT_GT(b->child(0)->y, 100) << "on its way down";
  eng().advance(700);
  EXPECT_TRUE(b->removed());
  EXPECT_EQ(banner().current(), nullptr);
}

TEST_F(GamesBannerTest, FromTheTopTheyComeFromAboveAndGoBackUp) {
  open();
  auto b = showIn({.x = 400, .y = 700, .fromTop = true});
  ASSERT_EQ(games(*b), 3) << "three of the four built-in games";
  EXPECT_LT(b->child(0)->contentBounds().yMax, 0);
  eng().advance(2500);
  // With three games the middle one is the centre, and the outer two stand at equal distances on
  // either side.
  EXPECT_NEAR(b->child(2)->x, -b->child(0)->x, 1);
  ctx().gamesBanner->hide();
  eng().advance(900);
  EXPECT_LT(b->child(0)->y, 0);
  eng().advance(800);
  EXPECT_TRUE(b->removed());
}

// Each banner shuffles the list into a new order and keeps it for the next: the games shown, call
// after call, are the first three of one list shuffled again and again by the game's generator.
TEST_F(GamesBannerTest, EachBannerShufflesTheKeptOrderAgain) {
  config.set("adBannerList", Json::parse(R"([["res/ui/ad_game_race.png", "أ", "a"],
                                             ["res/ui/ad_game_race.png", "ب", "b"],
                                             ["res/ui/ad_game_race.png", "ج", "c"],
                                             ["res/ui/ad_game_race.png", "د", "d"],
                                             ["res/ui/ad_game_race.png", "ه", "e"]])"));
  open();
  std::vector<std::string> kept{"أ", "ب", "ج", "د", "ه"};
  // A copy, so shuffling here does not use up the game's own numbers. It is taken before the first
  // banner; anything else drawing from the game's generator during the loop would put the two out
  // of step.
  std::mt19937_64 rng = eng().random();
  std::set<std::vector<std::string>> orders;
  for (int call = 1; call <= 8; ++call) {
    SCOPED_TRACE(call);
    // The names are shuffled in place and not reset, matching a banner that starts from the order
    // the last one left. Five items and equal generator states give the same permutation on both
    // sides.
    std::shuffle(kept.begin(), kept.end(), rng);
    auto b = showIn({.x = 400, .y = 700});
    std::vector<std::string> shown;
    for (const auto& c : b->children())
      if (c->name.rfind("bannerGame", 0) == 0)
        shown.push_back(
            static_cast<const engine::TextObject*>(find(c.get(), "bannerGameName"))->text());
    EXPECT_EQ(shown, std::vector<std::string>(kept.begin(), kept.begin() + 3));
    orders.insert(shown);
    // Drops the banner at once, so the next call starts with an empty stage and no time passes in
    // between.
    ctx().gamesBanner->remove();
  }
  EXPECT_GT(orders.size(), 1u) << "the order changes";
}

TEST_F(GamesBannerTest, HideActsOnTheLastBannerShown) {
  open();
  auto first = showIn({.x = 400, .y = 400});
  auto second = showIn({.x = 400, .y = 900});
  eng().advance(2500);
  ctx().gamesBanner->hide();
  eng().advance(2000);
  EXPECT_TRUE(second->removed());
  EXPECT_FALSE(first->removed());
  // The second banner was the tracked one and is already gone, so this call finds nothing to
  // remove. The first can be taken away only by whoever holds it.
  ctx().gamesBanner->remove();
  EXPECT_FALSE(first->removed()) << "only the last one is tracked";
}

TEST_F(GamesBannerTest, TheMakersEntryOpensTheFollowLinkAndAGameItsStorePage) {
  config.set("adBannerList", Json::parse(R"([["res/ui/ad_mirvane.png", "تابع سفرنيل", "mirvane"],
                             ["res/ui/ad_game_race.png", "سباق", "wordrace", true]])"));
  open();
  auto b = showIn({.x = 400, .y = 700});
  eng().advance(2500);
  for (int i = 0; i < 2; ++i) tap(*b->child(i));
  const std::vector<std::string> all = opened();
  // A set ignores the order of the taps, which depends on how the banner shuffled the two games.
  std::set<std::string> links(all.begin(), all.end());
  EXPECT_EQ(links,
            (std::set<std::string>{
                kFollow, "https://play.google.com/store/apps/details?id=com.velkoro.wordrace"}));
}

TEST_F(GamesBannerTest, TheFramedBannerClosesByItsCrossOrTheBackKey) {
  open();
  auto b = showIn({.x = 400, .y = 200, .height = 450, .addOverlay = true});
  eng().advance(3000);
  const engine::DisplayObject* title = find(b.get(), "bannerTitle");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(static_cast<const engine::TextObject*>(title)->text(), kBannerTitle);
  // The icons stand inside the frame, under the title, their names too.
  const engine::Bounds frame = find(b.get(), "bannerFrame")->contentBounds();
  const engine::Bounds t = title->contentBounds();
  for (const auto& game : b->children()) {
    // The group also holds the frame, the title and other parts, which are skipped here.
    if (game->name.rfind("bannerGame", 0) != 0) continue;
    const engine::Bounds icon = find(game.get(), "gameIcon")->contentBounds();
    // The icon's top may reach into the lower half of the title's box, but not above its middle.
    EXPECT_GT(icon.yMin, (t.yMin + t.yMax) / 2);
    EXPECT_LT(icon.yMax, frame.yMax);
    const engine::Bounds name = find(game.get(), "bannerGameName")->contentBounds();
    EXPECT_LT((name.yMin + name.yMax) / 2, frame.yMax);
    EXPECT_GT(icon.xMin, frame.xMin);
    EXPECT_LT(icon.xMax, frame.xMax);
  }
  // The framed banner listens on the screen layer, while the picture promotion uses the overlay
  // layer.
  EXPECT_TRUE(eng().scenes().backKeys().has(engine::BackLayer::Screen));
  backKey();
  eng().advance(500);
  EXPECT_TRUE(b->removed());
  EXPECT_EQ(current(), "scene_main_menu") << "the back key went to the banner only";
}

TEST_F(GamesBannerTest, IconsByAddressArriveIntoTheTemporaryFolderAndAreReused) {
  // One address gives a real picture, one gives text served as a picture, and one has no route and
  // gets a 404.
  config.set("adBannerList",
             Json::array({Json::array({server.url("/icon.png"), "سباق", "race"}),
                          Json::array({server.url("/bad.png"), "نجوم", "stars"}),
                          Json::array({server.url("/gone.png"), "غابة", "forest"})}));
  open();
  engine::Group& stage = eng().display().stage();
  PromotedGame race{server.url("/icon.png"), "سباق", "race"};
  // Returns straight away with a placeholder in the holder; the picture is put into that same
  // holder once the download ends.
  auto holder = ctx().gamesBanner->getGameIcon(stage, race, 100);
  EXPECT_NE(find(holder.get(), "iconPlaceholder"), nullptr);
  EXPECT_EQ(find(holder.get(), "gameIconImage"), nullptr) << "a placeholder until it arrives";
  eng().advance(100);
  EXPECT_NE(find(holder.get(), "gameIconImage"), nullptr);
  // The file is named after the game's id and not after its address.
  EXPECT_TRUE(std::filesystem::exists(dir_ / "tmp" / "race"));

  auto b = showIn({.x = 400, .y = 700});
  eng().advance(2500);
  int pictures = 0;
  for (int i = 0; i < 3; ++i) pictures += find(b->child(i).get(), "gameIconImage") != nullptr;
  EXPECT_EQ(pictures, 1) << "only the real picture shows; the others keep their squares";
  EXPECT_FALSE(std::filesystem::exists(dir_ / "tmp" / "stars")) << "no picture is not kept";
  EXPECT_FALSE(std::filesystem::exists(dir_ / "tmp" / "forest"));
  // Both the single icon and the banner used this picture, yet the server was asked once.
  EXPECT_EQ(server.hits("/icon.png"), 1) << "the icon came from the temporary folder";

  // A later run finds the icon where it was.
  open();
  auto again = ctx().gamesBanner->getGameIcon(eng().display().stage(), race, 100);
  // No time is advanced before this check, so a stored icon must be in place as soon as the holder
  // is returned.
  EXPECT_NE(find(again.get(), "gameIconImage"), nullptr);
  EXPECT_EQ(server.hits("/icon.png"), 1);
}

TEST_F(GamesBannerTest, AnEmptyListDrawsNothing) {
  // An empty array means no games and does not bring the built-in list back.
  config.set("adBannerList", Json::array());
  open();
  EXPECT_FALSE(ctx().gamesBanner->pickGame());
  EXPECT_FALSE(ctx().gamesBanner->hasGames());
  auto b = showIn({.x = 400, .y = 700, .height = 450, .addOverlay = true});
  EXPECT_EQ(b->numChildren(), 0);
  // With nothing drawn, the back key must not be claimed either, or a press would go to an
  // invisible banner.
  EXPECT_FALSE(eng().scenes().backKeys().has(engine::BackLayer::Screen));
}

TEST_F(GamesBannerTest, ThePacksListEndsWithTheBanner) {
  open("scene_packs", Json::object(), 1500);
  auto& packs = scene<ScenePacks>();
  engine::TableView& list = packs.list();
  // The list is moved close to its end first, because the banner is looked for at the bottom,
  // after the packs.
  list.scrollToY(list.rowTop(list.numRows()) - 200, 0);
  eng().advance(2500);
  const engine::DisplayObject* b = find(&packs.view(), "gamesBanner");
  ASSERT_NE(b, nullptr);
  // The built-in list has four games and a banner shows three of them at a time.
  EXPECT_EQ(games(*static_cast<const engine::Group*>(b)), 3);
}

}  // namespace
}  // namespace velkoro::screens
