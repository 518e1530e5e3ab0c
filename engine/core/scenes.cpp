/*
 * Keeps scenes and the overlay in maps and pointers it owns, builds them on demand from registered
 * factories, and draws them in two layer groups on the stage. A scene change travels from
 * gotoScene() through applyPending() to doGoto(), which makes or reuses the scene and starts any
 * tweens, and ends in finishTransition(). Overlays skip the pending step and act at once. State is
 * moved aside or reset before many of the scene callbacks, because a callback may call back into
 * the manager.
 */
#include "engine/core/scenes.h"

#include <cstdio>

#include "engine/core/engine.h"
#include "engine/platform/log.h"

namespace velkoro::engine {

SceneManager::SceneManager(Engine& engine)
    : engine_(engine),
      sceneLayer_(std::make_shared<Group>()),
      overlayLayer_(std::make_shared<Group>()) {
  sceneLayer_->name = "scenes";
  overlayLayer_->name = "overlay";
  // The scene layer goes in first, so the overlay layer lies in front of it.
  engine_.display().stage().insert(sceneLayer_);
  engine_.display().stage().insert(overlayLayer_);
}

SceneManager::~SceneManager() {
  destroyAll();
}

void SceneManager::destroyAll() {
  if (overlay_) {
    // Moving the overlay out first leaves overlay_ null, so overlay() no longer hands it out while
    // its destroy() runs.
    std::unique_ptr<Scene> o = std::move(overlay_);
    o->destroy();
  }
  // The scenes move to a local map and the raw pointers are nulled before the first destroy(), so
  // find() and current() return null from inside those callbacks. A second call, such as the
  // destructor's after an explicit one, finds nothing left to destroy.
  std::map<std::string, std::unique_ptr<Scene>> scenes = std::move(scenes_);
  scenes_.clear();
  current_ = leaving_ = arriving_ = nullptr;
  transitioning_ = false;
  pendingGoto_.reset();
  for (auto& [name, s] : scenes) s->destroy();
  scenes.clear();
}

void SceneManager::registerScene(const std::string& name, Factory make) {
  factories_[name] = std::move(make);
}

Scene* SceneManager::find(const std::string& name) const {
  auto it = scenes_.find(name);
  return it == scenes_.end() ? nullptr : it->second.get();
}

bool SceneManager::gotoScene(const std::string& name, GotoOptions opts) {
  if (!registered(name)) {
    platform::log::warning("scenes: no scene named '%s'", name.c_str());
    return false;
  }
  // There is one slot: a second request made before applyPending() replaces the first.
  pendingGoto_ = PendingGoto{name, std::move(opts)};
  return true;
}

void SceneManager::applyPending() {
  if (!pendingGoto_) return;
  PendingGoto p = std::move(*pendingGoto_);
  // The slot is emptied before doGoto(), so a gotoScene() made from create(), show() or hide()
  // stays there as the next request.
  pendingGoto_.reset();
  doGoto(p.name, p.opts);
}

void SceneManager::doGoto(const std::string& name, const GotoOptions& opts) {
  // Ending a running transition first sends its Did phases before the new Will phases and frees
  // leaving_ and arriving_ for reuse.
  if (transitioning_) finishTransition();
  if (current_ && current_->sceneName() == name) {
    platform::log::warning("scenes: '%s' is already the current scene", name.c_str());
    return;
  }
  Scene* next = find(name);
  if (!next) {
    auto made = factories_[name]();
    made->name_ = name;
    made->engine_ = &engine_;
    made->serial_ = ++made_;
    made->view_ = std::make_shared<Group>();
    made->view_->name = name;
    next = made.get();
    // Stored before create() runs, so the scene can already be found by name. The move passes
    // ownership only, so next stays valid.
    scenes_[name] = std::move(made);
    sceneLayer_->insert(next->view_);
    next->create(opts.params);
  }
  leaving_ = current_;
  arriving_ = next;
  arrivingParams_ = opts.params;
  current_ = next;

  Group& in = next->view();
  // A reused view was hidden by finishTransition() when its scene was last left, so it has to be
  // shown again here.
  in.isVisible = true;
  in.alpha = 1;
  in.x = in.y = 0;
  in.toFront();
  if (leaving_) leaving_->hide(Phase::Will);
  next->show(Phase::Will, arrivingParams_);

  // transitioning_ is still false here, so finishTransition() skips the tween and input steps and
  // the Did phases follow at once.
  if (opts.effect == Effect::None || opts.time <= 0) {
    finishTransition();
    return;
  }
  transitioning_ = true;
  engine_.input().setBlocked(true);
  std::string tag = "scene-transition-" + std::to_string(++transitionTag_);
  Tweens& tw = engine_.tweens();
  const ContentArea& area = engine_.display().area();
  double w = area.actualWidth(), h = area.actualHeight();
  ObjectPtr out = leaving_ ? leaving_->viewPtr() : nullptr;
  ObjectPtr inPtr = next->viewPtr();
  // With SlideLeft and w = 800, the new view starts at x = 800 and moves to 0 while the old one
  // moves from 0 to -800.
  auto slide = [&](Prop p, double dist) {
    inPtr->set(p, dist);
    tw.to(inPtr, {.props = {{p, 0}}, .time = opts.time, .easing = easing::outQuad, .tag = tag});
    if (out)
      tw.to(out, {.props = {{p, -dist}}, .time = opts.time, .easing = easing::outQuad, .tag = tag});
  };
  switch (opts.effect) {
    // The old view fades out before the new one fades in. For a time of 501 the first half takes
    // 250 and the second 251 after a delay of 250, so both end exactly at 501.
    case Effect::Fade:
      inPtr->alpha = 0;
      if (out) tw.to(out, {.props = {{Prop::Alpha, 0}}, .time = opts.time / 2, .tag = tag});
      tw.to(inPtr, {.props = {{Prop::Alpha, 1}},
                    .time = opts.time - opts.time / 2,
                    .delay = opts.time / 2,
                    .tag = tag});
      break;
    case Effect::CrossFade:
      inPtr->alpha = 0;
      if (out) tw.to(out, {.props = {{Prop::Alpha, 0}}, .time = opts.time, .tag = tag});
      tw.to(inPtr, {.props = {{Prop::Alpha, 1}}, .time = opts.time, .tag = tag});
      break;
    case Effect::SlideLeft:
      slide(Prop::X, w);
      break;
    case Effect::SlideRight:
      slide(Prop::X, -w);
      break;
    case Effect::SlideUp:
      slide(Prop::Y, h);
      break;
    case Effect::SlideDown:
      slide(Prop::Y, -h);
      break;
    case Effect::None:
      break;
  }
  // This tween changes nothing on screen; it is the clock that ends the transition once opts.time
  // has passed.
  tw.value({.from = 0, .to = 1, .time = opts.time, .tag = tag, .onComplete = [this] {
              finishTransition();
            }});
}

void SceneManager::finishTransition() {
  // Jumping to the end cancels the transition's tweens; its completion must not run again.
  bool wasTransitioning = transitioning_;
  transitioning_ = false;
  if (wasTransitioning)
    engine_.tweens().cancelTag("scene-transition-" + std::to_string(transitionTag_));
  Scene* leaving = leaving_;
  Scene* arriving = arriving_;
  // Cleared before the Did phases, so a removeHidden() called from the arriving scene's show() can
  // destroy the scene just left.
  leaving_ = arriving_ = nullptr;
  if (leaving) {
    Group& v = leaving->view();
    v.isVisible = false;
    v.x = v.y = 0;
    v.alpha = 1;
  }
  if (arriving) {
    Group& v = arriving->view();
    v.x = v.y = 0;
    v.alpha = 1;
  }
  if (wasTransitioning) engine_.input().setBlocked(false);
  if (leaving) leaving->hide(Phase::Did);
  if (arriving) arriving->show(Phase::Did, arrivingParams_);
}

void SceneManager::destroyScene(const std::string& name) {
  auto it = scenes_.find(name);
  if (it == scenes_.end()) return;
  std::unique_ptr<Scene> s = std::move(it->second);
  scenes_.erase(it);
  s->destroy();
  s->view_->removeSelf();
}

void SceneManager::removeHidden() {
  // destroyScene() erases from scenes_, which would invalidate the iterator of a loop over the
  // map, so the names are gathered first.
  std::vector<std::string> names;
  for (auto& [name, s] : scenes_)
    if (s.get() != current_ && s.get() != leaving_ && s.get() != arriving_) names.push_back(name);
  for (auto& n : names) destroyScene(n);
}

void SceneManager::removeScene(const std::string& name) {
  Scene* s = find(name);
  if (!s || s == current_ || s == leaving_ || s == arriving_) return;
  destroyScene(name);
}

bool SceneManager::showOverlay(const std::string& name, OverlayOptions opts) {
  if (!registered(name)) {
    platform::log::warning("scenes: no overlay named '%s'", name.c_str());
    return false;
  }
  if (overlay_) closeOverlayNow();
  auto made = factories_[name]();
  made->name_ = name;
  made->engine_ = &engine_;
  made->serial_ = ++made_;
  made->view_ = std::make_shared<Group>();
  made->view_->name = name;
  if (opts.isModal) {
    // Swallows every touch and tap that the overlay itself does not take.
    const ContentArea& a = engine_.display().area();
    // The blocker covers the whole screen, centred on its x and y. It draws nothing but still
    // takes hits, and being inserted before the overlay's view it stays behind it.
    auto blocker = std::make_shared<RectObject>(a.actualWidth(), a.actualHeight());
    blocker->x = a.screenOriginX() + a.actualWidth() / 2;
    blocker->y = a.screenOriginY() + a.actualHeight() / 2;
    blocker->isVisible = false;
    blocker->isHitTestable = true;
    blocker->name = "overlay-blocker";
    blocker->addTouchListener([](TouchEvent&) { return true; });
    blocker->addTapListener([](TapEvent&) { return true; });
    overlayLayer_->insert(blocker);
    blocker_ = blocker;
  }
  overlayLayer_->insert(made->view_);
  overlay_ = std::move(made);
  overlayClosing_ = false;
  Scene* o = overlay_.get();
  o->create(opts.params);
  o->show(Phase::Will, opts.params);
  // Whatever effect other than None is asked for, the overlay fades in.
  if (opts.effect == Effect::None || opts.time <= 0) {
    o->show(Phase::Did, opts.params);
    return true;
  }
  o->view().alpha = 0;
  nlohmann::json params = opts.params;
  engine_.tweens().to(o->viewPtr(),
                      {.props = {{Prop::Alpha, 1}},
                       .time = opts.time,
                       .onComplete = [o, params](DisplayObject*) { o->show(Phase::Did, params); }});
  return true;
}

void SceneManager::closeOverlayNow() {
  if (!overlay_) return;
  std::unique_ptr<Scene> o = std::move(overlay_);
  // Fade tweens on this view hold a raw pointer to the scene, so they are cancelled before it is
  // destroyed.
  engine_.tweens().cancel(o->view_.get());
  // When overlayClosing_ is set, hideOverlay() has already sent the Will phase.
  if (!overlayClosing_) o->hide(Phase::Will);
  o->hide(Phase::Did);
  o->destroy();
  o->view_->removeSelf();
  if (blocker_) blocker_->removeSelf();
  blocker_.reset();
  overlayClosing_ = false;
}

void SceneManager::hideOverlay(Effect effect, int64_t time) {
  if (!overlay_ || overlayClosing_) return;
  overlay_->hide(Phase::Will);
  overlayClosing_ = true;
  if (effect == Effect::None || time <= 0) {
    closeOverlayNow();
    return;
  }
  Scene* closing = overlay_.get();
  engine_.tweens().cancel(closing->view_.get());
  engine_.tweens().to(
      closing->viewPtr(),
      {.props = {{Prop::Alpha, 0}}, .time = time, .onComplete = [this, closing](DisplayObject*) {
         if (overlay_.get() == closing) closeOverlayNow();
       }});
}

}  // namespace velkoro::engine
