/*
 * Shows one pack's levels as a scrolling list and opens the level that is tapped. The create step
 * settles the pack and the player's progress in it, then inserts rows that carry only a kind and a
 * position; renderRow draws them from that. Drawing and tapping both read lastSolved_ and
 * lastOpened_, which are set once in create, so they agree on what is open. Hiding removes the
 * scene, so the next visit counts the progress afresh.
 */
#include "screens/scene_levels.h"

#include <algorithm>

#include "app/colors.h"
#include "app/configuration.h"
#include "app/consts.h"
#include "app/services.h"
#include "app/settings.h"
#include "app/sounds.h"
#include "comm/crash_report.h"
#include "app/scene_names.h"
#include "comm/image_util.h"
#include "economy/pack_lock.h"
#include "engine/text/utf8.h"
#include "screens/games_banner.h"
#include "screens/makers_tag.h"
#include "screens/menu_rows.h"
#include "screens/popup_dialog.h"
#include "screens/tada.h"

namespace velkoro::screens {

namespace settings = app::settings;
namespace conf = app::conf;
using platform::Json;

// Swaps the record's clue for a disguised one and keeps the real one under orgClue. That key also
// marks the work as done: rows can be drawn repeatedly, and a second pass would otherwise store
// the disguise as the real clue. Returns whether the record changed.
bool disguiseClue(Json& record, bool solved, int levelIndex, long jigMysStartLevel) {
  if (!record.is_object() || record.contains("orgClue")) return false;
  const std::string clue = platform::getString(record, "clue").value_or("");
  std::optional<std::string> shown;
  const Json* mys = platform::member(record, "mys");
  if (mys && platform::asBool(*mys).value_or(false) && !solved) {
    // Splits by characters, not bytes, so a letter of several bytes is not cut. The clue "cat"
    // becomes the prefix, "c" and three dots.
    const auto chars = text::utf8::characters(clue);
    shown = std::string(kMysteryPrefix) + (chars.empty() ? "" : std::string(chars.front())) + "...";
  } else if (platform::member(record, "imgRes") && levelIndex >= jigMysStartLevel) {
    shown = kPictureDisguise;
  }
  if (!shown) return false;
  record["orgClue"] = clue;
  record["clue"] = *shown;
  return true;
}

bool clueIsPicture(const std::string& clue) {
  // The search starts at the second character, so the letters must follow something: "cat.png" is
  // a picture, a bare "png" is not.
  const auto png = clue.find("png", 1), jpg = clue.find("jpg", 1);
  return png != std::string::npos || jpg != std::string::npos;
}

std::string packBackground(int pack) {
  static const char* names[] = {"green", "yellow", "cyan"};
  // The colours repeat every three packs: pack 4 is green again. Adding 3 before the second
  // remainder keeps the index in range for numbers below 1, since -1 % 3 is -1 in C++; pack 0
  // gives cyan.
  return std::string(names[((pack - 1) % 3 + 3) % 3]) + ".png";
}

SceneLevels::SceneLevels(app::Context& ctx, std::function<const puzzle::Catalogue&()> catalogue)
    : ctx_(ctx), eng_(*ctx.engine), catalogue_(std::move(catalogue)) {}

// Clears the shared self pointer first. The callbacks hold it weakly and test what it points to,
// so one that fires while the list and header are being torn down finds null and does nothing.
SceneLevels::~SceneLevels() {
  *self_ = nullptr;
  list_.reset();
  header_.reset();
}

void SceneLevels::create(const nlohmann::json& params) {
  engine::Display& d = eng_.display();
  app::Context* c = &ctx_;
  // Progress and the all-open switch are passed as functions, so PackInfo can read the current
  // values and not a copy made here.
  packs_ = std::make_unique<puzzle::PackInfo>(
      catalogue_(),
      [c] { return static_cast<long>(c->settings->getInt(settings::maxSolvedLevelKey)); },
      [c] { return c->consts->allOpen(); });

  // The pack: the one asked for, else the one last viewed; one that does not exist is the first.
  std::optional<int64_t> asked;
  if (const Json* p = platform::member(params, "packIndex")) asked = platform::asInt(*p);
  const int64_t num = asked.value_or(ctx_.settings->getInt(settings::lastViewPack));
  pack_ = packs_->pack(static_cast<int>(num));
  // The catalogue must hold a pack 1, because pack_ is used without a further check.
  if (!pack_) pack_ = packs_->pack(1);
  packNum_ = pack_->num;
  levels_ = packs_->getLevels(*pack_);
  const long maxSolved = ctx_.settings->getInt(settings::maxSolvedLevelKey);
  const long solvedInAll = std::min<long>(maxSolved, packs_->numOfPuzzles());
  // Counts the solved levels within this pack, taking 12 for each pack before it. With 30 solved,
  // pack 3 has 30 - 24 = 6, pack 1 is capped at 12, and pack 5 gets -18, which leaves all its
  // positions closed.
  lastSolved_ = static_cast<int>(std::min<long>(solvedInAll - (packNum_ - 1) * 12L, 12));
  // The level after the last solved one is open too, but not past the pack's end: 6 solved opens
  // 7, and 12 solved in a pack of 12 stays at 12.
  lastOpened_ = std::min(lastSolved_ + 1, static_cast<int>(levels_.size()));
  bgColor_ = packBackground(packNum_);
  jigMysStartLevel_ = ctx_.config->getInt(conf::jigMysStartLevel, 1000);

  addMenuBackground(ctx_, view(), "res/ui/bg_" + bgColor_);

  std::weak_ptr<SceneLevels*> weak = self_;
  engine::TableViewOptions o = menuListOptions(ctx_);
  o.onRowRender = [weak](engine::RowRenderEvent& e) {
    if (auto s = weak.lock(); s && *s) (*s)->renderRow(e);
  };
  o.onRowTouch = [weak](engine::RowTouchEvent& e) {
    auto s = weak.lock();
    // Only a release opens a level; the other touch phases are ignored.
    if (!s || !*s || e.phase != engine::RowTouchPhase::Release) return;
    if (e.params.value("kind", "") == "level") (*s)->levelTapped(e.params.value("position", 0));
  };
  list_ = std::make_unique<engine::TableView>(eng_, &view(), o);
  const bool allOpen = ctx_.consts->allOpen();
  for (size_t i = 0; i < levels_.size(); ++i) {
    const int position = static_cast<int>(i) + 1;
    Json& rec = *levels_[i];
    if (rec.is_object()) {
      // Writes the state into the level's own record, where other readers of that record can find
      // it. A position counts from 1, so position 2 in a pack starting at level 25 is level 26.
      rec["isOpen"] = position <= lastOpened_ || allOpen;
      rec["isSolved"] = position <= lastSolved_;
      rec["levelIndex"] = position + pack_->startLevel - 1;
    }
    list_->insertRow(kLevelRowHeight, {{"kind", "level"}, {"position", position}});
  }
  list_->insertRow(kBannerRowHeight, {{"kind", "banner"}});

  header_ = std::make_unique<MenuHeader>(ctx_, view(), [weak] {
    auto s = weak.lock();
    if (!s || !*s) return;
    (*s)->eng_.scenes().gotoScene(kPacks,
                                  {.effect = engine::Effect::SlideRight, .time = kSlideMs});
  });
  const engine::Color white = ctx_.colors->headerTextColor();
  // A numeric name is drawn apart from the word, as it uses another font and size.
  if (pack_->numericName) {
    auto word = d.newText(&header_->titleGroup(), kPackWord, 0, 0,
                          text::centred(ctx_.consts->text(app::consts::rounded2), 55));
    word->name = "title";
    word->fill = white;
    auto number = d.newText(&header_->titleGroup(), pack_->name, 0, 0,
                            text::centred(ctx_.consts->text(app::consts::dialogText), 61));
    number->name = "titleNumber";
    number->fill = white;
    // Arabic reads from right to left, so the number goes left of the word. For a word 100 wide at
    // x 0 the number's right edge is at -56, a gap of 6 from the word.
    number->x = word->x - 0.56 * word->width() - number->width() / 2;
  } else {
    auto title = d.newText(&header_->titleGroup(), std::string(kPackWord) + pack_->name, 0, 0,
                           text::centred(ctx_.consts->text(app::consts::rounded1), 60));
    title->name = "title";
    title->fill = white;
  }
  // Comes last, when the title texts are already in the group it fits.
  header_->fitTitle();
}

void SceneLevels::renderRow(engine::RowRenderEvent& e) {
  const std::string kind = e.params.value("kind", "");
  if (kind == "level") {
    renderLevel(e.row, e.height, e.params.value("position", 0));
  } else if (kind == "banner") {
    ctx_.gamesBanner->show(&e.row, {.x = e.width / 2, .y = e.height / 2 + 60, .height = 0});
  }
}

void SceneLevels::renderLevel(engine::Group& row, double height, int position) {
  // Positions count from 1, so the 0 used for a row without a position draws nothing.
  if (position < 1 || position > static_cast<int>(levels_.size())) return;
  engine::Display& d = eng_.display();
  // Sizes are given for a width of 800 and scaled by s: at a width of 1000, s is 1.25 and a 60
  // becomes 75.
  const double W = d.area().width, s = W / 800, rowW = 0.92 * W;
  const engine::Color blue = ctx_.colors->toRGB(app::colors::darkBlue);
  Json& rec = *levels_[position - 1];
  const bool solved = position <= lastSolved_;
  const bool open = position <= lastOpened_ || ctx_.consts->allOpen();
  const int levelIndex = position + pack_->startLevel - 1;

  auto g = d.newGroup(&row);
  g->name = "level" + std::to_string(levelIndex);
  g->x = W / 2;
  g->y = height / 2;
  auto plate = rowBackground(ctx_, *g, 0, 0, rowW);
  // Must run before the clue is read, because it replaces the text in the record.
  disguiseClue(rec, solved, levelIndex, jigMysStartLevel_);
  const std::string clue = platform::getString(rec, "clue").value_or("");
  auto clueText = d.newText(g.get(), open ? clue : kLockedClue, 0, 5,
                            {ctx_.consts->text(app::consts::rounded2), 60, rowW - 260 * s, 0,
                             boxAlign(*ctx_.device)});
  clueText->name = "clue";
  clueText->fill = blue;
  clueText->marks.sitsOn = plate;
  // The clue's box lies between the marks at the row's two ends, clear of both.
  double clueLeft = -(rowW - 260 * s) / 2, clueRight = (rowW - 260 * s) / 2;
  // At a width of 800 the play mark has its centre at -293 and is 79 wide, so the clue must start
  // at -293 + 39.5 + 24 = -229.5, inside the initial -238.
  auto leftMark = [&](engine::DisplayObject& o) {
    o.marks.keepClear = true;
    clueLeft = std::max(clueLeft, o.x + o.width() / 2 + 24 * s);
  };
  // At a width of 800 the number is centred at 308, so it cuts into the box only when it is wider
  // than 108.
  auto rightMark = [&](engine::DisplayObject& o) {
    o.marks.keepClear = true;
    clueRight = std::min(clueRight, o.x - o.width() / 2 - 16 * s);
  };

  if (open) {
    if (solved) {
      if (auto done = d.newImageRect(g.get(), "res/ui/lvl_btn_done.png", 51 * s, 35 * s)) {
        done->name = "done";
        done->x = -rowW / 2 + 75 * s;
        done->fill = blue;
        leftMark(*done);
      }
    } else if (auto play = d.newImageRect(g.get(), "res/ui/lvl_btn_play.png", 79 * s, 79 * s)) {
      play->name = "play";
      play->x = -rowW / 2 + 75 * s;
      play->fill = ctx_.colors->toRGB(app::colors::yellow);
      leftMark(*play);
    }
    auto number = d.newText(g.get(), std::to_string(levelIndex), rowW / 2 - 60 * s, 0,
                            text::centred(ctx_.consts->text(app::consts::numFont), 45));
    number->name = "number";
    number->fill = blue;
    number->marks.sitsOn = plate;
    rightMark(*number);
    // Looks at the clue as it stands after disguiseClue, so a disguised level is judged by its
    // disguise and not by its real clue.
    if (clueIsPicture(clue)) {
      const double size = 120 * s;
      if (auto pic = d.newImageRect(g.get(), "y/" + clue, size, size)) {
        pic->name = "cluePicture";
        pic->marks.keepClear = true;
        pic->x = number->x - number->width() / 2 - 12 - size / 2;
        // The text is hidden only once the picture exists; when the image is missing, the clue's
        // text stays as the fallback.
        clueText->isVisible = false;
      }
    }
  } else {
    if (auto lock = d.newImageRect(g.get(), kLockImage, 57 * s, 77 * s)) {
      lock->name = "lock";
      lock->x = rowW / 2 - 60 * s;
      lock->fill = blue;
      rightMark(*lock);
    }
    g->alpha = 0.85;
  }
  // One line or two inside the row, smaller when they would not fit.
  if (clueText->isVisible) {
    // Done after all the marks are placed, since they settle the free width. The text is then
    // centred between them: limits of -229.5 and 238 put it at 4.25.
    fitRowText(*clueText, clueRight - clueLeft, plate->height() - 40, 2);
    clueText->x = (clueLeft + clueRight) / 2;
  }
}

// A tap passes two checks before the level opens: a closed level only explains itself in a popup,
// and a held-back one leads to the packs screen. The tap sound and the hiding of the tag wait
// until both are passed.
void SceneLevels::levelTapped(int position) {
  if (position < 1 || position > static_cast<int>(levels_.size())) return;
  const bool open = position <= lastOpened_ || ctx_.consts->allOpen();
  if (!open) {
    Popup(ctx_).show({.title = "المرحلة مغلقة",
                      .text = "عليك اجتياز جميع المراحل السابقة",
                      .width = 500,
                      .height = 360,
                      .positiveText = "حســـــــــناً",
                      .hasCancel = false});
    return;
  }
  // A held-back pack's list is reached without its offer only through the pack viewed last; its
  // levels lead back to the packs screen, which makes the offer.
  if (economy::levelHeldBack(ctx_, position + pack_->startLevel - 1)) {
    eng_.scenes().gotoScene(kPacks, {.effect = engine::Effect::SlideRight,
                                     .time = kSlideMs,
                                     .params = {{app::scene::param::heldBackPack, pack_->num}}});
    return;
  }
  ctx_.sounds->play(app::sounds::tap);
  ctx_.makersTag->hide();
  engine::SceneManager& scenes = eng_.scenes();
  // Names this list as the place to return to before leaving for the level.
  scenes.setReturnTo(kName);
  scenes.gotoScene(kLevel,
                   {.effect = engine::Effect::SlideLeft,
                    .time = kSlideMs,
                    .params = {{"levelIndex", position + pack_->startLevel - 1},
                               {"bgColor", bgColor_}}});
}

// Celebrates a progress step once. A step above the stored one is saved before the dialog opens,
// so coming back with the same step shows nothing: with 2 stored, step 3 is shown and a second 3
// is not. Returns whether the dialog was shown.
bool SceneLevels::showCongTada(const nlohmann::json& params) {
  const Json* step = platform::member(params, "congProgress");
  const auto progress = step ? platform::asInt(*step) : std::nullopt;
  if (!progress || *progress <= ctx_.settings->getInt(settings::progressShared)) return false;
  ctx_.settings->set(settings::progressShared, *progress);
  const long maxSolved = ctx_.settings->getInt(settings::maxSolvedLevelKey);
  std::weak_ptr<SceneLevels*> weak = self_;
  // Copied by value so that the callback does not depend on pack_.
  const int endLevel = pack_->endLevel;
  TadaOptions o;
  o.parent = &view();
  o.title = "أحســـنت !";
  o.levelCompleted = static_cast<int>(maxSolved);
  o.onCancel = [weak, endLevel](TadaDialog&) {
    auto s = weak.lock();
    if (!s || !*s) return;
    SceneLevels& self = **s;
    // The pack is done: on to the packs, where the next one is open.
    if (self.ctx_.settings->getInt(settings::maxSolvedLevelKey) == endLevel)
      self.eng_.scenes().gotoScene(kPacks, {.effect = engine::Effect::SlideRight,
                                            .time = kSlideMs});
  };
  Tada(ctx_).show(std::move(o));
  return true;
}

void SceneLevels::show(engine::Phase phase, const nlohmann::json& params) {
  if (phase == engine::Phase::Will) {
    eng_.scenes().setReturnTo(kPacks);
    // Brings the furthest open row to the middle of the screen, counting no further than row 9.
    // With a pitch of 100 and a height of 800, row 7 gives 700 - 400 = 300. The second limit stops
    // at the list's end, and a result of 0 or less leaves the list at the top.
    const int k = std::min(lastOpened_, 12 - 3);
    const double H = eng_.display().area().height;
    const double nominal = kNominalPitch * static_cast<double>(levels_.size());
    const double offset = std::min(kNominalPitch * k - H / 2, nominal - list_->height());
    if (offset > 0) list_->scrollToY(offset, k > 2 ? 0 : 500);
    return;
  }
  ctx_.crash->log(std::string(kName) + " did show");
  // This is the pack that create falls back to when no pack is asked for.
  ctx_.settings->set(settings::lastViewPack, packNum_);
  showCongTada(params);
  header_->listenForCoins();
  // The catalogue lays out each pack with the number of pictures it had when first viewed.
  Json images = ctx_.settings->get(settings::packImages);
  if (!images.is_object()) images = Json::object();
  const std::string key = std::to_string(packNum_);
  // Written only on the first view, so a later change in the configuration does not alter the
  // number stored for this pack.
  if (!images.contains(key)) {
    images[key] = ctx_.config->get(conf::imagesInPack);
    ctx_.settings->set(settings::packImages, images);
  }
}

void SceneLevels::hide(engine::Phase phase) {
  if (phase == engine::Phase::Will) {
    // Pairs with listenForCoins in show and runs before the scene is removed, while the header
    // still exists.
    header_->stopListeningForCoins();
    return;
  }
  // The next visit builds the screen anew. Nothing may touch this scene after this call.
  eng_.scenes().removeHidden();
}

}  // namespace velkoro::screens
