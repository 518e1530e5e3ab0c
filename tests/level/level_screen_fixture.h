#pragma once
// The level screen running in a headless game (tests/game/game_run_fixture.h): start-up with its
// desktop stand-ins and a small catalogue of the test's own. open() again stands for a new run of
// the game on the same documents folder.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/settings.h"
#include "desktop_services.h"
#include "engine/core/engine.h"
#include "engine/core/input_script.h"
#include "game/scenes.h"
#include "game/services.h"
#include "game/startup.h"
#include "level/scene_level.h"
#include "puzzle/block_view.h"
#include "puzzle/puzzles.h"
#include "tests/doubles/achievement_doubles.h"
#include "tests/doubles/frame_doubles.h"
#include "tests/doubles/no_fill_ads.h"
#include "tests/game/game_run_fixture.h"
#include "tests/level/forward_daily.h"

namespace velkoro::level::testing {

using platform::Json;

class EmptyScene : public engine::Scene {};

// A letter block record of one row: letters from the right (reading order), all of one word.
inline Json rowBlock(int row, int col, const std::vector<std::string>& letters, int word) {
  Json cells = Json::array();
  for (auto it = letters.rbegin(); it != letters.rend(); ++it)
    cells.push_back(Json::array({*it, Json::array({word})}));
  return {{"row", row},
          {"col", col},
          {"rows", 1},
          {"cols", static_cast<int>(letters.size())},
          {"letters", Json::array({cells})}};
}

// Two words in four blocks: "سلام" from "سل" (row 2, columns 6-7) and "ام" (row 5, columns
// 1-2); "كتاب" from "كت" (row 7, columns 5-6) and "اب" (row 9, columns 2-3).
inline Json twoWordPuzzle(int id = 101) {
  return {{"id", id},
          {"clue", "تحية وكتب"},
          {"words", {"سلام", "كتاب"}},
          {"blocks",
           {rowBlock(2, 6, {"س", "ل"}, 1), rowBlock(5, 1, {"ا", "م"}, 1),
            rowBlock(7, 5, {"ك", "ت"}, 2), rowBlock(9, 2, {"ا", "ب"}, 2)}}};
}

// Two crossing words in three blocks: "سلام" along row 2 from column 7 to 4 and "ملح" down
// column 4 from row 2 to 4, sharing the "م". "سل" stands on row 2, columns 6-7; the corner of
// "ام" over "ل" on rows 5-6 from column 1; "ح" alone on row 9, column 3.
inline Json crossingPuzzle(int id = 201) {
  auto cell = [](const char* letter, Json words) { return Json::array({letter, words}); };
  Json top = Json::array({cell("م", {1, 2}), cell("ا", {1})});
  Json bottom = Json::array({cell("ل", {2})});
  Json corner = {
      {"row", 5}, {"col", 1}, {"rows", 2}, {"cols", 2}, {"letters", Json::array({top, bottom})}};
  return {{"id", id},
          {"clue", "تقاطع"},
          {"words", {"سلام", "ملح"}},
          {"blocks", {rowBlock(2, 6, {"س", "ل"}, 1), corner, rowBlock(9, 3, {"ح"}, 2)}}};
}

// The shipped picture x01.png, 510 pixels square in 3 x 3 frames, in four pieces.
inline Json picturePuzzle() {
  auto frames = [](std::vector<std::vector<int>> rows) {
    Json out = Json::array();
    for (const auto& r : rows) {
      Json row = Json::array();
      for (int f : r) row.push_back(f ? Json(f) : Json(nullptr));
      out.push_back(row);
    }
    return out;
  };
  auto piece = [](int row, int col, int rows, int cols, Json letters) {
    return Json{{"row", row}, {"col", col}, {"rows", rows}, {"cols", cols}, {"letters", letters}};
  };
  return {{"id", 2001},
          {"clue", "قطة نائمة"},
          {"imgRes", "x01.png"},
          {"imgW", 510},
          {"imgH", 510},
          {"imgRows", 3},
          {"imgCols", 3},
          {"blocks",
           {piece(1, 6, 2, 1, frames({{3}, {6}})), piece(1, 3, 2, 2, frames({{1, 2}, {0, 5}})),
            piece(4, 1, 2, 2, frames({{4, 0}, {7, 8}})), piece(6, 5, 1, 1, frames({{9}}))}}};
}

// The recording intro: dismissed at once, remembering when the level was built.
class QuickIntro : public StraightIntro {
 public:
  void showIntro(LevelScreen& scene, std::function<void()> dismissed) override {
    ++intros;
    builtAt = scene.context().engine->now();
    dismissed();
  }
  int intros = 0;
  int64_t builtAt = -1;
};

class RecordingTimer : public NoTimer {
 public:
  void start(LevelScreen&, double seconds) override { started.push_back(seconds); }
  std::vector<double> started;
};

class RecordingHints : public NoHints {
 public:
  bool applyHint(LevelScreen&, bool paid) override {
    calls.push_back(paid);
    return paid && gives;
  }
  std::vector<bool> calls;  // paid or not, in order
  bool gives = true;
};

class RecordingCompletion : public LevelCompletion {
 public:
  void levelCompleted(LevelScreen&, bool skipped) override { calls.push_back(skipped); }
  std::vector<bool> calls;  // skipped or not, in order
};

class LevelScreenTest : public velkoro::testing::GameRunTest {
 protected:
  LevelScreenTest() : GameRunTest("level") {}

  void SetUp() override {
    GameRunTest::SetUp();
    catalogue = {{"words", Json::array({twoWordPuzzle()})}};
    intro = std::make_shared<QuickIntro>();
    timer = std::make_shared<RecordingTimer>();
  }
  void stop() override {
    // The screens hold the context: they go before start-up does.
    if (engine_ && startup_) {
      if (engine_->scenes().overlay()) engine_->scenes().hideOverlay(engine::Effect::None, 0);
      engine_->scenes().gotoScene("scene_main_menu");
      engine_->advance(100);
    }
    startup_.reset();
    player_.reset();
    GameRunTest::stop();
    catalogue_.reset();
  }

  // A run of the game that opens the level screen with these entry parameters, then plays
  // settleMs of game time.
  void open(Json params, int64_t settleMs = 1500) {
    stop();
    makeEngine();
    game::StartupOptions so = startOptions(SceneLevel::kName, std::move(params));
    so.device.model = model.empty() ? "Desktop" : model;
    so.device.environment = environment;
    game::ServiceTable f = game::productionServices(desktop::platformServices());
    // These tests count the coins from nothing, without the wallet's store and starting grant.
    f.replace(&app::Context::wallet,
              [](app::Context& c) { return std::make_unique<app::MemoryWallet>(c.engine->bus()); });
    f.replace(&app::Context::daily,
              [this](app::Context&) { return std::make_unique<ForwardDaily>(dailyHook); });
    // The achievements the level unlocks are watched through the logging stand-in.
    f.replace(&app::Context::aches,
              [](app::Context&) { return std::make_unique<achievements::LoggedAchievements>(); });
    makeStartup(so, std::move(f));
    // The game's own screens, the level screen with this test's catalogue and hooks (those it
    // leaves null get their plain defaults).
    catalogue_ = std::make_unique<puzzle::Catalogue>(puzzle::sourceListsFromJson(catalogue),
                                                     puzzle::CatalogueInputs{});
    game::SceneSetup setup;
    setup.catalogue = catalogue_.get();
    setup.levelOptions = options;
    setup.levelHooks = [this](LevelHooks& hooks) {
      hooks = LevelHooks{};
      hooks.intro = makeIntro ? makeIntro(ctx()) : intro;
      hooks.timer = timer;
      hooks.hints = makeHints ? makeHints(ctx()) : hints;
      hooks.completion = completion;
    };
    game::registerScenes(engine_->scenes(), ctx(), setup);
    for (const char* name : {"scene_main_menu", "scene_levels"})
      engine_->scenes().registerScene(name, [] { return std::make_unique<EmptyScene>(); });
    if (!script.empty()) {
      engine::ScriptParse parsed = engine::parseInputScript(script);
      ASSERT_TRUE(parsed.ok()) << parsed.errorLine << ": " << parsed.error;
      player_ = std::make_unique<engine::ScriptPlayer>(*engine_, std::move(parsed.actions));
      player_->attach();
    }
    runFor(settleMs);
  }

  SceneLevel& scene() {
    auto* s = dynamic_cast<SceneLevel*>(eng().scenes().current());
    if (!s) throw std::runtime_error("the level screen is not the current scene");
    return *s;
  }
  std::vector<puzzle::BlockPtr>& blocks() { return scene().state().blocks; }
  // The live block holding the given board cell, or null.
  puzzle::BlockPtr blockAt(int row, int col) {
    for (const auto& b : blocks()) {
      for (const auto& p : b->getPositions())
        if (p.r == row && p.c == col) return b;
    }
    return nullptr;
  }

  // The content position of a block's grid cell (1-based).
  engine::Point cellOnScreen(const puzzle::Block& block, puzzle::Pos cell) {
    auto* tile = puzzle::drawingOf(block)->tileAt(cell);
    return tile->localToContent({0, 0});
  }
  // A finger drags the block by its first cell so that its grid's top-left corner lands on
  // (row, col): the controller lifts a touched block by 20 units and snaps the top-left corner
  // to the cell it lies in.
  void dragBlockTo(const puzzle::BlockPtr& block, int row, int col, int fingerId = 1) {
    const double s = scene().qAreaGroup()->xScale;
    const puzzle::Pos first = block->getPlacements().front().pos;
    const puzzle::Pos cell{first.r - block->row + 1, first.c - block->col + 1};
    const engine::Point from = cellOnScreen(*block, cell);
    const double dx = s * ((col - block->col) * puzzle::TILE_WIDTH + 30);
    const double dy = s * ((row - block->row) * puzzle::TILE_WIDTH + 30);
    drag(fingerId, from.x, from.y, from.x + dx, from.y + dy);
  }
  // A point of the board where only the background takes touches and taps.
  engine::Point emptyBoardPoint() {
    const auto& bg = scene().qAreaGroup()->child(0);
    for (double y = 200; y < 1200; y += 20) {
      for (double x = 40; x < 760; x += 20) {
        std::vector<engine::DisplayObject*> hits;
        engine::hitTest(eng().display().stage(), {x, y}, hits);
        for (auto* h : hits) {
          if (!h->hasTouchListeners() && !h->hasTapListeners()) continue;
          if (h == bg.get()) return {x, y};
          break;
        }
      }
    }
    throw std::runtime_error("no empty point on the board");
  }

  bool played(std::string_view sound) const {
    for (const auto& s : soundsPlayed())
      if (s == sound) return true;
    return false;
  }

  Json progressFile() const {
    // What the background writer holds counts as written: the game would read it back so.
    if (engine_) engine_->files().flushWrites();
    std::ifstream in(dir_ / "docs" / "progress", std::ios::binary);
    if (!in) return nullptr;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return platform::parse(text).value_or(nullptr);
  }
  void writeDoc(const std::string& name, const Json& value) {
    if (engine_) engine_->files().flushWrites();
    std::filesystem::create_directories(dir_ / "docs");
    std::ofstream(dir_ / "docs" / name, std::ios::binary) << value.dump();
  }
  achievements::LoggedAchievements& aches() {
    return dynamic_cast<achievements::LoggedAchievements&>(*ctx().aches);
  }

  // What each new run plays: the catalogue's source lists, the hooks and the options.
  Json catalogue;
  std::shared_ptr<QuickIntro> intro;
  // Makes the intro of each visit instead of `intro`, when set.
  std::function<std::shared_ptr<LevelIntro>(app::Context&)> makeIntro;
  // An input script replayed from the run's start, when given.
  std::string script;
  std::shared_ptr<RecordingTimer> timer;
  std::shared_ptr<RecordingHints> hints;  // the default hooks when null
  // Makes the hints of each visit instead of `hints`, when set.
  std::function<std::shared_ptr<LevelHints>(app::Context&)> makeHints;
  std::shared_ptr<RecordingCompletion> completion;  // the default hooks when null
  std::shared_ptr<daily::DailyPuzzle> dailyHook;    // no daily puzzle when null
  SceneLevelOptions options{.debug = false};
  // The device's model name ("Desktop" when empty): "iPhone" imitates iOS.
  std::string model;
  // "device" imitates a phone of the model's platform instead of the simulator.
  std::string environment = "simulator";

  std::unique_ptr<engine::ScriptPlayer> player_;
  std::unique_ptr<puzzle::Catalogue> catalogue_;
};

}  // namespace velkoro::level::testing
