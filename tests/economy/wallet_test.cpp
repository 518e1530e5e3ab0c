// The coin wallet: the starting grant, the two masked copies and what a mismatch does, the
// announcement and the sound, the coin achievements, the coins leaderboard and the once-only
// "No-coins" report. A "restart" makes every store and service again on the same folder.
#include "economy/wallet.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "app/io_utils.h"
#include "app/settings.h"
#include "app/sounds.h"
#include "comm/analytics.h"
#include "engine/core/engine.h"
#include "engine/core/event_bus.h"
#include "engine/platform/files.h"
#include "tests/app/stores_run.h"
#include "tests/core/engine_fixture.h"

using namespace velkoro;
using economy::CoinsManager;
namespace coins = economy::coins;

namespace {

// Drives the coin wallet through whole runs of the game that share one documents folder, and
// checks what each update leaves in the file, on the bus and in the recorders for sounds,
// achievements and scores. A test sets its starting point by writing the two masked copies and
// restarting, then calls update and compares. Recorded lists belong to a run and start empty after
// a restart, while settings, the coins file and the analytics log stay in the folder. Most tests
// set lastPlayedLevel first, because before a level is opened a balance of 0 reads as the grant of
// 60.
class RecordingPlayer : public engine::SoundPlayer {
 public:
  bool load(const std::string&) override { return true; }
  void play(const std::string& path) override { played.push_back(path); }
  std::vector<std::string> played;
};

// One run of the game on a documents folder that outlives it, with the sounds and the wallet.
struct GameRun : velkoro::testing::StoresRun {
  // Member initializers run before this body, so walletEffects(ctx) is called before ctx.sounds is
  // set here; the effects have to look the sounds up when they fire, not when they are made.
  explicit GameRun(const std::filesystem::path& dir)
      : StoresRun(dir), sounds(settings, player, "") {
    ctx.sounds = &sounds;
    engine.bus().add("OnCoinsChanged",
                     [this](const engine::BusEvent& e) { events.push_back(e.fields); });
  }

  // Declared before sounds, which is constructed with it and must not outlive it.
  RecordingPlayer player;
  app::Sounds sounds;
  std::vector<platform::Json> events;
  // Last member, so it is destroyed first, while the sounds, the event list and the base's stores
  // still exist.
  CoinsManager wallet{io, settings, engine.bus(), economy::walletEffects(ctx)};
};

class WalletTest : public ::testing::Test {
 protected:
  void TearDown() override {
    run_.reset();  // the run's last saves land before the folder goes
    std::filesystem::remove_all(dir_);
  }

  GameRun& game() { return *run_; }
  void restart() {
    // The old run has to end before the new one is built. Assigning make_unique directly would
    // construct the new run first, and it could read the folder before the old one had finished
    // saving.
    run_.reset();
    run_ = std::make_unique<GameRun>(dir_);
  }
  // The stored file as a fresh reader sees it, once the run has put away what it saves.
  platform::Json storedFile() const {
    run_->engine.files().flushWrites();
    // A missing or unparsable file becomes a null value, so a comparison with both() fails as an
    // ordinary test failure.
    return platform::parse(velkoro::testing::fileText(dir_ / "docs" / "coins"))
        .value_or(platform::Json());
  }
  // The file changed between runs: the run's own saves land first, as when it ended.
  void writeFile(const platform::Json& content) const {
    run_->engine.files().flushWrites();
    std::ofstream(dir_ / "docs" / "coins") << content.dump();
  }
  // Balance b as the file holds it.
  static platform::Json both(long b) {
    // The two keys look alike but differ: the first has a capital O and a small l, the second a
    // zero, a one and a capital I. Each goes with its own mask, so swapping them makes the copies
    // disagree.
    return {{"D2Ol1", coins::mask(b, coins::maskA)}, {"D201I", coins::mask(b, coins::maskB)}};
  }
  // The restart is needed because the running wallet does not take its balance from a file changed
  // underneath it. It also clears the recorded events, sounds, unlocks and scores.
  void setBalance(long b) {
    writeFile(both(b));
    restart();
  }
  // Counts lines in the analytics file, not calls in memory, so reports from earlier runs on the
  // folder are included. A file that does not exist counts as 0.
  int noCoinsReports() const {
    std::ifstream in(dir_ / "docs" / comm::Analytics::kFile);
    int n = 0;
    for (std::string line; std::getline(in, line);) n += line.find("No-coins") != line.npos;
    return n;
  }
  std::vector<std::string> sounds() const { return run_->player.played; }

  // Must stay above run_, whose initializer uses it.
  std::filesystem::path dir_ = velkoro::testing::freshDir("wallet");
  std::unique_ptr<GameRun> run_ = std::make_unique<GameRun>(dir_);
};

TEST(CoinMasks, RoundTripEverySignAndDifferFromTheBalance) {
  static_assert(coins::maskA != coins::maskB);
  for (long b : {0L, 1L, 60L, 99999L, -5L, 2147483647L, -2147483648L}) {
    EXPECT_EQ(coins::unmask(coins::mask(b, coins::maskA), coins::maskA), b) << b;
    EXPECT_EQ(coins::unmask(coins::mask(b, coins::maskB), coins::maskB), b) << b;
    EXPECT_NE(coins::mask(b, coins::maskA), coins::mask(b, coins::maskB)) << b;
  }
  EXPECT_NE(coins::mask(60, coins::maskA), 60);
  // A missing copy reads as its mask: that unmasks to 0.
  EXPECT_EQ(coins::unmask(static_cast<std::int32_t>(coins::maskA), coins::maskA), 0);
}

TEST_F(WalletTest, FreshInstallReadsTheStartingGrantAndStoresBothCopies) {
  EXPECT_EQ(game().wallet.coins(), 60);
  EXPECT_EQ(storedFile(), both(60));
  restart();
  EXPECT_EQ(game().wallet.coins(), 60);
  EXPECT_TRUE(game().events.empty()) << "reading announces nothing";
}

TEST_F(WalletTest, GrantReturnsAtZeroOnlyBeforeTheFirstLevelIsOpened) {
  game().wallet.update(-60);
  EXPECT_EQ(storedFile(), both(0));
  EXPECT_EQ(game().wallet.coins(), 60) << "never opened a level: the grant again";

  // Spends the grant that the last read gave back. With a level now opened, the same wallet reads
  // 0 without a restart, so the setting is consulted at each read.
  game().wallet.update(-60);
  game().settings.set(app::settings::lastPlayedLevel, 1);
  EXPECT_EQ(game().wallet.coins(), 0);
  restart();
  EXPECT_EQ(game().wallet.coins(), 0);
  EXPECT_EQ(storedFile(), both(0));
}

TEST_F(WalletTest, CopiesThatDisagreeReadZeroUntilTheNextUpdateRewritesBoth) {
  // With a level opened, the 0 of a mismatch stays visible and is not replaced by the grant.
  game().settings.set(app::settings::lastPlayedLevel, 4);
  const struct {
    const char* what;
    platform::Json file;
  } cases[] = {
      {"one copy changed",
       {{"D2Ol1", coins::mask(500, coins::maskA)}, {"D201I", coins::mask(80, coins::maskB)}}},
      {"one copy missing", {{"D2Ol1", coins::mask(80, coins::maskA)}}},
      {"one copy of the wrong type", {{"D2Ol1", "80"}, {"D201I", coins::mask(80, coins::maskB)}}},
      {"one copy out of range", {{"D2Ol1", 1LL << 40}, {"D201I", coins::mask(80, coins::maskB)}}},
      {"the balance in clear", {{"D2Ol1", 80}, {"D201I", 80}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile(c.file);
    restart();
    EXPECT_EQ(game().wallet.coins(), 0);
    EXPECT_EQ(storedFile(), c.file) << "reading repairs nothing";
    // The update counts from the 0 that was read, so the result is 5, not 85 or 505, whatever
    // either copy held.
    game().wallet.update(5);
    EXPECT_EQ(game().wallet.coins(), 5);
    EXPECT_EQ(storedFile(), both(5));
  }
}

TEST_F(WalletTest, EveryUpdateReachesTheFileWithBothCopies) {
  game().settings.set(app::settings::lastPlayedLevel, 2);
  setBalance(40);
  const long changes[] = {3, -10, 0, 25, -70};
  long expected = 40;
  // The balance goes 40, 43, 33, 33, 58, -12. Restarting after each step makes the next one start
  // from the file, so a copy left unwritten would show at once.
  for (long c : changes) {
    game().wallet.update(c);
    expected += c;
    EXPECT_EQ(storedFile(), both(expected)) << "after " << c;
    restart();
    EXPECT_EQ(game().wallet.coins(), expected) << "after " << c;
  }
  EXPECT_EQ(expected, -12) << "a charge is never refused";
}

TEST_F(WalletTest, GainAnnouncesWithTheReasonAndPlaysTheCoinSound) {
  EXPECT_EQ(game().wallet.coins(), 60);
  game().wallet.update(10, "video");
  game().wallet.update(-10);
  game().wallet.update(1);
  game().wallet.update(-1);
  // All four updates announce, and "coins" carries the balance after the change: 70, 60, 61, 60.
  ASSERT_EQ(game().events.size(), 4u);
  EXPECT_EQ(game().events[0],
            (platform::Json{
                {"name", "OnCoinsChanged"}, {"change", 10}, {"coins", 70}, {"src", "video"}}));
  EXPECT_EQ(game().events[1],
            (platform::Json{{"name", "OnCoinsChanged"}, {"change", -10}, {"coins", 60}}))
      << "no reason: no src";
  EXPECT_EQ(sounds(), (std::vector<std::string>{"res/sounds/correct_coin.mp3",
                                                "res/sounds/correct_coin.mp3"}))
      << "every gain plays, a single coin too; charges play nothing";
}

TEST_F(WalletTest, ZeroVideoCreditAnnouncesSilentlyAndReportsNoCoinsOnceEver) {
  game().settings.set(app::settings::lastPlayedLevel, 9);
  setBalance(4);
  game().wallet.update(0, "video");
  ASSERT_EQ(game().events.size(), 1u);
  EXPECT_EQ(game().events[0]["change"], 0);
  EXPECT_EQ(game().events[0]["src"], "video");
  EXPECT_TRUE(sounds().empty());
  EXPECT_EQ(noCoinsReports(), 1);

  // Two more occasions at a low balance: another zero credit at 4, then a charge from 4 to 3 in a
  // new run. The restart shows that the once-only mark is kept on disk.
  game().wallet.update(0, "video");
  restart();
  game().wallet.update(-1);
  EXPECT_EQ(noCoinsReports(), 1) << "once per installation";
}

TEST_F(WalletTest, NoCoinsComesFromChargesBelowTenNotFromGains) {
  game().settings.set(app::settings::lastPlayedLevel, 9);
  setBalance(5);
  // 5 + 4 = 9 is below ten but reached by a gain, so nothing is reported. Going up to 10 and back
  // to 9 by a charge does report.
  game().wallet.update(4);
  EXPECT_EQ(game().wallet.coins(), 9);
  EXPECT_EQ(noCoinsReports(), 0);
  game().wallet.update(1);
  game().wallet.update(-1);
  EXPECT_EQ(game().wallet.coins(), 9);
  EXPECT_EQ(noCoinsReports(), 1);

  setBalance(30);
  game().wallet.update(-20);
  EXPECT_EQ(noCoinsReports(), 1) << "10 left is not below 10, and the report is once only";
}

TEST_F(WalletTest, SilentUpdateStoresAndStillUnlocks) {
  game().settings.set(app::settings::lastPlayedLevel, 3);
  setBalance(97);
  // Silent drops the event and the sound only; 97 + 3 = 100 still reaches the achievement check.
  game().wallet.update(3, std::nullopt, /*silent=*/true);
  EXPECT_EQ(game().wallet.coins(), 100);
  EXPECT_TRUE(game().events.empty());
  EXPECT_TRUE(sounds().empty());
  EXPECT_EQ(game().aches.unlocked, std::vector<std::string>{"coins100"});
}

TEST_F(WalletTest, CoinAchievementsFollowTheBalanceAfterEachGain) {
  game().settings.set(app::settings::lastPlayedLevel, 3);
  setBalance(99);
  game().wallet.update(-50);
  EXPECT_TRUE(game().aches.unlocked.empty()) << "charges ask nothing";
  // 49 + 951 = 1000 passes both thresholds in one gain, so both are asked for, the smaller first.
  game().wallet.update(951);
  EXPECT_EQ(game().wallet.coins(), 1000);
  EXPECT_EQ(game().aches.unlocked, (std::vector<std::string>{"coins100", "coins1000"}));
  game().wallet.update(1);
  EXPECT_EQ(game().aches.unlocked,
            (std::vector<std::string>{"coins100", "coins1000", "coins100", "coins1000"}))
      << "asked again on every later gain";
  game().wallet.update(0);
  EXPECT_EQ(game().aches.unlocked.size(), 4u);
}

TEST_F(WalletTest, LeaderboardGetsTheBalanceAfterGainsWhileSignedIn) {
  game().settings.set(app::settings::lastPlayedLevel, 3);
  setBalance(20);
  game().wallet.update(5);
  EXPECT_TRUE(game().board.scores.empty()) << "signed out: skipped, not queued";
  game().board.signedIn = true;
  game().wallet.update(-3);
  game().wallet.update(0);
  EXPECT_TRUE(game().board.scores.empty()) << "charges and zero changes submit nothing";
  // 20 + 5 - 3 + 0 + 8 = 30. The score sent is the balance, not the change, and the 25 reached
  // while signed out is not sent later.
  game().wallet.update(8, std::nullopt, /*silent=*/true);
  const std::string board = game().config.getString(app::conf::coinsLBId);
  ASSERT_FALSE(board.empty());
  EXPECT_EQ(game().board.scores, (std::vector<std::pair<std::string, long>>{{board, 30}}));
}

TEST_F(WalletTest, BalanceStopsAtTheStoredRangeInsteadOfWrapping) {
  game().settings.set(app::settings::lastPlayedLevel, 3);
  setBalance(2147483000L);
  // The sum, 2147484000, is 353 above the largest signed 32-bit number, so the balance is held at
  // that number.
  game().wallet.update(1000);
  EXPECT_EQ(game().wallet.coins(), 2147483647L);
  restart();
  EXPECT_EQ(game().wallet.coins(), 2147483647L);
}

TEST_F(WalletTest, CoinAchievementsStartExactlyAtAHundredAndAThousand) {
  struct Case {
    long before, gain;
    std::vector<std::string> unlocked;
  };
  const std::vector<Case> cases = {
      {98, 1, {}},
      {98, 2, {"coins100"}},
      {998, 1, {"coins100"}},
      {998, 2, {"coins100", "coins1000"}},
  };
  game().settings.set(app::settings::lastPlayedLevel, 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before + c.gain);
    // Restarts the run, so each case compares against unlocks of its own gain only.
    setBalance(c.before);
    game().wallet.update(c.gain);
    EXPECT_EQ(game().aches.unlocked, c.unlocked);
  }
}

TEST_F(WalletTest, BalancesWhoseCopiesLieAtTheEndsOfTheStoredRangeReadBack) {
  // A copy is read as stored whenever it is a signed 32-bit number, its ends included.
  game().settings.set(app::settings::lastPlayedLevel, 3);
  for (std::uint32_t m : {coins::maskA, coins::maskB}) {
    for (std::int32_t end :
         {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()}) {
      // Works backwards from the copy: unmasking an end of the range gives the balance whose
      // stored copy under this mask is exactly that end.
      const long balance = coins::unmask(end, m);
      SCOPED_TRACE(balance);
      setBalance(balance);
      EXPECT_EQ(game().wallet.coins(), balance);
    }
  }
}

}  // namespace

namespace {

// The wallet with nothing but its store, the settings and a bus: no engine, no other service.
// It pays, charges, announces and keeps the balance across a new wallet on the same folder.
TEST(WalletAlone, PaysChargesAndAnnouncesWithOnlyItsStoreAndTheBus) {
  const std::filesystem::path dir = velkoro::testing::freshDir("wallet_alone");
  platform::Files files("", (dir / "docs").string(), (dir / "tmp").string());
  app::IoUtils io(files);
  app::Settings settings(io);
  engine::EventBus bus;
  std::vector<long> announced;
  bus.add("OnCoinsChanged",
          [&](const engine::BusEvent& e) { announced.push_back(e.fields["coins"].get<long>()); });
  {
    // No effects are passed, so only the store and the bus are exercised.
    CoinsManager wallet(io, settings, bus);
    EXPECT_EQ(wallet.coins(), coins::startingGrant);
    wallet.update(40, "test");
    wallet.update(-90);
    wallet.update(7, std::nullopt, /*silent=*/true);
    EXPECT_EQ(wallet.coins(), 17);
  }
  // 60 + 40 = 100 and 100 - 90 = 10 are announced; the silent 7 brings the balance to 17 with no
  // event.
  EXPECT_EQ(announced, (std::vector<long>{100, 10}));
  settings.set(app::settings::lastPlayedLevel, 1);
  CoinsManager again(io, settings, bus);
  EXPECT_EQ(again.coins(), 17);
  // Pending background writes must finish before the folder is removed.
  files.flushWrites();
  std::filesystem::remove_all(dir);
}

}  // namespace
