/*
 * Gives the level's hints, for words or for a picture, and handles the two ways of paying for
 * them. A tap in the drawer goes to paidTapped() or videoTapped(); the paid way runs applyHint()
 * and takes coins only if it returns true. How far the hints have got is kept in the hint store
 * under the scene's hint key, so a call with `paid` false shows the saved hint again without
 * advancing it. For words, header_ also remembers how many pieces have been lit.
 */
#include "level/level_hints.h"

#include <algorithm>

#include "ads/mediators.h"
#include "app/configuration.h"
#include "app/scene_names.h"
#include "app/services.h"
#include "app/settings.h"
#include "app/sounds.h"
#include "comm/analytics.h"
#include "economy/hint_shop.h"
#include "economy/hint_store.h"
#include "level/bubbles.h"
#include "level/level_footer.h"
#include "level/level_screen.h"
#include "level/level_state.h"
#include "level/word_finding.h"
#include "puzzle/block_view.h"
#include "puzzle/controller.h"
#include "screens/popup_dialog.h"

namespace velkoro::level {

namespace {

// The word's pieces, each once, in the order its list keeps them.
std::vector<puzzle::BlockPtr> distinctPieces(const std::vector<puzzle::BlockPtr>& list) {
  // A piece that holds several of the word's letters can stand in the list more than once. The
  // list A, A, null, B gives A, B, so one hint step always means one new piece.
  std::vector<puzzle::BlockPtr> out;
  for (const auto& b : list)
    if (b && std::find(out.begin(), out.end(), b) == out.end()) out.push_back(b);
  return out;
}

}  // namespace

LevelHintsFlow::~LevelHintsFlow() = default;

bool LevelHintsFlow::applyHint(LevelScreen& scene, bool paid) {
  if (paid) ctx_.analytics->reportOnce("Used-hint");
  return scene.isPicturePuzzle() ? applyImageHint(scene, paid) : applyWordsHint(scene, paid);
}

// Returns whether there was something to show for the price. With a word of three pieces, the
// first bought hint gives a count of 2 and the second 3; a third would ask for 4, is cut back to 3
// and returns false, so paidTapped() charges nothing.
bool LevelHintsFlow::applyWordsHint(LevelScreen& scene, bool paid) {
  WordFinding* finding = scene.wordFinding();
  if (!finding) return false;
  const LevelState& state = scene.state();
  std::string word;
  std::int64_t count = 0;
  const auto saved = ctx_.hintStore->savedFor(scene.hintKey());
  if (saved && saved->word.is_string()) {
    word = saved->word.get<std::string>();
    count = std::max<std::int64_t>(saved->blocks, 1);
  } else {
    // Nothing saved: only a bought hint starts one, on the first word still to be found.
    if (!paid) return false;
    const auto first = finding->firstRemainingWord();
    if (!first) return false;
    word = *first;
    count = 1;
  }
  // The first bought hint on a word shows two pieces, each further one a piece more.
  if (paid) ++count;

  // A word that is no longer among those to be found gets no hint. The check also guarantees that
  // the at() below finds its entry.
  if (!state.remainWords.count(word) || !state.words2Blocks.count(word)) return false;
  // Must come before the pieces are collected: they are revealed in list order, so this order
  // decides which ones the count covers.
  finding->orderWordBlocks(word);
  const std::vector<puzzle::BlockPtr> pieces = distinctPieces(state.words2Blocks.at(word));
  bool nothingNew = false;
  // Besides marking the hint as spent, the cut keeps pieces[k - 1] in the loop below within the
  // list.
  if (static_cast<std::int64_t>(pieces.size()) < count) {
    count = static_cast<std::int64_t>(pieces.size());
    nothingNew = true;
  }
  ctx_.hintStore->saveWordHint(scene.hintKey(), word, count);

  std::vector<std::string> syllables;
  for (const auto& b : pieces) syllables.push_back(b->getWordLetters(word));
  if (syllables.empty()) return false;
  showHeader(scene, word, syllables, static_cast<int>(count));

  // The revealed pieces light up one after another, each with the hint sound.
  const int from = std::max(header_->prevExposed, 1);
  std::int64_t tiles = 0;
  // Starts at the last piece already lit, not after it: with prevExposed 2 and a count of 3,
  // pieces 2 and 3 light up in turn.
  for (int k = from; k <= count; ++k) {
    const puzzle::BlockPtr& b = pieces[k - 1];
    const auto* positions = b->getWordPositions(word);
    if (!positions) continue;
    // The wait counts letter positions, not pieces. After a piece with three positions the next
    // one starts at three steps, once the earlier letters have had their turn.
    const std::int64_t delay = hints::highlightStepMs * tiles;
    if (auto* v = puzzle::drawingOf(*b)) v->markPositions(*positions, delay);
    app::Sounds* sounds = &*ctx_.sounds;
    if (delay > 0) {
      scene.later(delay, [sounds] { sounds->play(app::sounds::hint); });
    } else {
      sounds->play(app::sounds::hint);
    }
    tiles += static_cast<std::int64_t>(positions->size());
  }
  header_->prevExposed = static_cast<int>(count);
  return !nothingNew;
}

// A header for the same word that is still on screen is kept and only uncovers more, which
// preserves its prevExposed. For another word, or a header already removed, a new one is built.
void LevelHintsFlow::showHeader(LevelScreen& scene, const std::string& word,
                                std::vector<std::string> syllables, int count) {
  if (header_ && header_->word() == word && header_->group() && !header_->group()->removed()) {
    header_->exposeSyllable(count);
    return;
  }
  if (header_) removeHintHeader();
  header_ = std::make_unique<HintHeader>(ctx_, &scene.layer(), word, HintHeader::kLetterWidth,
                                         std::move(syllables), count);
  LevelFooter& footer = scene.footer();
  // The header reaches slightly under the footer, so the footer has to be drawn over it.
  if (footer.footerGroup) footer.footerGroup->toFront();
  // Puts the header's lower edge headerOverlap below the footer's upper edge. It uses the resting
  // place, not the current one, so the result is right even while the footer is sliding.
  header_->group()->y =
      footer.restingY() - LevelFooter::kHeight / 2 - header_->height() / 2 + hints::headerOverlap;
}

// For pictures the saved `word` holds a number, the count of edges shown. Without a saved hint the
// count is 0, and an unpaid call then ends early.
bool LevelHintsFlow::applyImageHint(LevelScreen& scene, bool paid) {
  economy::HintStore& store = *ctx_.hintStore;
  std::int64_t count = 0;
  if (const auto saved = store.savedFor(scene.hintKey())) {
    count = platform::asInt(saved->word).value_or(0);
  }
  if (paid) count += ctx_.config->getInt(app::conf::imageHintSides, 1);
  if (count <= 0) return false;

  // The picture-hint tutorial, one bubble at a time.
  Bubbles& bubbles = scene.bubbles();
  const std::int64_t max = economy::HintStore::kMaxSavedEdges;
  // The first picture hint shows every edge at once, by raising the count to the maximum. As in
  // the other two cases, progress is stored only if the bubble appeared, so a step that could not
  // be shown is tried again.
  if (store.imageHintExp() == 0 && count <= max) {
    if (bubbles.showTitleBubble(hints::bubbleDelayMs, hints::edgeBubble)) {
      count = max;
      bubbles.setSubject(hints::bubbleSubject);
      store.setImageHintExp(1);
    }
  } else if (store.imageHintExp() == 1 && count < max) {
    LevelScreen* sp = &scene;
    // The bubble's callback calls applyImageHint() directly and so bypasses paidTapped(), where
    // the coins are taken. The stage is 2 by then, so the offer does not repeat itself.
    if (bubbles.showTitleBubble(hints::bubbleDelayMs, hints::againBubble, true,
                                [this, sp] { applyImageHint(*sp, true); })) {
      bubbles.setSubject(hints::bubbleSubject);
      store.setImageHintExp(2);
    }
  } else if (!store.imagePairExp() && count == max + 1) {
    if (bubbles.showTitleBubble(hints::bubbleDelayMs, hints::pairBubble)) {
      bubbles.setSubject(hints::bubbleSubject);
      store.setImagePairExp();
    }
  }

  puzzle::Controller* controller = scene.controller();
  if (controller) controller->drawEdge(static_cast<int>(std::min(count, max)));
  // Counts above the maximum are not saved, so the stored value stays at the maximum and each
  // further bought hint passes it again, reaching the pair search below. That search returns false
  // when it finds no pair, and the hint is then not charged.
  if (count <= max) {
    store.savePictureHint(scene.hintKey(), count);
    return true;
  }
  // Every edge is out: each further hint points out a pair that fits.
  return controller && controller->imageFindHintBlocks().has_value();
}

// prevExposed goes with the header, so a header built later does not inherit it.
void LevelHintsFlow::removeHintHeader() {
  if (!header_) return;
  header_->hideAndRemove();
  header_.reset();
}

// Built on first use, with callbacks that keep the scene of that first call. Later calls must pass
// the same scene, and it must outlive the drawer.
HintDrawer& LevelHintsFlow::drawer(LevelScreen& scene) {
  if (!drawer_) {
    LevelScreen* sp = &scene;
    drawer_ = std::make_unique<HintDrawer>(
        ctx_, scene.footer(), [this, sp] { paidTapped(*sp); }, [this, sp] { videoTapped(*sp); });
  }
  return *drawer_;
}

void LevelHintsFlow::toggleDrawer(LevelScreen& scene) {
  const std::int64_t cost = ctx_.config->getInt(app::conf::revealSylCost, 10);
  drawer(scene).toggle(
      {.canAfford = ctx_.wallet->coins() >= cost, .videoAvailable = ctx_.video->isAvailable()});
}

// Checks drawer_ itself instead of calling drawer(), so closing does not build a drawer that was
// never opened.
void LevelHintsFlow::closeDrawer(LevelScreen& scene) {
  if (drawer_ && drawer_->isUp()) toggleDrawer(scene);
}

// The balance is checked again because it may have changed since the drawer was opened. At a cost
// of 10, a balance of 9 leads to the shop, and 10 buys the hint and leaves 0.
void LevelHintsFlow::paidTapped(LevelScreen& scene) {
  const std::int64_t cost = ctx_.config->getInt(app::conf::revealSylCost, 10);
  if (ctx_.wallet->coins() < cost) {
    economy::openHintShop(*ctx_.engine);
    return;
  }
  if (applyHint(scene, true)) ctx_.wallet->update(-cost);
}

void LevelHintsFlow::videoTapped(LevelScreen& scene) {
  if (!ctx_.video->isAvailable()) {
    screens::PopupParams p;
    p.width = 700;
    p.height = 400;
    p.title = hints::noVideoTitle;
    p.titleSize = 45;
    p.text = hints::noVideoText;
    p.positiveText = hints::noVideoButton;
    p.closeable = true;
    screens::Popup(ctx_).show(std::move(p));
    return;
  }
  // The video pays first; the level screen then buys the hint with it (videoWatchedFor "hint").
  ctx_.settings->set(app::settings::videoWatchedFor, "hint");
  // The purpose and the expectation are both set before the video starts, so they are in place
  // whenever the reward arrives.
  scene.expectVideoReward();
  ctx_.video->show();
}

}  // namespace velkoro::level
