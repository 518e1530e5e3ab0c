#pragma once
// What the player bot writes about its run: every level it solved (game time, moves, coins, the
// saved files' state after it), the coins over time, every dialog it met and how it answered,
// the screens it saw, and each place it could not get past, with the screenshot and the input
// script that bring a fresh run to the same place.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace velkoro::desktop {

// One move of a level: the time the game took to handle the finger's release (the whole touch
// handler: the drop, word finding, and for a join its effects and saves), and whether the plan
// had it join blocks.
struct BotMove {
  double handlerMs = 0;
  bool joins = false;
};

// The median, the 90th percentile (nearest rank) and the largest of a set of times; all 0 for
// none.
struct TimeSpread {
  int count = 0;
  double median = 0, p90 = 0, max = 0;
};
TimeSpread spreadOf(std::vector<double> times);

struct BotLevel {
  int level = 0;
  int64_t startMs = 0, gameMs = 0;  // game time from its first frame to the celebration
  int moves = 0, plannedMoves = 0;
  long coins = 0;  // what its celebration paid
  bool skipped = false;
  bool storesValid = true;
  std::vector<std::string> storeFaults;
  long rssKb = 0;                  // the process's resident memory when it was solved
  int displayObjects = 0;          // objects in the display tree then (a tree that grows is a leak)
  std::vector<BotMove> moveTimes;  // each move's handler, in the order made
};

struct BotDialog {
  int64_t atMs = 0;
  std::string scene, title, text, answer;
};

struct BotFault {
  int64_t atMs = 0;
  std::string what;
  std::string screenshot, script;  // file names in the report's folder
};

struct BotCoins {
  long start = -1;           // the balance first seen on screen
  long earnedLevels = 0;     // coins the celebrations paid
  long earnedElsewhere = 0;  // rewards met outside the levels (videos, offers ...)
  long spent = 0;            // prices the bot agreed to pay
  long final = -1;           // the balance last seen on screen
  bool balanced() const {
    return start >= 0 && start + earnedLevels + earnedElsewhere - spent == final;
  }
};

struct BotReport {
  std::string platform;
  int catalogueSize = 0;
  int maxSolvedLevel = 0;  // `maxSolvedLevelKey` as the settings file has it at the end
  bool finished = false;   // every level of the catalogue solved
  int64_t gameMs = 0, wallMs = 0;
  long peakRssKb = 0;
  std::vector<BotLevel> levels;
  std::vector<std::pair<int64_t, long>> coinsOverTime;
  BotCoins coins;
  std::vector<BotDialog> dialogs;
  std::map<std::string, int> screens;  // scene and overlay names, and the named dialogs, met
  std::vector<BotFault> faults;
  std::string replay;  // the command line that plays the same run again

  // The move handler's times over every level of the run: all moves, and the joining ones.
  TimeSpread moveHandler(bool joiningOnly) const;

  nlohmann::json toJson() const;
  // A few lines for a person: levels, coins, dialogs by title, screens, faults.
  std::string summary() const;
};

// The saved files of a documents folder as they should be after a level: each store absent or a
// JSON object (read with the game's bounded reader), no store moved aside as unreadable, and
// `maxSolvedLevelKey` at least `solved`. Returns the faults found; empty when all is well.
std::vector<std::string> checkStores(const std::string& documents, int solved);

}  // namespace velkoro::desktop
