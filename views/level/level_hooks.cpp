#include "level/level_hooks.h"

#include "app/scene_names.h"
#include "app/settings.h"
#include "app/sounds.h"
#include "level/level_screen.h"
#include "screens/popup_dialog.h"

namespace velkoro::level {

LevelHooks defaultLevelHooks(LevelHooks given) {
  if (!given.intro) given.intro = std::make_shared<StraightIntro>();
  if (!given.completion) given.completion = std::make_shared<NextLevelCompletion>();
  if (!given.timer) given.timer = std::make_shared<NoTimer>();
  if (!given.hints) given.hints = std::make_shared<NoHints>();
  if (!given.extras) given.extras = std::make_shared<PlainExtras>();
  return given;
}

void StraightIntro::showIntro(LevelScreen&, std::function<void()> dismissed) {
  if (dismissed) dismissed();
}

// The second argument is ignored, so a skipped level is recorded just like a solved one.
void NextLevelCompletion::levelCompleted(LevelScreen& scene, bool) {
  app::Context& ctx = scene.context();
  scene.forgetProgress();
  ctx.sounds->play(app::sounds::levelFinished);

  // The solved level stays on screen for a moment; touches are swallowed meanwhile, so that the
  // last block cannot be dropped into a second completion.
  engine::Display& d = ctx.engine->display();
  auto shield = d.newRect(&scene.layer(), d.area().screenCenterX(), d.area().screenCenterY(),
                          d.area().actualWidth(), d.area().actualHeight());
  shield->name = "completionShield";
  shield->isVisible = false;
  shield->isHitTestable = true;
  shield->addTouchListener([](engine::TouchEvent&) { return true; });
  shield->addTapListener([](engine::TapEvent&) { return true; });

  // A daily puzzle returns before the level index is looked at, so it cannot raise the highest
  // solved level.
  if (scene.isDaily()) {
    scene.later(kPauseMs, [&scene, &ctx, shield] {
      shield->removeSelf();
      const std::string back = ctx.engine->scenes().returnTo();
      scene.leaveTo(back.empty() ? app::scene::levels : back,
                    {{app::scene::param::from, "Daily"}, {app::scene::param::solved, true}});
    });
    return;
  }
  const int solved = scene.levelIndex();
  // The comparison has to precede the write below, or it would never be true. With 7 stored,
  // solving 8 is a first solve and stores 8, while replaying 3 is not and leaves 7.
  scene.setFirstSolve(solved > ctx.settings->getInt(app::settings::maxSolvedLevelKey));
  if (scene.firstSolve()) ctx.settings->set(app::settings::maxSolvedLevelKey, solved);
  scene.later(kPauseMs, [&scene, shield, solved] {
    shield->removeSelf();
    scene.playInPlace(solved + 1);
  });
}

void PlainExtras::showGameCompleted(LevelScreen& scene, const std::string& title) {
  screens::PopupParams p;
  p.title = title;
  p.text = "ختمت اللعــبة";
  p.width = 600;
  p.closeable = true;
  screens::Popup(scene.context()).show(p);
}

}  // namespace velkoro::level
