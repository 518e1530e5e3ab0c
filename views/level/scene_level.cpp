/*
 * Runs the level screen from entry to exit, for numbered levels and daily puzzles alike. create
 * reads which level is meant and builds header, footer and board; openLevel then loads the record
 * and shows the intro, and playLevel puts out the blocks with their word finding and drag
 * controller. These share state_, which must outlive them, so teardown goes from the users down to
 * the blocks. Restarting or moving to another level cleans the board and opens the level on the
 * same screen, while hiding the screen stops its timers and tweens and then removes it.
 */
#include "level/scene_level.h"

#include <algorithm>

#include "achievements/achievements.h"
#include "ads/mediators.h"
#include "ads/placement_names.h"
#include "app/configuration.h"
#include "app/event_recorder.h"
#include "app/services.h"
#include "app/settings.h"
#include "app/sounds.h"
#include "comm/analytics.h"
#include "comm/crash_report.h"
#include "comm/image_util.h"
#include "daily/daily_puzzle.h"
#include "daily/daily_tag.h"
#include "economy/pack_lock.h"
#include "level/level_effects.h"
#include "level/level_params.h"
#include "level/level_view_fit.h"
#include "puzzle/pack_info.h"

namespace velkoro::level {

using engine::Prop;
using platform::Json;
namespace settings = app::settings;
namespace conf = app::conf;

// The table is given controller_ while that is still empty and reaches each level's controller
// through it, so controller_ may be replaced without rebuilding the table. The hooks are used
// without null checks throughout the class, so defaultLevelHooks has to fill in those the caller
// leaves out.
SceneLevel::SceneLevel(app::Context& ctx, const puzzle::Catalogue& catalogue, LevelHooks hooks,
                       SceneLevelOptions options)
    : ctx_(ctx),
      eng_(*ctx.engine),
      catalogue_(catalogue),
      hooks_(defaultLevelHooks(std::move(hooks))),
      options_(options),
      progress_(*ctx.io),
      style_(*ctx.engine, *ctx.colors),
      effects_(std::make_unique<ScreenEffects>(*this)),
      table_(std::make_unique<ControllerTable>(controller_)),
      toast_(*ctx.engine) {
  newGameMode_ = ctx_.config->getString(conf::gameMode, "new") == "new";
}

SceneLevel::~SceneLevel() {
  eng_.timers().cancelTag(kTimerTag);
  if (keyListener_) eng_.input().removeListener(*keyListener_);
  // The word finding goes before the controller, and the controller before the blocks and the zoom
  // view, because it holds pointers to both.
  finding_.reset();
  controller_.reset();
  // The blocks' drawings use the block style, which goes before the level's state does.
  for (const auto& b : state_.blocks)
    if (b) b->destroy();
  state_.blocks.clear();
  state_.words2Blocks.clear();
  zoom_.reset();
}

// Runs fn once, and only if the scene still exists: self_ goes with the scene, so the weak pointer
// then fails to lock. The shared tag lets hide and the destructor cancel whatever is still
// waiting, and the returned id lets a caller cancel a single timer.
engine::TimerId SceneLevel::later(int64_t ms, std::function<void()> fn) {
  std::weak_ptr<SceneLevel*> self = self_;
  return eng_.timers().performWithDelay(
      ms,
      [self, fn = std::move(fn)](const engine::TimerEvent&) {
        if (self.lock()) fn();
      },
      1, kTimerTag);
}

void SceneLevel::leaveTo(const std::string& scene, nlohmann::json params) {
  engine::GotoOptions go;
  go.effect = engine::Effect::SlideRight;
  go.time = kSlideMs;
  go.params = std::move(params);
  eng_.scenes().gotoScene(scene, go);
}

// ---- Entry -------------------------------------------------------------------------------------

void SceneLevel::readParams(const nlohmann::json& params) {
  LevelParams p = readLevelParams(params, ctx_.settings->getInt(settings::maxSolvedLevelKey),
                                  static_cast<std::int64_t>(catalogue_.size()));
  bgColor_ = p.bgColor;
  // Either branch sets the index, the progress key and the label together; loading, saving and the
  // header rely on them agreeing.
  if (p.isDaily) {
    setDaily(p.dailyId);
  } else {
    isDaily_ = false;
    setLevel(p.levelIndex);
  }
}

void SceneLevel::setLevel(int level) {
  isDaily_ = false;
  dailyId_.clear();
  levelIndex_ = level;
  // The pack viewed last is the levels list's to say: the way on after a pack's last level leads
  // to the packs screen, where a held-back pack makes its offer.
  progressKey_ = velkoro::level::progressKey(false, level);
  levelLabel_ = std::to_string(level);
}

// Index 0 stands for "no numbered level". The daily puzzles share one progress key, so the saved
// state of one day takes the place of another's.
void SceneLevel::setDaily(const std::string& dailyId) {
  isDaily_ = true;
  dailyId_ = dailyId;
  levelIndex_ = 0;
  progressKey_ = std::string(progress::dailyKey);
  levelLabel_ = dailyLabel(dailyId);
}

void SceneLevel::create(const nlohmann::json& params) {
  readParams(params.is_object() ? params : Json::object());
  toShowAd_ = showsAds(*ctx_.device, *ctx_.config);
  // Worked out before the footer and the board are built, since both leave this room free.
  bannerAdHeight_ =
      bannerRoom(toShowAd_, *ctx_.device, ctx_.banner->getHeightInPixels().value_or(0),
                 eng_.display().area().height);

  bubbles_ = std::make_unique<Bubbles>(ctx_);
  header_ = std::make_unique<LevelHeader>(ctx_, view(), *bubbles_);
  header_->showHeader();
  FooterOptions fo;
  fo.bannerAdHeight = bannerAdHeight_;
  // The footer asks for the level through a callback instead of keeping a copy, because
  // playInPlace changes the level while the footer stays.
  fo.level = [this] {
    return FooterLevel{isDaily_, isPicturePuzzle_, static_cast<long>(levelIndex_)};
  };
  fo.levelRestart = [this] { levelRestart(); };
  fo.showSkipLevel = [this] { hooks_.intro->showSkipLevel(*this); };
  fo.onHintButton = [this] { hooks_.hints->toggleDrawer(*this); };
  fo.shareSubject = [this]() -> std::optional<ShareSubject> {
    // During the intro and between levels there are no blocks or controller, hence nothing to
    // share.
    if (!qArea_ || !blocksGroup_ || !controller_) return std::nullopt;
    puzzle::WrapperRect r = controller_->getWrapperRect();
    ShareSubject s;
    s.qAreaGroup = qArea_;
    s.blocksGroup = blocksGroup_;
    s.box = {r.x, r.y, r.width, r.height};
    s.bgColor = bgColor_;
    s.clue = state_.clue;
    s.isPictureClue = isPictureClue_;
    s.clueImageFile = clueImageFile_;
    s.clueImageFolder = clueImageFolder_;
    return s;
  };
  fo.levelCompleted = [this] { hooks_.completion->levelCompleted(*this, false); };
  footer_ = std::make_unique<LevelFooter>(ctx_, view(), *header_, *bubbles_, std::move(fo));
  // The banner belongs to the context and can report after this scene has gone; the weak pointer
  // to alive_ then turns the call into nothing.
  ctx_.banner->setStateListener([this, alive = std::weak_ptr<bool>(alive_)](ads::BannerState s) {
    if (!alive.expired() && s == ads::BannerState::NoFill) giveBackBannerRoom();
  });
  showQuestion();
  // Refused before this screen asked (the banner stays refused until the menu hides it).
  if (ctx_.banner->state() == ads::BannerState::NoFill) giveBackBannerRoom();
}

// Runs at most once with effect, as the height is set to 0 first. With a screen height of 1200 and
// a room of 100 the area moves from y 500 to 600. orgY moves by the same amount, so the difference
// adjustView works with does not change.
void SceneLevel::giveBackBannerRoom() {
  if (bannerAdHeight_ == 0) return;
  const double room = bannerAdHeight_;
  bannerAdHeight_ = 0;
  if (footer_) footer_->setBannerAdHeight(0);
  // The board comes back down to the screen's middle, and the zoom view's resting place with it.
  if (qArea_) {
    qArea_->y += room;
    if (zoom_) zoom_->orgY += room;
  }
}

bool SceneLevel::showQuestion() {
  style_.setFoundColor(bgColor_);
  if (isDaily_ || (toShowAd_ && levelIndex_ >= ctx_.config->getInt(conf::adsBannerLevel, 1))) {
    ctx_.banner->show("");
  }
  tryShowLevelAd();
  if (!isDaily_ && levelIndex_ == 1) ctx_.analytics->reportOnce("Q1-open");
  buildQuestionArea();
  showLevel(true);
  // The board was added to the view after the header and the footer, so both are raised above it
  // again.
  if (header_->headerGroup) header_->headerGroup->toFront();
  if (footer_->footerGroup) footer_->footerGroup->toFront();
  return true;
}

void SceneLevel::buildQuestionArea() {
  engine::Display& d = eng_.display();
  const double W = d.area().width, H = d.area().height;
  qArea_ = d.newGroup(&view());
  qArea_->name = "qAreaGroup";
  // The area's origin lies at the middle of the screen, so that scaling works about the centre and
  // not about a corner.
  qArea_->x = W / 2;
  qArea_->y = H / 2 - bannerAdHeight_;
  // Twice the screen in each direction: at a scale of 0.7 the background is still 1.4 screens
  // wide.
  comm::ScaledImage bg = ctx_.imageUtil->scaleFill("res/ui/bg_" + bgColor_, kBgWidth, kBgHeight,
                                                   2 * W, 2 * H, qArea_.get());
  background_ = bg.image;
  if (background_) {
    background_->name = "background";
    background_->x = background_->y = 0;
    // A tap on the board's empty background closes the hint drawer; the tap goes on to the
    // zoom view, whose double tap fits the blocks.
    background_->addTapListener([this](engine::TapEvent&) {
      hooks_.hints->closeDrawer(*this);
      return false;
    });
  }

  puzzle::ZoomListener zl;
  zl.onMoved = [](double, double) {};
  zl.onScaled = [this](double xs, double ys, bool animate) {
    // The board can be touched while the intro is up, before startController has run, so the
    // controller may be missing here.
    if (!controller_ || !qArea_) return;
    // The controller gets the final scale at once, even when the area itself takes kFitMs to reach
    // it.
    controller_->setScale(xs);
    // Only the scale tween: the zoom view's own moves of the area go on.
    if (scaleTween_) eng_.tweens().cancel(scaleTween_);
    scaleTween_ = 0;
    if (animate) {
      engine::TweenSpec t;
      t.props = {{Prop::XScale, xs}, {Prop::YScale, ys}};
      t.time = kFitMs;
      t.easing = engine::easing::inCirc;
      scaleTween_ = eng_.tweens().to(qArea_, t);
    } else {
      qArea_->xScale = xs;
      qArea_->yScale = ys;
    }
  };
  zl.onDoubleTap = [this](double, double, double) {
    if (controller_) adjustView(false, false, true);
  };
  puzzle::ZoomParams zp;
  zp.maxScale = 1.5;
  zp.minScale = 0.7;
  zp.leftLimit = 0;
  zp.rightLimit = W;
  zp.topLimit = 0;
  zp.bottomLimit = H;
  zoom_ = std::make_unique<puzzle::ZoomTouch>(eng_, qArea_, std::move(zl), zp);
}

// Two conditions hold the ad back: fewer solved levels than the configured start (3 by default),
// or a full-screen ad request within the configured span, 150 by default.
void SceneLevel::tryShowLevelAd() {
  const std::int64_t fromLevel = ctx_.config->getInt(conf::adsFsLevel, 3);
  if (fromLevel > ctx_.settings->getInt(settings::maxSolvedLevelKey)) return;
  const double span = ctx_.config->getNumber(conf::adsFsSpanSecP1, 150);
  if (ctx_.recorder->hasOccurredRecently("fullscreenAdRequested", span)) return;
  ctx_.fullscreen->show(ads::placement::level);
}

// ---- A level -----------------------------------------------------------------------------------

void SceneLevel::showLevel(bool fresh) {
  // A fresh level is loaded and introduced first; otherwise the record already in record_ is
  // played again without an intro.
  if (fresh) {
    openLevel();
  } else {
    playLevel();
  }
}

void SceneLevel::goToMenuSoon(bool flushDaily) {
  if (flushDaily) ctx_.daily->puzzleFlush();
  later(kBackToMenuMs, [this] { leaveTo(kMainMenu); });
}

// A level opens with its number in the header and the intro; the blocks come after it.
void SceneLevel::openLevel() {
  // On false, loadRecord has already arranged where the player goes next, so nothing more may be
  // built here.
  if (!loadRecord()) return;
  // Decoded now, while the intro is up, rather than in the handler of the first move.
  ctx_.sounds->preload(app::sounds::level);
  readClue();
  showLevelNumber();
  // Has to come before markOpened, which playLevel calls: once the level is marked, it would count
  // as replayed and lose its timer on the very first play.
  readPlayOptions();
  if (options_.debug) {
    showFooter(500, 500);
    playLevel();
    return;
  }
  // The intro may end after the scene has been destroyed, so its callback holds only a weak
  // pointer.
  std::weak_ptr<SceneLevel*> self = self_;
  hooks_.intro->showIntro(*this, [self] {
    if (auto s = self.lock()) (*s)->afterIntro();
  });
}

// Finds the level's source record, lays any saved progress over it through restoreRecord, and sets
// the puzzle id and hint key. False means there is nothing to play and the way out is already
// under way.
bool SceneLevel::loadRecord() {
  std::optional<Json> saved = progress_.loadLevel(progressKey_);

  puzzle::PuzzleRecord source;
  if (isDaily_) {
    std::optional<Json> daily = ctx_.daily->getPuzzleData(dailyId_);
    if (!daily || !daily->is_object()) {
      goToMenuSoon(false);
      return false;
    }
    source = std::make_shared<Json>(std::move(*daily));
  } else {
    // A level of a held-back pack is not played, however it was asked for (a saved level, the
    // way on, a restored progress): the packs screen makes the pack's offer instead.
    if (economy::levelHeldBack(ctx_, levelIndex_)) {
      const int pack = puzzle::packOf(levelIndex_);
      // Leaving waits for a timer, even with a delay of 0, because create and showQuestion still
      // have work to do on this screen after the return.
      later(0, [this, pack] { leaveTo(kPacks, {{app::scene::param::heldBackPack, pack}}); });
      return false;
    }
    source = catalogue_.at(levelIndex_);
  }
  if (!source) {
    // No record at an index at or past the catalogue's size means the game is finished: index 201
    // gives a text that starts with 200, the last level played. A record missing for another
    // reason sends the player to the menu.
    if (!isDaily_ && levelIndex_ >= static_cast<int>(catalogue_.size())) {
      hooks_.extras->showGameCompleted(
          *this, std::to_string(levelIndex_ - 1) + " " + std::string(kCompletedWord));
    } else {
      goToMenuSoon(false);
    }
    return false;
  }
  std::optional<Json> restored = restoreRecord(saved ? &*saved : nullptr, *source);
  // Without a restored snapshot record_ is the source object itself, not a copy, so later edits
  // such as removing the timer reach that object too.
  record_ = restored ? std::make_shared<Json>(std::move(*restored)) : source;
  state_.puzzleId = record_->contains("id") ? (*record_)["id"] : Json();
  // A daily puzzle's hints are kept by its day, a numbered level's by the puzzle's id.
  state_.hintKey = isDaily_ ? dailyHintKey(dailyId_) : state_.puzzleId;
  return true;
}

// Two separate questions are settled here: imgRes means the blocks are pieces of a picture, while
// a clue containing .png or .jpg means the header shows a picture in place of text. A level can
// have either, both or neither. The text branch clears the file name because a previous level on
// this screen may have set one.
void SceneLevel::readClue() {
  const Json& rec = *record_;
  isPicturePuzzle_ = platform::member(rec, "imgRes") != nullptr;
  const std::string clue = platform::getString(rec, "clue").value_or("");
  isPictureClue_ = clue.find(".png") != std::string::npos || clue.find(".jpg") != std::string::npos;
  if (isPictureClue_) {
    if (isDaily_) {
      clueImageFile_ = ctx_.daily->imageFileName();
      clueImageFolder_ = platform::Folder::Documents;
    } else {
      clueImageFile_ = "y/" + clue;
      clueImageFolder_ = platform::Folder::Resource;
    }
  } else {
    clueImageFile_.clear();
    clueImageFolder_ = platform::Folder::Resource;
  }
}

void SceneLevel::showLevelNumber() {
  if (header_->levelTitle) header_->levelTitle->setText(isDaily_ ? kDailyTitle : kLevelTitle);
  if (header_->levelTitleNum) {
    header_->levelTitleNum->setText(levelLabel_);
    // showClue hides the number once play begins, so the next level opened on this screen has to
    // bring it back.
    header_->levelTitleNum->isVisible = true;
  }
  header_->placeTitleAndNumber(eng_.display().area().width / 2);
}

void SceneLevel::readPlayOptions() {
  // A level is timed only the first time it is played.
  const bool replayed = isDaily_ ? ctx_.daily->wasOpened(dailyId_)
                                 : ctx_.settings->getInt(settings::lastPlayedLevel) >= levelIndex_;
  if (replayed && record_->is_object()) record_->erase("timer");

  const Json wc = ctx_.config->get(conf::wc);
  // Found words are coloured unless the setting is the boolean false or the string "no"; a missing
  // value or one of another type leaves the colouring on.
  colorFoundWords_ = !(wc.is_boolean() && !wc.get<bool>()) && !(wc.is_string() && wc == "no");
}

void SceneLevel::afterIntro() {
  playLevel();
  showFooter(1500, 1000);
}

// The level as it is played: the clue in the header, the blocks on the board, the timers of its
// first moments.
void SceneLevel::playLevel() {
  if (!record_) return;
  markOpened();
  if (!showClue()) {
    goToMenuSoon(true);
    return;
  }
  // A missing, zero or negative timer leaves the level untimed.
  if (auto seconds = platform::getNumber(*record_, "timer"); seconds && *seconds > 0) {
    hooks_.timer->start(*this, *seconds);
  }

  // The order matters: buildBlocks fills state_.blocks, the controller takes a pointer to that
  // list, placeBlocks measures the blocks through the controller, and the words found earlier are
  // marked last, when both the blocks and the word finding exist.
  buildBlocks();
  startController();
  placeBlocks();
  startLevelTimers();
  if (!isPicturePuzzle_) finding_->markAllFoundWords();
}

// lastPlayedLevel only rises here: opening level 5 when 9 is stored leaves 9.
void SceneLevel::markOpened() {
  if (isDaily_) {
    ctx_.daily->puzzleOpened(dailyId_);
  } else if (ctx_.settings->getInt(settings::lastPlayedLevel) < levelIndex_) {
    ctx_.settings->set(settings::lastPlayedLevel, levelIndex_);
  }
}

bool SceneLevel::showClue() {
  const double W = eng_.display().area().width;
  const std::string clue = platform::getString(*record_, "clue").value_or("");
  if (header_->levelTitle) header_->levelTitle->setText(clue);
  if (header_->levelTitleNum) header_->levelTitleNum->isVisible = false;
  if (isPictureClue_) {
    if (header_->levelTitle) header_->levelTitle->setText(kPictureTitle);
    // Fitted first: the thumbnail stands next to the title as it is drawn.
    header_->fitTitle();
    // A daily puzzle's picture clue that cannot be shown is no puzzle to play.
    return header_->showClueImage(clueImageFile_, clueImageFolder_) || !isDaily_;
  }
  if (header_->levelTitle) header_->levelTitle->x = W / 2 - 20;
  header_->fitTitle();
  return true;
}

// Shifting the group by minus the box's position brings that point of the blocks to the area's
// origin. While the area rests at orgX and orgY, adjustView aims at the same place.
void SceneLevel::placeBlocks() {
  adjustView(false, options_.debug, false);
  const puzzle::WrapperRect box = controller_->getWrapperRect();
  blocksOrgX_ = -box.x;
  blocksOrgY_ = -box.y;
  blocksGroup_->x = blocksOrgX_;
  blocksGroup_->y = blocksOrgY_;
}

void SceneLevel::startLevelTimers() {
  later(kStartSoundMs, [this] { ctx_.sounds->play(app::sounds::start); });
  if (!options_.debug) showUpBlocks();
  // The hint and training timers clear their own id as they fire, so that cancelLevelTimers never
  // cancels a timer that has already run.
  reapplyTimer_ = later(kReapplyHintMs, [this] {
    reapplyTimer_.reset();
    hooks_.hints->applyHint(*this, false);
  });
  if (!isDaily_ && levelIndex_ == 1) {
    trainingTimer_ = later(kTrainingMs, [this] {
      trainingTimer_.reset();
      hooks_.intro->showTraining(*this);
    });
  }
}

void SceneLevel::buildBlocks() {
  engine::Display& d = eng_.display();
  const Json& rec = *record_;
  imageSheet_.reset();
  if (isPicturePuzzle_) {
    const int imgW = static_cast<int>(platform::getInt(rec, "imgW").value_or(0));
    const int imgH = static_cast<int>(platform::getInt(rec, "imgH").value_or(0));
    const int rows = static_cast<int>(platform::getInt(rec, "imgRows").value_or(0));
    const int cols = static_cast<int>(platform::getInt(rec, "imgCols").value_or(0));
    // The four sizes must be positive: rows and columns are divisors below. If one is missing, the
    // sheet stays empty and the block factory receives a null sheet.
    if (imgW > 0 && imgH > 0 && rows > 0 && cols > 0) {
      const std::string file = isDaily_ ? ctx_.daily->imageFileName()
                                        : "x/" + platform::getString(rec, "imgRes").value_or("");
      // Frame sizes use whole-number division. A picture of 600 by 400 with 2 rows and 3 columns
      // gives six frames of 200 by 200; at a width of 610 the frame width would be 203, with one
      // pixel left over.
      imageSheet_ =
          d.newImageSheet(file, imgW / cols, imgH / rows, rows * cols,
                          isDaily_ ? platform::Folder::Documents : platform::Folder::Resource);
    }
  }
  blocksGroup_ = d.newGroup(qArea_.get());
  blocksGroup_->name = "blocksGroup";

  state_.levelIndex = isDaily_ ? 0 : levelIndex_;
  state_.isDaily = isDaily_;
  state_.progressKey = progressKey_;
  state_.newGameMode = newGameMode_;
  state_.colorFoundWords = colorFoundWords_;
  // A simulator does not count as Android here.
  state_.isAndroid = ctx_.device->isAndroid && !ctx_.device->isSimulator;
  // The two counters belong to a single level, and state_ is reused from one level to the next.
  state_.foundConseq = 0;
  state_.dummyMoves = 0;
  loadPuzzle(state_, rec, puzzle::blockViewFactory(style_, blocksGroup_, imageSheet_));
  // A restored daily record is the saved snapshot, which does not name its day.
  if (isDaily_) state_.hintKey = dailyHintKey(dailyId_);

  finding_ = std::make_unique<WordFinding>(state_, *table_, *effects_);
  finding_->startLevel();
}

void SceneLevel::startController() {
  const double W = eng_.display().area().width, H = eng_.display().area().height;
  puzzle::ControllerParams cp;
  // A pointer to the list, not a copy, so the controller must be gone before the blocks are
  // destroyed or the list is cleared.
  cp.blocks = &state_.blocks;
  cp.isImage = isPicturePuzzle_;
  cp.imgRows = state_.imgRows;
  cp.imgCols = state_.imgCols;
  cp.parent = blocksGroup_;
  // The limits reach one full screen size to each side of the origin, so a screen 800 wide allows
  // x from -800 to 800.
  cp.bounds = puzzle::DragBounds{-W, -H, W, H};
  cp.zoomController = zoom_.get();
  cp.enableJump = true;
  cp.gameMode = newGameMode_;
  cp.playSound = [this](std::string_view s) { ctx_.sounds->play(s); };
  cp.onBlockMoved = [this](const puzzle::DropReport& r) {
    // cleanLevel drops the word finding before the controller, so a drop may find no receiver.
    if (finding_) finding_->onBlockDropped(r);
  };
  controller_ = std::make_unique<puzzle::Controller>(eng_, std::move(cp));
}

void SceneLevel::showUpBlocks() {
  const std::vector<puzzle::BlockPtr> order = fit::showUpOrder(state_.blocks);
  const std::int64_t step = fit::showUpStep(order.size());
  std::int64_t k = 0;
  // k rises before it is used, so the first block also waits one step: a step of 50 gives delays
  // of 50, 100 and 150. A block without a drawing still takes its turn.
  for (const auto& b : order) {
    ++k;
    if (auto* v = puzzle::drawingOf(*b)) v->showUp(k * step);
  }
}

// Fits the scale to the blocks' box and moves the blocks group to suit. toggle chooses between the
// plain and the large fit according to the current scale, average blends the fit with the scale in
// use, and instant skips the tween.
void SceneLevel::adjustView(bool average, bool instant, bool toggle) {
  if (!controller_ || !zoom_ || !blocksGroup_) return;
  const puzzle::WrapperRect box = controller_->getWrapperRect();
  // Written as a negated comparison so that a NaN size is turned away along with an empty board.
  if (!(box.width > 0) || !(box.height > 0)) return;
  const double W = eng_.display().area().width, H = eng_.display().area().height;
  // Makes up for the area having been dragged: with orgX 400, the area at 460 and box.x 30, the
  // blocks go to x -90.
  const double tx = zoom_->orgX - qArea_->x - box.x;
  const double ty = zoom_->orgY - qArea_->y - box.y;

  double factor = fit::plain(box.width, box.height, W, H);
  if (toggle) {
    const double current = zoom_->scaleChange / zoom_->orgImageScale;
    factor = fit::toggle(current, factor, fit::large(box.width, box.height, W, H));
  }
  if (average) factor = fit::average(zoom_->scaleChange, zoom_->orgImageScale, factor);

  // An earlier fit may still be moving the group; left running, it would pull against the new
  // position.
  if (blocksTween_) eng_.tweens().cancel(blocksTween_);
  blocksTween_ = 0;
  if (instant) {
    zoom_->scaleBy(factor, false);
    blocksGroup_->x = tx;
    blocksGroup_->y = ty;
  } else {
    zoom_->scaleBy(factor, true);
    engine::TweenSpec t;
    t.props = {{Prop::X, tx}, {Prop::Y, ty}};
    t.time = kFitMs;
    t.easing = engine::easing::inCirc;
    blocksTween_ = eng_.tweens().to(blocksGroup_, t);
  }
}

void SceneLevel::saveStatus() {
  if (!record_) return;
  progress_.saveStatus(state_);
}

// Takes down what belongs to one level and keeps the board area, background, zoom view, header and
// footer for the next. The word finding goes first, then the controller, then the blocks, since
// each works on what follows it. The saved progress is left alone; callers who want it gone remove
// it themselves.
void SceneLevel::cleanLevel() {
  imageSheet_.reset();
  hooks_.intro->restartTraining(*this, true);
  cancelLevelTimers();
  finding_.reset();
  controller_.reset();
  for (const auto& b : state_.blocks)
    if (b) b->destroy();
  state_.blocks.clear();
  state_.words2Blocks.clear();
  if (blocksGroup_) blocksGroup_->removeSelf();
  blocksGroup_.reset();
  header_->removeClueImage();
  state_.foundConseq = 0;
  if (zoom_) zoom_->reset(false);
  hideFooter(0, 300);
  hooks_.hints->removeHintHeader();
  hooks_.timer->destroy();
}

// Stops only the hint and training timers; others started through later, such as the start sound,
// are cancelled by their tag.
void SceneLevel::cancelLevelTimers() {
  if (reapplyTimer_) eng_.timers().cancel(*reapplyTimer_);
  if (trainingTimer_) eng_.timers().cancel(*trainingTimer_);
  reapplyTimer_.reset();
  trainingTimer_.reset();
}

void SceneLevel::levelRestart() {
  // Read before cleanLevel empties the list; the achievement below depends on exactly two blocks
  // having been left.
  const std::size_t blocksLeft = state_.blocks.size();
  // Must come before showLevel, which would otherwise load the saved progress and bring the old
  // position back.
  progress_.saveLevel(progressKey_, std::nullopt);
  cleanLevel();
  showLevel(true);
  if (blocksLeft == 2) ctx_.aches->unlock("restart");
  if (isDaily_) {
    ctx_.daily->puzzleFlush();
    leaveTo(kMainMenu);
  }
}

// Ignored unless a handler for going on is set and marked ready.
void SceneLevel::showDaily(const std::string& dailyId) {
  if (goOn_ && goOnReady_) goOn(true, dailyId);
}

void SceneLevel::jumpToLevel(int level) {
  eng_.tweens().cancelAll();
  cancelLevelTimers();
  // Jumping rewrites the player's progress, downwards too: a jump to level 20 records 19 as the
  // highest solved.
  ctx_.settings->set(settings::maxSolvedLevelKey, level - 1);
  ctx_.dailyTag->remove();
  playInPlace(level);
}

// A string names a daily puzzle and a number a level. A value of any other type leaves the
// identity as it is, and the current level opens again.
void SceneLevel::playInPlace(const Json& next) {
  cleanLevel();
  if (zoom_) zoom_->reset(false);
  if (next.is_string()) {
    setDaily(next.get<std::string>());
  } else if (next.is_number()) {
    setLevel(static_cast<int>(next.get<double>()));
  }
  showLevel(true);
}

void SceneLevel::forgetProgress() {
  progress_.saveLevel(progressKey_, std::nullopt);
}

void SceneLevel::goOn(bool dailyTap, const Json& target) {
  if (!goOn_) return;
  // The handler may clear itself: it runs from a copy.
  GoOn handler = goOn_;
  handler(dailyTap, target);
}

// ---- Footer ------------------------------------------------------------------------------------

void SceneLevel::showFooter(int64_t delay, int64_t time) {
  if (footer_) footer_->show(delay, time);
}

void SceneLevel::hideFooter(int64_t delay, int64_t time) {
  if (footer_) footer_->hide(delay, time);
}

bool SceneLevel::skipOffered() const {
  return footer_ && footer_->skipOffered();
}

// ---- Showing and hiding ------------------------------------------------------------------------

void SceneLevel::show(engine::Phase phase, const nlohmann::json&) {
  engine::SceneManager& scenes = eng_.scenes();
  if (phase == engine::Phase::Will) {
    // A return target set earlier is kept; the main menu is only the fallback.
    if (scenes.returnTo().empty()) scenes.setReturnTo(kMainMenu);
    return;
  }
  ctx_.crash->log(std::string(kName) + " did show");
  header_->listenForCoins([this](const engine::BusEvent& e) { onCoinsChanged(e); });
  // Android: what the offer wall has credited since it was last asked.
  if (ctx_.offerWall) {
    if (const long earned = ctx_.offerWall->creditedCoins(); earned > 0)
      ctx_.wallet->update(earned, std::string("fyber"));
  }
  hooks_.extras->hideMakersTag();
  // With the default start level of 1 the comparison is against 0, so the particles appear before
  // a level has been solved.
  if (ctx_.settings->getInt(settings::maxSolvedLevelKey) >=
      ctx_.config->getInt(conf::snowStartLevel, 1) - 1) {
    emitter_ = engine::newEmitter(eng_, qArea_.get(), kParticles);
    if (emitter_) {
      emitter_->name = "fireflies";
      emitter_->ambient = true;
    }
  }
  // The check for an existing listener keeps a second show from registering the keys twice.
  if (options_.debug && !keyListener_) {
    keyListener_ = eng_.input().addKeyListener([this](const engine::KeyEvent& e) {
      return e.phase == engine::KeyPhase::Down && onDebugKey(e);
    });
  }
}

// Before the slide everything that could still call into the scene is stopped: banner listener,
// tweens, timers, coin events and keys. Once the screen is hidden, the scene is removed.
void SceneLevel::hide(engine::Phase phase) {
  if (phase == engine::Phase::Will) {
    ctx_.banner->setStateListener(nullptr);
    eng_.tweens().cancelAll();
    ctx_.dailyTag->remove();
    cancelLevelTimers();
    hooks_.intro->restartTraining(*this, true);
    hooks_.timer->destroy();
    eng_.timers().cancelTag(kTimerTag);
    header_->stopListeningForCoins();
    if (keyListener_) eng_.input().removeListener(*keyListener_);
    // Cleared so that the destructor does not remove the same listener again.
    keyListener_.reset();
    return;
  }
  // The next visit builds the screen anew. Nothing may touch this scene after this call.
  eng_.scenes().removeHidden();
}

// Coin changes from other sources, or without a requested video, are ignored. A video watched to
// skip completes the level; otherwise it pays for a hint.
void SceneLevel::onCoinsChanged(const engine::BusEvent& e) {
  if (!videoRequested_ || platform::getString(e.fields, "src").value_or("") != "video") return;
  // A watched video pays for what it was started for, once.
  videoRequested_ = false;
  if (ctx_.settings->getString(settings::videoWatchedFor) == "skip") {
    // Set back to "hint" before the level completes, so that a later video is not taken for
    // another skip.
    ctx_.settings->set(settings::videoWatchedFor, "hint");
    hooks_.completion->levelCompleted(*this, true);
    return;
  }
  // The price, 10 by default, is taken only when applyHint reports success; a hint that could not
  // be applied costs nothing.
  if (hooks_.hints->applyHint(*this, true)) {
    ctx_.wallet->update(-ctx_.config->getInt(conf::revealSylCost, 10));
  }
}

// The arrow keys wrap around: left from level 1 goes to the last level, right from the last goes
// to 1, and from a daily puzzle both lead to level 1. The result says whether the key was used.
bool SceneLevel::onDebugKey(const engine::KeyEvent& e) {
  const int last = static_cast<int>(catalogue_.size());
  if (last < 1) return false;
  if (e.keyName == "left") {
    int target = isDaily_ ? 1 : levelIndex_ - 1;
    if (target < 1) {
      target = last;
      toast_.show("Last...");
    }
    jumpToLevel(target);
    return true;
  }
  if (e.keyName == "right") {
    int target = isDaily_ ? 1 : levelIndex_ + 1;
    if (target > last) {
      target = 1;
      toast_.show("First...");
    }
    jumpToLevel(target);
    return true;
  }
  if (e.keyName == "h") {
    later(kTrainingMs, [this] { hooks_.intro->showTraining(*this); });
    return true;
  }
  return false;
}

}  // namespace velkoro::level
