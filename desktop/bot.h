#pragma once
// A player bot: it plays the running game from the main menu through the path a finger takes
// (touches fed to the engine's input, one frame at a time) and reads what it does from the
// display tree alone: the scene in front, the dialog over it, buttons by their names and places,
// the blocks' places on the board. On a level it plays the solver's plan as drags; it answers
// each dialog as a player who wants to go on would; it buys a locked pack when it has the coins
// and earns coins where the game offers them otherwise. It never calls the game's rules or
// stores: it reads the catalogue's record of the level on screen (to make its plan, as a player
// reads the clue) and, after each level, the saved files as they lie in the documents folder.
//
// Every touch it makes is kept as an input script, so that any place where it gets stuck can be
// reached again by a headless run with --input, and becomes a test.
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "desktop/bot_earning.h"
#include "desktop/bot_report.h"
#include "economy/pack_lock.h"
#include "engine/core/engine.h"
#include "engine/core/input_script.h"
#include "level/level_catalogue.h"
#include "play/game_level.h"
#include "play/solver.h"

namespace velkoro::desktop {

struct BotOptions {
  std::string platform = "simulator";
  std::string documents;  // the documents folder (its stores are checked after each level)
  std::string reportDir;  // where the report, screenshots and scripts go
  std::string replay;     // the command line that makes the same run
  // Game time without anything moving on (a level solved, a screen or dialog passed, a move
  // made) before the bot calls itself stuck.
  int64_t stuckMs = 45000;
  // Levels to solve in this run before leaving the game (0: no limit), so that a long game can be
  // played as a player plays it, in sittings, each a new start of the program.
  int levelsPerRun = 0;
  // What decides whether a pack is held back, as the game keeps it now (economy/pack_lock.h);
  // unset, no level is checked.
  std::function<economy::PackLockFacts()> packLockFacts;
};

class Bot {
 public:
  Bot(engine::Engine& engine, level::LevelCatalogue& catalogue, BotOptions options);
  ~Bot();
  // Takes the engine's before-frame hook: the bot is the run's only finger.
  void attach();
  // Writes the report (it is also written after each level and each fault).
  void finish();
  const BotReport& report() const { return report_; }

 private:
  struct LevelPlay;
  void frame();
  void decide();
  void see(const std::string& screen);
  void progressed();
  void checkStuck();

  // Screens.
  void onMainMenu(engine::Group& view);
  void onPacks(engine::Group& view);
  void onLevels(engine::Group& view);
  void onLevel(engine::Group& view);
  bool onPopup(engine::Group& view);
  void onHintShop(engine::Group& view);
  void onOfferWall(engine::Group& view);
  bool onStageDialogs();
  bool scrollTowards(engine::Group& view, bool down);

  // Level play.
  void playLevel(engine::Group& view, engine::DisplayObject& blocks);
  void celebrate(engine::Group& view);
  void beginSkip(const std::string& why);
  void levelDone(bool skipped);

  // The finger.
  void tap(engine::Point p);
  void tapObject(const engine::DisplayObject& o) { tap(centreOf(o)); }
  // A finger drag; a move of a level's block is timed at its release (see BotMove).
  void drag(engine::Point from, engine::Point to, int64_t ms);
  void moveBlock(engine::Point from, engine::Point to, int64_t ms, bool joins);
  void key(const std::string& name);
  void wait(int64_t ms);
  void play(const engine::ScriptAction& a);
  static engine::Point centreOf(const engine::DisplayObject& o);

  void noteDialog(const std::string& title, const std::string& text, const std::string& answer);
  void fault(const std::string& what);
  long coinsOnScreen() const;
  void watchCoins();
  void writeReport();

  engine::Engine& eng_;
  level::LevelCatalogue& catalogue_;
  BotOptions opts_;
  BotReport report_;
  std::chrono::steady_clock::time_point wallStart_;

  std::deque<engine::ScriptAction> queue_;
  std::string script_;  // every action played, as script lines
  int64_t wakeAt_ = 0;
  int64_t lastProgress_ = 0;
  int stuckInARow_ = 0;
  std::string lastScreen_;
  // The release of the block being moved: its time on the queue and whether the move joins.
  int64_t moveEndsAt_ = -1;
  bool moveJoins_ = false;

  // The dialog in front and when it was first seen (dialogs are answered once settled).
  const void* dialogSeen_ = nullptr;
  int64_t dialogSince_ = 0;
  bool starChosen_ = false;
  bool wantSkip_ = false;
  long needCoins_ = 0;  // coins wanted for a locked pack
  int packTapped_ = 0;  // the pack row tapped last on the packs screen
  LockedPackEarning earning_;
  long coinsBefore_ = -1;  // the balance as last seen
  bool inLevelOrSpending_ = false;
  // The screen the last celebration or purchase was met on: once another screen is shown, coins
  // that change come from elsewhere again.
  std::string spendingScene_;
  void spendingNow();
  std::set<int> solved_;
  bool doneAll_ = false;
  bool leaveAfterTap_ = false;  // this run's levels are solved: leave after the celebration
  int64_t quitAt_ = -1;
  int64_t doneAt_ = 0;

  // The highest level seen started in this run or before it: a pack the game held back may be
  // entered only through its offer, which the bot then takes (bought or earned).
  long highestStarted_ = -1;

  std::unique_ptr<LevelPlay> level_;
  long introLevel_ = 0;  // the number the last intro showed
};

// One level as the bot plays it: the plan made from the level's record, a copy of the level
// played by the same rules to know where each block should be after each drag, and what the
// screen showed last (to wait until it stands still).
struct Bot::LevelPlay {
  int level = 0;
  std::weak_ptr<engine::DisplayObject> blocks;  // the screen's blocks group of this level
  std::optional<tool::GameLevel> sim;
  tool::Playthrough plan;
  size_t next = 0;
  int64_t startMs = 0;
  int moves = 0;
  std::vector<BotMove> moveTimes;
  int corrections = 0;
  int unsettled = 0;
  bool failed = false;     // the plan could not be followed: the level is skipped
  bool restarted = false;  // a level left half-solved by an earlier run, begun again
  bool recorded = false;   // its celebration was seen
  std::set<const engine::DisplayObject*> coins;  // the coins its celebration flew in
  std::string lastLook;
};

}  // namespace velkoro::desktop
