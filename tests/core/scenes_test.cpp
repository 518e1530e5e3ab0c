/*
 * Checks the order and timing of scene changes by letting scenes write each of their lifecycle
 * calls, and each touch they receive, into one shared log that the tests compare whole. A change
 * of scene is queued and carried out by the next frame, while overlays are created and destroyed
 * within the call itself unless an effect has to play out first. Tests therefore step frames after
 * gotoScene, and clear the log once their setup is done so that only the calls under test remain
 * in it.
 */
#include <gtest/gtest.h>
#include <algorithm>

#include <string>
#include <vector>

#include "engine_fixture.h"

using namespace velkoro::engine;
using velkoro::testing::EngineTest;

namespace {

// Kept outside the scenes because the manager creates and destroys them, and their last entry must
// still be readable afterwards.
std::vector<std::string> gLog;

// One class serves several registered names; each entry starts with sceneName(), which tells them
// apart in the log.
class Recording : public Scene {
 public:
  // The level shows that parameters arrive; without one the entry ends in "-", as in "popup create
  // -".
  void create(const nlohmann::json& p) override {
    gLog.push_back(sceneName() + " create " + p.value("level", std::string("-")));
    // A full-screen touchable background, so tests can see whether touches reach the scene.
    auto bg = engine().display().newRect(&view(), 400, 711, 800, 1422);
    // Returning true takes the touch, so an overlay of this class keeps it from the scene below.
    // Only the start is logged, which gives one entry per tap.
    bg->addTouchListener([this](TouchEvent& e) {
      if (e.phase == TouchPhase::Began) gLog.push_back(sceneName() + " touched");
      return true;
    });
  }
  void show(Phase ph, const nlohmann::json&) override {
    gLog.push_back(sceneName() + (ph == Phase::Will ? " show will" : " show did"));
  }
  void hide(Phase ph) override {
    gLog.push_back(sceneName() + (ph == Phase::Will ? " hide will" : " hide did"));
  }
  void destroy() override { gLog.push_back(sceneName() + " destroy"); }
};

class ScenesTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The log outlives each test, so entries left by an earlier one are removed here.
    gLog.clear();
    for (const char* n : {"scene_main_menu", "scene_packs", "popup"})
      scenes().registerScene(n, [] { return std::make_unique<Recording>(); });
  }
  SceneManager& scenes() { return eng().scenes(); }
  using Log = std::vector<std::string>;
};

TEST_F(ScenesTest, GoingToASceneWithoutEffect) {
  ASSERT_TRUE(scenes().gotoScene("scene_main_menu", {.params = {{"level", "3"}}}));
  EXPECT_TRUE(gLog.empty());  // carried out between frame steps, not inside the call
  // With no effect, a single frame creates the scene and runs both phases of show.
  eng().frame();
  EXPECT_EQ(gLog, (Log{"scene_main_menu create 3", "scene_main_menu show will",
                       "scene_main_menu show did"}));
  EXPECT_EQ(scenes().currentName(), "scene_main_menu");
}

TEST_F(ScenesTest, SlideTransitionOrderAndTiming) {
  scenes().gotoScene("scene_main_menu");
  eng().frame();
  gLog.clear();
  scenes().gotoScene("scene_packs", {.effect = Effect::SlideLeft, .time = 300});
  eng().frame();
  // The new scene is created before the old one hears that it will hide. The "did" calls wait
  // until the 300 ms slide is over.
  EXPECT_EQ(gLog,
            (Log{"scene_packs create -", "scene_main_menu hide will", "scene_packs show will"}));
  EXPECT_TRUE(scenes().inTransition());
  Scene* packs = scenes().find("scene_packs");
  EXPECT_GT(packs->view().x, 0);  // sliding in from the right
  // Touches are dropped while the scenes move.
  eng().input().touch(TouchPhase::Began, 1, 400, 700);
  eng().input().touch(TouchPhase::Ended, 1, 400, 700);
  eng().advance(300);
  // No "touched" entry may appear among these, which is the proof that the tap during the slide
  // was dropped.
  EXPECT_EQ(gLog, (Log{"scene_packs create -", "scene_main_menu hide will", "scene_packs show will",
                       "scene_main_menu hide did", "scene_packs show did"}));
  EXPECT_EQ(packs->view().x, 0);
  // The scene that was left is hidden but not destroyed, so it can still be found by name.
  EXPECT_FALSE(scenes().find("scene_main_menu")->view().isVisible);
  // Going back reuses the hidden scene without creating it again.
  gLog.clear();
  scenes().gotoScene("scene_main_menu", {.effect = Effect::Fade, .time = 200});
  eng().advance(250);
  EXPECT_EQ(gLog, (Log{"scene_packs hide will", "scene_main_menu show will", "scene_packs hide did",
                       "scene_main_menu show did"}));
  gLog.clear();
  // Destroys the hidden scene within the call, with no frame needed, and leaves the current one
  // alone.
  scenes().removeHidden();
  EXPECT_EQ(gLog, (Log{"scene_packs destroy"}));
  EXPECT_EQ(scenes().find("scene_packs"), nullptr);
}

TEST_F(ScenesTest, UnknownSceneChangesNothing) {
  scenes().gotoScene("scene_main_menu");
  eng().frame();
  gLog.clear();
  testing::internal::CaptureStderr();
  EXPECT_FALSE(scenes().gotoScene("scene_nowhere"));
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("scene_nowhere"), std::string::npos);
  // A frame is run because scene changes are carried out there; a request wrongly queued would
  // show up only now.
  eng().frame();
  EXPECT_TRUE(gLog.empty());
  EXPECT_EQ(scenes().currentName(), "scene_main_menu");
}

TEST_F(ScenesTest, ModalOverlayBlocksTouchesBelowAndClosesWithAFade) {
  scenes().gotoScene("scene_main_menu");
  eng().frame();
  gLog.clear();
  // An overlay with nothing to touch where the finger lands.
  scenes().registerScene("empty", [] { return std::make_unique<Scene>(); });
  // The overlay counts as open as soon as the call returns, so the touch below is blocked before
  // any frame has run.
  ASSERT_TRUE(scenes().showOverlay("empty", {.isModal = true, .time = 200}));
  EXPECT_EQ(scenes().overlayName(), "empty");
  eng().input().touch(TouchPhase::Began, 1, 400, 700);
  eng().input().touch(TouchPhase::Ended, 1, 400, 700);
  EXPECT_TRUE(gLog.empty());
  scenes().hideOverlay(Effect::Fade, 200);
  // The fade takes 200 ms: after 100 the overlay is still there, after 250 it is gone.
  eng().advance(100);
  EXPECT_EQ(scenes().overlayName(), "empty");  // still fading out
  eng().advance(150);
  EXPECT_EQ(scenes().overlayName(), "");
  // The same point as before now reaches the scene, so it was the modal overlay that held the
  // earlier touch back.
  eng().input().touch(TouchPhase::Began, 1, 400, 700);
  EXPECT_EQ(gLog, (Log{"scene_main_menu touched"}));
}

TEST_F(ScenesTest, OverlayEventsAndReplacingAnOverlay) {
  scenes().gotoScene("scene_main_menu");
  eng().frame();
  gLog.clear();
  scenes().showOverlay("popup", {.time = 200});
  EXPECT_EQ(gLog, (Log{"popup create -", "popup show will"}));
  eng().advance(250);
  EXPECT_EQ(gLog.back(), "popup show did");
  // The overlay's own background takes the touch.
  eng().input().touch(TouchPhase::Began, 1, 400, 700);
  EXPECT_EQ(gLog.back(), "popup touched");
  eng().input().touch(TouchPhase::Ended, 1, 400, 700);
  gLog.clear();
  // Copied as a number because the first overlay is destroyed below. Serials rise with each scene
  // created, so a new scene can be told from an old one even at the same address.
  const std::uint64_t first = scenes().overlay()->serial();
  EXPECT_GT(first, scenes().current()->serial());
  // A second overlay replaces the first at once: a new scene, wherever it was allocated.
  scenes().showOverlay("popup", {.effect = Effect::None});
  // The old overlay goes through its whole ending before the new one is created, all within the
  // call, since there is no effect to wait for.
  EXPECT_EQ(gLog, (Log{"popup hide will", "popup hide did", "popup destroy", "popup create -",
                       "popup show will", "popup show did"}));
  EXPECT_EQ(scenes().overlay()->serial(), first + 1);
  gLog.clear();
  scenes().hideOverlay(Effect::None, 0);
  EXPECT_EQ(gLog, (Log{"popup hide will", "popup hide did", "popup destroy"}));
}

TEST_F(ScenesTest, DestroyAllTakesTheCurrentSceneAndTheOverlayToo) {
  scenes().gotoScene("scene_main_menu");
  eng().frame();
  scenes().gotoScene("scene_packs");
  eng().frame();
  scenes().showOverlay("popup");
  eng().advance(400);
  gLog.clear();
  scenes().destroyAll();
  // Sorted because only the set of destroyed scenes matters here, not their order. The main menu
  // is among them although it was merely hidden.
  std::sort(gLog.begin(), gLog.end());
  EXPECT_EQ(gLog, (Log{"popup destroy", "scene_main_menu destroy", "scene_packs destroy"}));
  EXPECT_EQ(scenes().current(), nullptr);
  EXPECT_EQ(scenes().overlay(), nullptr);
  eng().advance(100);  // frames go on without a scene
}

TEST_F(ScenesTest, NavigationFieldsAreShared) {
  scenes().setReturnTo("scene_main_menu");
  EXPECT_EQ(scenes().returnTo(), "scene_main_menu");
  int calls = 0;
  // The handler accepts the first press and declines the second, and press passes that answer on:
  // true, then false, with the handler still registered. Layers are separate, so the overlay layer
  // stays empty.
  BackKeys::Token screen =
      scenes().backKeys().push(BackLayer::Screen, [&] { return ++calls == 1; });
  EXPECT_TRUE(scenes().backKeys().press(BackLayer::Screen));
  EXPECT_FALSE(scenes().backKeys().press(BackLayer::Screen));
  EXPECT_FALSE(scenes().backKeys().has(BackLayer::Overlay));
}

}  // namespace
