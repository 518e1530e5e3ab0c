/*
 * Carries out on the level screen what word finding asks for while a move is judged: sounds, tile
 * marks, popups, bubbles, saving and the step to completion. The screen effects keep only a
 * reference to the scene and pass requests on to its context services, its hooks or the block's
 * drawing; player records are read and written through a short-lived accessor. Delayed work goes
 * through the scene's own timer call. The table class at the end forwards joins to the block
 * controller and answers harmlessly until that controller exists.
 */
#include "level/level_effects.h"

#include "daily/daily_puzzle.h"
#include "economy/hint_store.h"

#include "app/sounds.h"
#include "comm/analytics.h"
#include "level/scene_level.h"
#include "puzzle/block_view.h"
#include "screens/curves.h"
#include "screens/popup_dialog.h"

namespace velkoro::level {

using engine::Prop;

void ScreenEffects::playSound(std::string_view path) {
  scene_.context().sounds->play(path);
}

void ScreenEffects::markTile(Block& block, int row, int col, std::int64_t delayMs,
                             std::string_view colour) {
  // A block without a drawing is passed over silently, here and in the other marking methods.
  if (auto* v = puzzle::drawingOf(block)) v->markTile(row, col, delayMs, colour);
}

void ScreenEffects::markCorrect(Block& block, const std::vector<puzzle::Pos>& positions,
                                bool colourIt) {
  if (auto* v = puzzle::drawingOf(block)) v->markCorrect(positions, 0, colourIt);
}

void ScreenEffects::markFoundWord(Block& block, const std::vector<puzzle::Pos>& positions) {
  if (auto* v = puzzle::drawingOf(block)) v->markFoundWord(positions);
}

void ScreenEffects::enlightShadow(Block& block) {
  if (auto* v = puzzle::drawingOf(block)) v->enlightShadow(true);
}

void ScreenEffects::drawEdge(Block& block, int stage, int imgRows, int imgCols) {
  if (auto* v = puzzle::drawingOf(block)) v->drawEdge(stage, imgRows, imgCols);
}

// Sizes of zero or less and an empty button text count as not given, so the dialog's own defaults
// stay in place.
void ScreenEffects::showPopup(const PopupRequest& popup) {
  screens::PopupParams p;
  p.title = popup.title;
  if (popup.titleSize > 0) p.titleSize = popup.titleSize;
  p.text = popup.text;
  if (popup.width > 0) p.width = popup.width;
  if (popup.height > 0) p.height = popup.height;
  if (!popup.button.empty()) p.positiveText = popup.button;
  p.closeable = popup.closeable;
  app::Context& ctx = scene_.context();
  // The parameters are copied into the closure, because a delayed popup opens after the caller's
  // request may be gone.
  auto open = [&ctx, p] { screens::Popup(ctx).show(p); };
  if (popup.delayMs > 0) {
    scene_.later(popup.delayMs, open);
  } else {
    open();
  }
}

void ScreenEffects::hideBubble() {
  scene_.bubbles().hideBubble();
}

bool ScreenEffects::skipButtonVisible() {
  return scene_.skipOffered();
}

void ScreenEffects::showSkipBubble(std::int64_t delayMs) {
  scene_.bubbles().showSkipBubble(delayMs);
}

void ScreenEffects::showHintBubble(std::int64_t delayMs) {
  scene_.bubbles().showHintBubble(delayMs);
}

void ScreenEffects::removeHintHeader() {
  scene_.hooks().hints->removeHintHeader();
}

void ScreenEffects::saveProgress() {
  scene_.saveStatus();
}

void ScreenEffects::fitView() {
  scene_.adjustView(true, false, false);
}

// The record is changed before the title is looked at, so the clue is kept even when the header
// has no title to animate.
void ScreenEffects::revealClue(const std::string& clue) {
  // The record keeps the real clue from now on, so that a replay in this run shows it.
  if (scene_.record_ && scene_.record_->is_object()) {
    (*scene_.record_)["clue"] = clue;
    scene_.record_->erase("orgClue");
  }
  auto& title = scene_.header().levelTitle;
  if (!title) return;
  title->setText(clue);
  // The new text is fitted before the tween is set up, since the entrance runs from double size
  // and fully clear to the state the title has at that point.
  scene_.header().fitTitle();
  engine::TweenSpec grow;
  grow.props = {{Prop::XScale, 2}, {Prop::YScale, 2}, {Prop::Alpha, 0}};
  grow.time = kClueEntranceMs;
  grow.easing = screens::overShoot;
  scene_.engine().tweens().from(title, grow);
}

void ScreenEffects::startCompletion(std::int64_t delayMs) {
  SceneLevel& scene = scene_;
  // The closure holds the scene, not this object. The false tells the completion hook that the
  // level was solved, not skipped.
  auto complete = [&scene] { scene.hooks().completion->levelCompleted(scene, false); };
  if (delayMs > 0) {
    scene_.later(delayMs, complete);
  } else {
    complete();
  }
}

void ScreenEffects::moveMade() {
  scene_.hooks().intro->restartTraining(scene_, false);
}

void ScreenEffects::report(const std::string& category, const std::string& action,
                           const std::string& label) {
  scene_.context().analytics->report(category, action, label);
}

void ScreenEffects::dailyPuzzlePlayed() {
  scene_.context().daily->puzzlePlayed(scene_.dailyId());
  scene_.hooks().extras->scheduleDailyReminders(scene_);
}

void ScreenEffects::scheduleWordReminder(const std::string& word) {
  scene_.hooks().extras->scheduleWordReminder(scene_, word);
}

// Built anew for each call, so nothing read from the settings or achievements is cached here.
PlayerRecords ScreenEffects::records() const {
  return PlayerRecords(*scene_.context().settings, *scene_.context().aches);
}

bool ScreenEffects::hintSavedFor(const platform::Json& puzzleId) {
  return scene_.context().hintStore->savedFor(puzzleId).has_value();
}

// Looks under the scene's own hint key, whereas hintSavedFor takes the key from its caller. With
// nothing saved the result is a default-made Json.
platform::Json ScreenEffects::savedHintWord() {
  auto saved = scene_.context().hintStore->savedFor(scene_.hintKey());
  return saved ? saved->word : platform::Json();
}

void ScreenEffects::clearSavedHint() {
  scene_.context().hintStore->clear();
}

std::int64_t ScreenEffects::almostFoundPopupsShown() {
  return records().almostFoundPopupsShown();
}

void ScreenEffects::setAlmostFoundPopupsShown(std::int64_t count) {
  records().setAlmostFoundPopupsShown(count);
}

std::int64_t ScreenEffects::maxSolvedLevel() {
  return records().maxSolvedLevel();
}

void ScreenEffects::unlockAchievement(const std::string& key) {
  records().unlockAchievement(key);
}

// The controller is looked up at call time through a reference to the scene's pointer. Before it
// is made a join yields null, and setBlocks does nothing.
BlockPtr ControllerTable::unifyBlocks(const std::vector<BlockPtr>& blocks) {
  return controller_ ? controller_->unifyBlocks(blocks) : nullptr;
}

void ControllerTable::setBlocks(const std::vector<BlockPtr>& blocks) {
  if (controller_) controller_->setBlocks(blocks);
}

// Before the controller exists this refers to the table's own empty board. A reference kept from
// then does not switch over to the real board later, so ask again instead of storing it.
const puzzle::Board& ControllerTable::board() const {
  return controller_ ? controller_->board() : empty_;
}

}  // namespace velkoro::level
