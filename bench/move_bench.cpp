// What a move costs from the drop to the end of the move handler, on a level of 20 blocks: the
// block put on its cells, the board's report, word finding's decision and, for a move that finds
// a word, the join of its two blocks and the progress snapshot encoded and handed to the
// background writer. "UntilDurable" times the same move from the drop until the snapshot is on
// the disk (an atomic file replace, the file and its folder synced, in a scratch folder under the
// system's temporary directory). "Idle" drops a block where it forms nothing. Each iteration
// times one drop on a fresh level; the level's set-up is not timed.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "level/board_table.h"
#include "level/progress.h"
#include "level/quiet_effects.h"
#include "level/word_finding.h"

namespace {

using namespace velkoro;
using platform::Json;

// Ten words of four letters, each cut after its first letter: blocks 2k - 1 (the letter) and
// 2k (the rest), twenty in all, a cell or more apart.
const char* const kWords[] = {"كتاب", "قلمي", "بابا", "دارة", "نورس",
                              "شمسي", "قمرة", "بحري", "جبال", "وردة"};

std::vector<std::string> characters(const std::string& word) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < word.size(); i += 2) out.push_back(word.substr(i, 2));
  return out;
}

Json levelRecord() {
  Json blocks = Json::array();
  Json words = Json::array();
  for (int k = 0; k < 10; ++k) {
    const std::vector<std::string> chars = characters(kWords[k]);
    words.push_back(kWords[k]);
    auto cell = [&](const std::string& letter) {
      Json c = Json::array();
      c.push_back(letter);
      c.push_back(Json::array({k + 1}));
      return c;
    };
    Json first = Json::array();
    first.push_back(Json::array());
    first[0].push_back(cell(chars[0]));
    // The rest of the word, read right to left: its last letter in column 1.
    Json rest = Json::array();
    rest.push_back(Json::array());
    for (std::size_t i = chars.size(); i-- > 1;) rest[0].push_back(cell(chars[i]));
    Json a = Json::object(), b = Json::object();
    a["row"] = 2 * k + 1;
    a["col"] = 12;
    a["letters"] = first;
    b["row"] = 2 * k + 1;
    b["col"] = 1;
    b["letters"] = rest;
    blocks.push_back(a);
    blocks.push_back(b);
  }
  Json record = Json::object();
  record["id"] = 77;
  record["clue"] = "كلمات";
  record["words"] = words;
  record["blocks"] = blocks;
  return record;
}

class SavingEffects : public level::QuietEffects {
 public:
  // toDisk false: the snapshot is made and encoded as the store would, but not written.
  SavingEffects(level::Progress& progress, const level::LevelState& state, bool toDisk)
      : progress_(progress), state_(state), toDisk_(toDisk) {}
  void saveProgress() override {
    if (toDisk_) {
      progress_.saveStatus(state_);
    } else {
      std::string text =
          level::progressRecord(state_.puzzleId, state_.words(), state_.blocks).dump();
      benchmark::DoNotOptimize(text);
    }
  }

 private:
  level::Progress& progress_;
  const level::LevelState& state_;
  bool toDisk_;
};

struct Folder {
  Folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velkoro-move-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    path = pattern;
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string path;
};

enum class Until { HandlerEnds, Durable };

void runMoves(benchmark::State& st, bool newMode, bool formsWord, bool toDisk = true,
              Until until = Until::HandlerEnds) {
  Folder dir;
  platform::Files files(dir.path + "/res", dir.path + "/docs", dir.path + "/tmp");
  app::IoUtils io(files);
  level::Progress progress(io);
  const Json record = levelRecord();
  int k = 0;
  for (auto _ : st) {
    level::LevelState state;
    level::loadPuzzle(state, record);
    state.levelIndex = 30;
    state.progressKey = "30";
    state.newGameMode = newMode;
    level::BoardTable table(state);
    SavingEffects effects(progress, state, toDisk);
    level::WordFinding finder(state, table, effects);
    finder.startLevel();
    const int word = k++ % 10;
    level::Block& moved = *state.blocks[static_cast<std::size_t>(2 * word)];
    // Next to the rest of its word, or two cells further off where it touches nothing.
    const int row = 2 * word + 1, col = formsWord ? 4 : 6;

    const auto t0 = std::chrono::steady_clock::now();
    const bool dropped = table.drop(finder, moved, row, col);
    if (until == Until::Durable) files.flushWrites();
    const auto t1 = std::chrono::steady_clock::now();
    st.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    // The next drop starts with the writer idle, as a player's next move would find it.
    files.flushWrites();
    if (!dropped || state.blocks.size() != (formsWord ? 19u : 20u)) {
      st.SkipWithError("the drop did not do what the level expects");
      break;
    }
  }
}

void BM_DropFindsWordNewMode(benchmark::State& st) {
  runMoves(st, true, true);
}
void BM_DropFindsWordOldMode(benchmark::State& st) {
  runMoves(st, false, true);
}
void BM_DropIdle(benchmark::State& st) {
  runMoves(st, true, false);
}

// The same joining move, until its snapshot is on the disk.
void BM_DropFindsWordUntilDurable(benchmark::State& st) {
  runMoves(st, true, true, true, Until::Durable);
}

// The same joining move with the snapshot encoded but not written: the game's own share.
void BM_DropFindsWordNoDisk(benchmark::State& st) {
  runMoves(st, true, true, false);
}

// The snapshot save alone until it is on the disk, for the share of the disk: 19 blocks.
void BM_SnapshotWrite(benchmark::State& st) {
  Folder dir;
  platform::Files files(dir.path + "/res", dir.path + "/docs", dir.path + "/tmp");
  app::IoUtils io(files);
  level::Progress progress(io);
  level::LevelState state;
  level::loadPuzzle(state, levelRecord());
  state.progressKey = "30";
  state.blocks.pop_back();
  for (auto _ : st) {
    const auto t0 = std::chrono::steady_clock::now();
    progress.saveStatus(state);
    files.flushWrites();
    const auto t1 = std::chrono::steady_clock::now();
    st.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
}

}  // namespace

// One drop a repetition, so that the median is the median drop.
#define MOVE_BENCH(fn)                \
  BENCHMARK(fn)                       \
      ->UseManualTime()               \
      ->Unit(benchmark::kMicrosecond) \
      ->Iterations(1)                 \
      ->Repetitions(300)              \
      ->ReportAggregatesOnly(true)
MOVE_BENCH(BM_DropFindsWordNewMode);
MOVE_BENCH(BM_DropFindsWordOldMode);
MOVE_BENCH(BM_DropFindsWordUntilDurable);
MOVE_BENCH(BM_DropIdle);
MOVE_BENCH(BM_DropFindsWordNoDisk);
MOVE_BENCH(BM_SnapshotWrite);

BENCHMARK_MAIN();
