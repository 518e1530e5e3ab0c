/*
 * Wires a level state, a board table and the word finder to an effects recorder, so that tests can
 * drop blocks by id and compare what followed. The builders turn short C++ lists into the JSON
 * that loadPuzzle reads, and start() sets up the parts around the one LevelState the fixture
 * holds. A drop goes from the table to the finder, whose effects land in a text log, where their
 * order counts, or in typed lists. Saving and player records pass on to the real stores through
 * pointers that start() sets, so start() must come before any drop.
 */
#pragma once
// Plays a puzzle record without a screen: its blocks on a board, word finding deciding each drop,
// and a recording of every effect the screen would show. Settings, achievements and saved
// progress are real stores in a scratch documents folder; restart() starts a new run on it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "achievements/achievements.h"
#include "app/settings.h"
#include "app/sounds.h"
#include "economy/hint_store.h"
#include "level/board_table.h"
#include "level/player_records.h"
#include "level/progress.h"
#include "level/word_finding.h"
#include "tests/achievements/service_fakes.h"
#include "tests/app/frame_fixture.h"

namespace velkoro::level::testing {

using platform::Json;
using puzzle::Pos;

// A block's letters written row by row, each cell as its letter and word indices ("ل1", "ت1,2"),
// "" for an empty cell. Built element by element: a braced list of pairs would become an object.
inline Json grid(const std::vector<std::vector<std::string>>& rows) {
  Json out = Json::array();
  for (const auto& r : rows) {
    Json row = Json::array();
    for (const std::string& text : r) {
      // The digits are ASCII and no byte of a multi-byte UTF-8 letter can equal one, so a byte
      // search finds where the letter ends. A text without digits becomes an empty cell, even if
      // it has a letter.
      const std::size_t digits = text.find_first_of("0123456789");
      if (text.empty() || digits == std::string::npos) {
        row.push_back(nullptr);
        continue;
      }
      Json indices = Json::array();
      std::size_t at = digits;
      // For "ت1,2" the letter takes two bytes, so the first pass reads "1" at byte 2 and the
      // second reads "2" at byte 4. Then the position passes the end and the loop stops. An empty
      // piece between two commas would make std::stoi throw.
      while (at < text.size()) {
        std::size_t end = text.find(',', at);
        if (end == std::string::npos) end = text.size();
        indices.push_back(std::stoi(text.substr(at, end - at)));
        at = end + 1;
      }
      Json cell = Json::array();
      cell.push_back(text.substr(0, digits));
      cell.push_back(std::move(indices));
      row.push_back(std::move(cell));
    }
    out.push_back(std::move(row));
  }
  return out;
}

// A picture block's frames, 0 for an empty cell.
inline Json frames(const std::vector<std::vector<int>>& rows) {
  Json out = Json::array();
  for (const auto& r : rows) {
    Json row = Json::array();
    // Frame numbers start at 1; zero and anything below it become null.
    for (int f : r) row.push_back(f > 0 ? Json(f) : Json(nullptr));
    out.push_back(std::move(row));
  }
  return out;
}

// The record carries no row or column count; the block's size shows only in its letters.
inline Json blockRecord(int row, int col, Json letters) {
  Json b = Json::object();
  b["row"] = row;
  b["col"] = col;
  b["letters"] = std::move(letters);
  return b;
}

// The words and blocks are written as arrays even when the lists are empty, so both keys are
// present in the record. The id is taken as Json and may be a number or a string.
inline Json puzzleRecord(Json id, const std::string& clue, const std::vector<std::string>& words,
                         const std::vector<Json>& blocks) {
  Json p = Json::object();
  p["id"] = std::move(id);
  p["clue"] = clue;
  p["words"] = Json::array();
  for (const std::string& w : words) p["words"].push_back(w);
  p["blocks"] = Json::array();
  for (const Json& b : blocks) p["blocks"].push_back(b);
  return p;
}

// Keeps the block's id instead of a reference, so a mark can still be compared after its block is
// gone. The defaulted comparison lets tests compare whole lists.
struct RecordedMark {
  int block = 0;
  std::vector<Pos> positions;
  bool colour = false;
  bool operator==(const RecordedMark&) const = default;
};

struct RecordedTile {
  int block = 0, row = 0, col = 0;
  std::int64_t delay = 0;
  std::string colour;
  bool operator==(const RecordedTile&) const = default;
};

// Tile marks, word marks and popups go to typed lists only, so the log does not show when they
// came relative to other effects. The record and hint methods dereference the settings pointer,
// and the achievement pointer where PlayerRecords is used, so both must be set first.
class RecordingEffects : public LevelEffects {
 public:
  void playSound(std::string_view path) override {
    // Kept twice: the plain list answers which sounds were played, the log where they fell among
    // the other effects.
    sounds.emplace_back(path);
    log.push_back("sound " + std::string(path));
  }
  void markTile(Block& b, int row, int col, std::int64_t delay, std::string_view colour) override {
    tiles.push_back({b.id, row, col, delay, std::string(colour)});
  }
  void markCorrect(Block& b, const std::vector<Pos>& positions, bool colourIt) override {
    correct.push_back({b.id, positions, colourIt});
  }
  void markFoundWord(Block& b, const std::vector<Pos>& positions) override {
    coloured.push_back({b.id, positions, true});
  }
  void enlightShadow(Block& b) override { log.push_back("shadow " + std::to_string(b.id)); }
  void drawEdge(Block& b, int stage, int rows, int cols) override {
    // Block 3 at stage 1 with 2 rows and 4 columns is logged as "edge 3 1 2x4".
    log.push_back("edge " + std::to_string(b.id) + " " + std::to_string(stage) + " " +
                  std::to_string(rows) + "x" + std::to_string(cols));
  }
  void showPopup(const PopupRequest& p) override { popups.push_back(p); }
  void hideBubble() override { ++bubblesHidden; }
  bool skipButtonVisible() override { return skipVisible; }
  void showSkipBubble(std::int64_t delay) override {
    log.push_back("skip bubble " + std::to_string(delay));
  }
  void showHintBubble(std::int64_t delay) override {
    log.push_back("hint bubble " + std::to_string(delay));
  }
  void removeHintHeader() override { log.push_back("remove hint header"); }
  void saveProgress() override {
    log.push_back("save");
    // Writes the state as it stands at this call, after the log line. Without both pointers the
    // save is only logged.
    if (progress && state) progress->saveStatus(*state);
  }
  void fitView() override { log.push_back("fit"); }
  void revealClue(const std::string& clue) override { log.push_back("clue " + clue); }
  void startCompletion(std::int64_t delay) override {
    log.push_back("completion " + std::to_string(delay));
  }
  void moveMade() override { ++moves; }
  void report(const std::string& c, const std::string& a, const std::string& l) override {
    log.push_back("report " + c + " " + a + " " + l);
  }
  void dailyPuzzlePlayed() override { log.push_back("daily played"); }
  void scheduleWordReminder(const std::string& word) override { log.push_back("reminder " + word); }
  // The player's records are the real ones, in the test's settings.
  bool hintSavedFor(const Json& puzzleId) override {
    return hintStore().savedFor(puzzleId).has_value();
  }
  Json savedHintWord() override {
    // The puzzle is the one named by the hintLevel setting. With no hint saved for it the answer
    // is a null Json.
    auto saved = hintStore().savedFor(settings->get(app::settings::hintLevel));
    return saved ? saved->word : Json();
  }
  void clearSavedHint() override { hintStore().clear(); }
  std::int64_t almostFoundPopupsShown() override { return records().almostFoundPopupsShown(); }
  void setAlmostFoundPopupsShown(std::int64_t n) override {
    records().setAlmostFoundPopupsShown(n);
  }
  std::int64_t maxSolvedLevel() override { return records().maxSolvedLevel(); }
  void unlockAchievement(const std::string& key) override { records().unlockAchievement(key); }
  // Made anew for each call, so the recorder holds no copy of the records beside the stores.
  PlayerRecords records() { return PlayerRecords(*settings, *aches); }
  economy::SettingsHintStore hintStore() { return economy::SettingsHintStore(*settings); }

  // Compares whole lines: "edge 3" does not find "edge 3 1 2x4".
  bool has(const std::string& line) const {
    return std::find(log.begin(), log.end(), line) != log.end();
  }
  int count(const std::string& line) const {
    return static_cast<int>(std::count(log.begin(), log.end(), line));
  }
  // Empties the recordings and counters but keeps skipVisible and the store pointers, so a test
  // can call it between two drops.
  void clear() {
    log.clear();
    sounds.clear();
    tiles.clear();
    correct.clear();
    coloured.clear();
    popups.clear();
    bubblesHidden = 0;
    moves = 0;
  }

  std::vector<std::string> log;
  std::vector<std::string> sounds;
  std::vector<RecordedTile> tiles;
  std::vector<RecordedMark> correct, coloured;
  std::vector<PopupRequest> popups;
  int bubblesHidden = 0;
  int moves = 0;
  bool skipVisible = false;
  // These four are borrowed. PlayTest owns the objects, and start() points here again whenever it
  // replaces them.
  Progress* progress = nullptr;
  const LevelState* state = nullptr;
  app::Settings* settings = nullptr;
  achievements::Achievements* aches = nullptr;
};

using achievements::testing::RecordingAches;

struct PlayOptions {
  bool newGameMode = true;
  int levelIndex = 20;
  bool isDaily = false;
  bool isAndroid = false;
  bool colorFoundWords = true;
};

// The finder is declared last and so destroyed first, while the state, table and effects it was
// built on still exist.
class PlayTest : public app::testing::DocsTest {
 protected:
  // Starts the puzzle as the level screen does once its blocks are made.
  void start(const Json& puzzle, PlayOptions options = {}) {
    // restart() passes puzzle_ itself, so this can be a self-assignment; the value stays the same
    // and the parameter remains readable below.
    puzzle_ = puzzle;
    options_ = options;
    settings_ = std::make_unique<app::Settings>(io_);
    progress_ = std::make_unique<Progress>(io_);
    state_ = LevelState{};
    loadPuzzle(state_, puzzle);
    state_.newGameMode = options.newGameMode;
    // A daily puzzle has level index 0 in the state whatever the options say, while progressKey
    // still receives the given index together with the daily flag.
    state_.levelIndex = options.isDaily ? 0 : options.levelIndex;
    state_.isDaily = options.isDaily;
    state_.isAndroid = options.isAndroid;
    state_.colorFoundWords = options.colorFoundWords;
    state_.progressKey = progressKey(options.isDaily, options.levelIndex);
    table_ = std::make_unique<BoardTable>(state_);
    // Cleared before startLevel, so the log begins with what the start itself causes. A test that
    // wants only a drop's effects clears it again first.
    fx_.clear();
    fx_.skipVisible = false;
    fx_.progress = progress_.get();
    fx_.state = &state_;
    fx_.settings = settings_.get();
    fx_.aches = &aches_;
    finder_ = std::make_unique<WordFinding>(state_, *table_, fx_);
    finder_->startLevel();
  }
  // A new run of the game on the same documents folder, the same puzzle from its start.
  void restart() { start(puzzle_, options_); }

  // An unknown id fails the test without stopping it, and the first block stands in to give a
  // valid reference. That needs at least one block in the state.
  Block& block(int id) {
    for (const BlockPtr& b : state_.blocks) {
      if (b->id == id) return *b;
    }
    ADD_FAILURE() << "no block " << id;
    return *state_.blocks.front();
  }
  bool drop(int id, int row, int col) { return table_->drop(*finder_, block(id), row, col); }
  // Sorted, so that expectations do not depend on the order of the blocks in the state.
  std::vector<int> ids() const {
    std::vector<int> out;
    for (const BlockPtr& b : state_.blocks) out.push_back(b->id);
    std::sort(out.begin(), out.end());
    return out;
  }
  // Keeps the order stored for the word, unlike ids(). A word without an entry makes at() throw.
  std::vector<int> orderIds(const std::string& word) const {
    std::vector<int> out;
    for (const BlockPtr& b : state_.words2Blocks.at(word)) out.push_back(b->id);
    return out;
  }
  // Builds the same line that playSound logs, for use with has() and count().
  static std::string sound(std::string_view path) { return "sound " + std::string(path); }

  Json puzzle_;
  PlayOptions options_;
  std::unique_ptr<app::Settings> settings_;
  std::unique_ptr<Progress> progress_;
  // Not replaced by start(), so what it recorded before a restart() is still there afterwards.
  RecordingAches aches_;
  LevelState state_;
  std::unique_ptr<BoardTable> table_;
  RecordingEffects fx_;
  std::unique_ptr<WordFinding> finder_;
};

}  // namespace velkoro::level::testing
