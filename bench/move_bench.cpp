// What a move costs from the drop to the end of the move handler, on a level of 20 blocks: ten
// words of four letters, each cut after its first letter.
//
// The "Drop..." benchmarks play the drop in the running game, as a player's finger does: the
// level screen of a headless game (no drawing) with the game's own services over a scratch
// documents folder, and sounds decoded and mixed on SDL's dummy audio driver. The finger is put
// down on a block and moved to its place untimed; the time is that of its release, the touch's
// whole handler: the block snapped to its cells, the board's report, word finding's decision,
// and for a move that finds a word the join, its sounds and marks, the progress snapshot, the
// word reminders rescheduled, the achievements and the stores, each save handed to the background
// writer. "UntilDurable" times the same release until everything it saved is on the disk (each
// file an atomic replace, its data synced before the rename; the folder itself is not synced).
// "Idle" drops a block where it forms nothing.
//
// The "Rules..." benchmarks time the same drops on the rules alone (the board, word finding and
// the snapshot, with effects that show nothing), for the game's own share of the move.
//
// Each repetition times one drop; what comes before it (opening the level, the other joins, the
// finger's way) is not timed.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/scene_names.h"
#include "desktop_services.h"
#include "engine/core/engine.h"
#include "engine/core/native_headless.h"
#include "engine/platform/wall_clock.h"
#include "engine/sdl/sdl_sound.h"
#include "game/scenes.h"
#include "game/services.h"
#include "game/startup.h"
#include "level/board_table.h"
#include "level/progress.h"
#include "level/quiet_effects.h"
#include "level/scene_level.h"
#include "level/word_finding.h"
#include "puzzle/block_view.h"
#include "puzzle/puzzles.h"

namespace {

using namespace velkoro;
using platform::Json;

// Ten words of four letters, each cut after its first letter: blocks 2k - 1 (the letter, in
// column 8) and 2k (the rest, in columns 1 to 3), twenty in all, a cell or more apart. The
// letter joins its word in column 4; in column 6 it touches nothing.
const char* const kWords[] = {"كتاب", "قلمي", "بابا", "دارة", "نورس",
                              "شمسي", "قمرة", "بحري", "جبال", "وردة"};
constexpr int kLetterCol = 8, kJoinCol = 4, kIdleCol = 6;

std::vector<std::string> characters(const std::string& word) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < word.size(); i += 2) out.push_back(word.substr(i, 2));
  return out;
}

Json levelRecord(int id = 77) {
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
    a["col"] = kLetterCol;
    a["letters"] = first;
    b["row"] = 2 * k + 1;
    b["col"] = 1;
    b["letters"] = rest;
    blocks.push_back(a);
    blocks.push_back(b);
  }
  Json record = Json::object();
  record["id"] = id;
  record["clue"] = "كلمات";
  record["words"] = words;
  record["blocks"] = blocks;
  return record;
}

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

// ---- the drop in the running game ----

// The headless game's backend, drawing nothing, with sound on an SDL audio device: SDL's dummy
// driver unless SDL_AUDIODRIVER names another, so that effects are decoded and mixed as on a
// phone.
class SoundingBackend : public engine::NullBackend {
 public:
  SoundingBackend() : engine::NullBackend(900, 1600) {}
  engine::SoundPlayer& sound() override { return *player_; }

 private:
  std::unique_ptr<engine::sdl::SdlSound> player_ = [] {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return std::make_unique<engine::sdl::SdlSound>();
  }();
};

// The game as the desktop program runs it headless, with the level screen over a catalogue of
// copies of the benchmark's level (one for each round of joins, each played fresh).
class GameRun {
 public:
  static constexpr int kLevels = 40;
  static constexpr int64_t kShowUpMs = 2500;  // the level's blocks have come in
  static constexpr int64_t kSettleMs = 800;   // a join's animations and the view's fit are over

  GameRun() {
    Json list = Json::array();
    for (int i = 0; i < kLevels; ++i) list.push_back(levelRecord(1000 + i));
    catalogue_ = std::make_unique<puzzle::Catalogue>(
        puzzle::sourceListsFromJson(Json{{"words", list}}), puzzle::CatalogueInputs{});
    platform::Files files(VELKORO_RES_DIR, dir_.path + "/docs", dir_.path + "/tmp");
    engine_ =
        std::make_unique<engine::Engine>(std::make_unique<SoundingBackend>(), std::move(files),
                                         engine::EngineOptions{800, 1422, 1, true});
    game::StartupOptions so;
    so.device.model = "Desktop";
    so.device.environment = "simulator";
    so.seed = 1;
    so.firstScene = app::scene::level;
    so.firstSceneParams = {{"level", 1}};
    startup_ = std::make_unique<game::Startup>(
        *engine_, native_, wall_, so, game::productionServices(desktop::platformServices()));
    game::SceneSetup setup;
    setup.catalogue = catalogue_.get();
    // The intro waits for a tap that is not the move's; everything else is the game's own.
    setup.levelHooks = [](level::LevelHooks& hooks) {
      hooks.intro = std::make_shared<level::StraightIntro>();
    };
    game::registerScenes(engine_->scenes(), startup_->context(), setup);
    ok_ = startup_->run();
    engine_->advance(kShowUpMs);
  }
  ~GameRun() {
    engine_->scenes().destroyAll();
    startup_.reset();
    engine_.reset();
  }

  bool ok() const { return ok_; }
  engine::Engine& eng() { return *engine_; }
  level::SceneLevel* scene() { return dynamic_cast<level::SceneLevel*>(eng().scenes().current()); }

  // The next level of the catalogue, fresh, played in place as after a completion, which also
  // clears the level's saved progress (a player's progress file holds the levels left unsolved,
  // not every level played).
  void nextLevel() {
    if (level::SceneLevel* s = scene()) {
      s->forgetProgress();
      s->playInPlace(++level_);
    }
    eng().advance(kShowUpMs);
  }

  // The block holding the given cell, or null.
  puzzle::BlockPtr blockAt(int row, int col) {
    level::SceneLevel* s = scene();
    if (!s) return nullptr;
    for (const auto& b : s->state().blocks)
      for (const auto& p : b->getPositions())
        if (p.r == row && p.c == col) return b;
    return nullptr;
  }

  // A finger takes the block by its cell and moves it so that it lands on (row, col), the way
  // untimed; returns the time of the release alone (until the disk has all it saved, for
  // Until::Durable), or a negative time when the finger found no block.
  double drop(const puzzle::BlockPtr& block, int row, int col, Until until) {
    level::SceneLevel* s = scene();
    auto* view = block ? puzzle::drawingOf(*block) : nullptr;
    if (!s || !view) return -1;
    const double scale = s->qAreaGroup()->xScale;
    const engine::Point from = view->tileAt(puzzle::Pos{1, 1})->localToContent({0, 0});
    // The controller lifts a touched block by 20 units and snaps its corner to the cell it lies
    // in: 30 units into the target cell.
    const engine::Point to{from.x + scale * ((col - block->col) * puzzle::TILE_WIDTH + 30),
                           from.y + scale * ((row - block->row) * puzzle::TILE_WIDTH + 30)};
    engine::Input& in = eng().input();
    in.touch(engine::TouchPhase::Began, 1, from.x, from.y);
    eng().advance(33);
    constexpr int kSteps = 10;
    for (int i = 1; i <= kSteps; ++i) {
      in.touch(engine::TouchPhase::Moved, 1, from.x + (to.x - from.x) * i / kSteps,
               from.y + (to.y - from.y) * i / kSteps);
      eng().advance(33);
    }
    const auto t0 = std::chrono::steady_clock::now();
    in.touch(engine::TouchPhase::Ended, 1, to.x, to.y);
    if (until == Until::Durable) eng().files().flushWrites();
    const auto t1 = std::chrono::steady_clock::now();
    eng().advance(kSettleMs);
    // The next drop starts with the writer idle, as a player's next move would find it.
    eng().files().flushWrites();
    return std::chrono::duration<double>(t1 - t0).count();
  }

  std::size_t blocks() {
    level::SceneLevel* s = scene();
    return s ? s->state().blocks.size() : 0;
  }

 private:
  Folder dir_;
  std::unique_ptr<puzzle::Catalogue> catalogue_;
  std::unique_ptr<engine::Engine> engine_;
  engine::HeadlessNative native_;
  platform::ManualWallClock wall_{1'800'000'000};
  std::unique_ptr<game::Startup> startup_;
  bool ok_ = false;
  int level_ = 1;

 public:
  int next = 0;  // the benchmark's own count of the drops made
};

// One game for all the repetitions of a benchmark (each repetition is one drop), made at its
// first and put away when another benchmark starts or the program ends.
std::unique_ptr<GameRun> gGame;
std::string gGameOwner;

GameRun* sharedGame(benchmark::State& st, const std::string& owner) {
  if (!gGame || gGameOwner != owner) {
    gGame.reset();
    gGame = std::make_unique<GameRun>();
    gGameOwner = owner;
  }
  if (!gGame->ok()) {
    st.SkipWithError("the game did not start");
    return nullptr;
  }
  return gGame.get();
}

// Joining drops, nine a level (the tenth would end it), then the next level.
void gameJoins(benchmark::State& st, Until until) {
  GameRun* shared = sharedGame(st, until == Until::Durable ? "joins until durable" : "joins");
  if (!shared) return;
  GameRun& game = *shared;
  for (auto _ : st) {
    const int word = game.next++ % 9;
    if (word == 0 && game.next > 1) game.nextLevel();
    const int row = 2 * word + 1;
    const std::size_t before = game.blocks();
    const double t = game.drop(game.blockAt(row, kLetterCol), row, kJoinCol, until);
    if (t < 0 || game.blocks() != before - 1) {
      std::fprintf(stderr, "move bench: drop %d did not join its word\n", game.next);
      st.SkipWithError("the drop did not join the word");
      break;
    }
    st.SetIterationTime(t);
  }
}

void BM_DropFindsWordNewMode(benchmark::State& st) {
  gameJoins(st, Until::HandlerEnds);
}

// The same joining move, until everything it saved is on the disk.
void BM_DropFindsWordUntilDurable(benchmark::State& st) {
  gameJoins(st, Until::Durable);
}

// A letter moved back and forth between two places where it touches nothing.
void BM_DropIdle(benchmark::State& st) {
  GameRun* shared = sharedGame(st, "idle drops");
  if (!shared) return;
  GameRun& game = *shared;
  for (auto _ : st) {
    const int row = 2 * (game.next++ % 10) + 1;
    puzzle::BlockPtr letter = game.blockAt(row, kLetterCol);
    const int to = letter ? kIdleCol : kLetterCol;
    if (!letter) letter = game.blockAt(row, kIdleCol);
    const double t = game.drop(letter, row, to, Until::HandlerEnds);
    if (t < 0 || game.blockAt(row, to) != letter || game.blocks() != 20) {
      std::fprintf(stderr, "move bench: drop %d did not land where it forms nothing\n", game.next);
      st.SkipWithError("the drop did not land where it forms nothing");
      break;
    }
    st.SetIterationTime(t);
  }
}

// ---- the same drops on the rules alone ----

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
    const int row = 2 * word + 1, col = formsWord ? kJoinCol : kIdleCol;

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

void BM_RulesDropFindsWordNewMode(benchmark::State& st) {
  runMoves(st, true, true);
}
void BM_RulesDropFindsWordOldMode(benchmark::State& st) {
  runMoves(st, false, true);
}
void BM_RulesDropIdle(benchmark::State& st) {
  runMoves(st, true, false);
}

// The same joining move, until its snapshot is on the disk.
void BM_RulesDropFindsWordUntilDurable(benchmark::State& st) {
  runMoves(st, true, true, true, Until::Durable);
}

// The same joining move with the snapshot encoded but not written: the game's own share.
void BM_RulesDropFindsWordNoDisk(benchmark::State& st) {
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
MOVE_BENCH(BM_DropFindsWordUntilDurable);
MOVE_BENCH(BM_DropIdle);
MOVE_BENCH(BM_RulesDropFindsWordNewMode);
MOVE_BENCH(BM_RulesDropFindsWordOldMode);
MOVE_BENCH(BM_RulesDropFindsWordUntilDurable);
MOVE_BENCH(BM_RulesDropIdle);
MOVE_BENCH(BM_RulesDropFindsWordNoDisk);
MOVE_BENCH(BM_SnapshotWrite);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  gGame.reset();
  benchmark::Shutdown();
  return 0;
}
