/*
 * Builds the scrolling list of packs and decides where a tap leads: a closed notice, an offer to
 * open the pack for coins, or its levels. Rows are laid out once as small JSON records, and the
 * list calls back to draw a row or report a touch, telling rows apart by "kind". Row taps and the
 * heldBackPack parameter both pass through packTapped, so they meet the same checks. Callbacks
 * hold a weak handle to self_, since a dialog may answer after the scene has gone. The list and
 * header exist from create on, so show and hide must come after it.
 */
#include "screens/scene_packs.h"

#include <algorithm>

#include "app/colors.h"
#include "app/configuration.h"
#include "app/consts.h"
#include "app/scene_names.h"
#include "app/services.h"
#include "app/settings.h"
#include "app/sounds.h"
#include "comm/crash_report.h"
#include "comm/image_util.h"
#include "daily/daily_puzzle.h"
#include "economy/hint_shop.h"
#include "economy/pack_lock.h"
#include "engine/core/native.h"
#include "screens/makers_tag.h"
#include "screens/menu_rows.h"
#include "screens/popup_dialog.h"

namespace velkoro::screens {

namespace settings = app::settings;
namespace conf = app::conf;
using platform::Json;

namespace {
constexpr const char* kLockedTitle = "المجموعة مغلقة";
constexpr const char* kLockedText = "عليك اجتياز جميع المراحل السابقة";
constexpr const char* kLockedYes = "حســـــــــناً";
}  // namespace

// The words for one and two carry the number themselves, so no digits are written for them. The
// daily adjective has to agree as well: 7 gives "7 ألغاز يومية" and 12 gives "12 لغزاً يومياً".
std::string countingPhrase(long n, bool daily) {
  // Arabic counts one and two with the noun alone (the number follows as a word, or the dual),
  // three to ten with a plural, and from eleven on with an accusative singular.
  if (n == 1) return daily ? "لغز يومي واحد" : "لغز واحد";
  if (n == 2) return daily ? "لغزان يوميان" : "لغزان";
  if (n >= 3 && n <= 10) return std::to_string(n) + (daily ? " ألغاز يومية" : " ألغاز");
  return std::to_string(n) + (daily ? " لغزاً يومياً" : " لغزاً");
}

ScenePacks::ScenePacks(app::Context& ctx, std::function<const puzzle::Catalogue&()> catalogue)
    : ctx_(ctx), eng_(*ctx.engine), catalogue_(std::move(catalogue)) {}

// The cell is nulled first, so a callback that runs while the views are torn down finds null and
// does nothing. Both views go before the packs and promotions that their rows are drawn from.
ScenePacks::~ScenePacks() {
  *self_ = nullptr;
  list_.reset();
  header_.reset();
}

void ScenePacks::create(const nlohmann::json&) {
  engine::Display& d = eng_.display();
  const double H = d.area().height;
  app::Context* c = &ctx_;
  packs_ = std::make_unique<puzzle::PackInfo>(
      catalogue_(),
      [c] { return static_cast<long>(c->settings->getInt(settings::maxSolvedLevelKey)); },
      [c] { return c->consts->allOpen(); });

  addMenuBackground(ctx_, view(), "res/ui/bg_yellow.png");

  std::weak_ptr<ScenePacks*> weak = self_;
  engine::TableViewOptions o = menuListOptions(ctx_);
  o.onRowRender = [weak](engine::RowRenderEvent& e) {
    if (auto s = weak.lock(); s && *s) (*s)->renderRow(e);
  };
  o.onRowTouch = [weak](engine::RowTouchEvent& e) {
    if (auto s = weak.lock(); s && *s) (*s)->rowTouched(e);
  };
  list_ = std::make_unique<engine::TableView>(eng_, &view(), o);

  const long a = ctx_.config->getInt(conf::crossPackA);
  const long b = ctx_.config->getInt(conf::crossPackB);
  const auto& all = packs_->packs();
  for (size_t i = 0; i < all.size(); ++i) {
    const puzzle::Pack& p = all[i];
    list_->insertRow(kPackRowHeight, {{"kind", "pack"}, {"num", p.num}});
    // Ends as the number of the last open pack in catalogue order; with none open it keeps its
    // initial 1.
    if (packs_->isOpen(p)) lastOpened_ = p.num;
    const long pos = static_cast<long>(i) + 1;
    // A promotion follows the b-th pack in each run of a packs. With a = 5 and b = 2 it comes
    // after positions 2, 7 and 12: for 7, (7 - 1) % 5 + 1 = 2. A value of a up to 3 turns
    // promotions off, which also keeps zero out of the remainder, and a b outside 1..a matches no
    // position.
    if (a > 3 && (pos - 1) % a + 1 == b) list_->insertRow(kPromotionRowHeight, {{"kind", "promo"}});
  }
  list_->insertRow(kBannerRowHeight, {{"kind", "banner"}});

  header_ = std::make_unique<MenuHeader>(ctx_, view(), [weak] {
    if (auto s = weak.lock(); s && *s) (*s)->goBack();
  });
  auto title = d.newText(&header_->titleGroup(), kTitle, 0, 0,
                         text::centred(ctx_.consts->text(app::consts::rounded1), 60));
  title->name = "title";
  title->fill = ctx_.colors->headerTextColor();
  header_->fitTitle();

  if (!ctx_.makersTag->isOnScreen())
    ctx_.makersTag->show({.y = H - 100, .delay = 300, .onlyIfNew = true});
}

// Searches the rows because promotions shift the packs down: with one after the second pack, the
// third pack sits in row 4.
int ScenePacks::rowOfPack(int num) const {
  for (int i = 1; i <= list_->numRows(); ++i) {
    const Json& p = list_->rowParams(i);
    if (p.value("kind", "") == "pack" && p.value("num", 0) == num) return i;
  }
  return 0;
}

void ScenePacks::renderRow(engine::RowRenderEvent& e) {
  const std::string kind = e.params.value("kind", "");
  if (kind == "pack") {
    if (const puzzle::Pack* p = packs_->pack(e.params.value("num", 0)))
      renderPackRow(ctx_, *packs_, *p, e.row, e.height / 2);
  } else if (kind == "promo") {
    // The choice is stored under the row index, an empty one included, so a redraw shows the same
    // game and rowTouched opens the link of the game that was drawn.
    auto it = promotions_.find(e.index);
    if (it == promotions_.end()) {
      std::optional<PromotedGame> game;
      game = ctx_.gamesBanner->pickGame();
      it = promotions_.emplace(e.index, std::move(game)).first;
    }
    // With no game to promote the row stays empty.
    if (it->second) renderPromotionRow(ctx_, *it->second, e.row, e.height / 2);
  } else if (kind == "banner") {
    renderBannerTitle(ctx_, e.row, 60);
    ctx_.gamesBanner->show(&e.row, {.x = e.width / 2, .y = e.height / 2 + 60, .height = 0});
  }
}

void ScenePacks::rowTouched(engine::RowTouchEvent& e) {
  if (e.phase != engine::RowTouchPhase::Release) return;
  const std::string kind = e.params.value("kind", "");
  if (kind == "pack") {
    packTapped(e.params.value("num", 0));
  } else if (kind == "promo") {
    auto it = promotions_.find(e.index);
    if (it != promotions_.end() && it->second)
      ctx_.linkOpener->openURL(ctx_.gamesBanner->getLink(it->second->id));
  }
}

// A pack that is not open yet gets the plain notice, so the coin offer can't be used to skip
// ahead. The lock facts are gathered anew on each tap rather than kept from when the list was
// built. An unknown number does nothing.
void ScenePacks::packTapped(int num) {
  const puzzle::Pack* pack = packs_->pack(num);
  if (!pack) return;
  if (!packs_->isOpen(*pack)) {
    Popup(ctx_).show({.title = kLockedTitle,
                      .text = kLockedText,
                      .width = 500,
                      .height = 360,
                      .positiveText = kLockedYes,
                      .hasCancel = false});
    return;
  }
  const economy::PackLockFacts facts = economy::packLockFacts(ctx_);
  if (auto limit = economy::heldBack(facts, num)) {
    showLocked(*pack, *limit, facts.dailiesSolved);
    return;
  }
  ctx_.sounds->play(app::sounds::tap);
  goToLevels(num);
}

// Names both the full requirement and what is left of it: with 10 needed and 7 solved it speaks of
// 10 daily puzzles, then of 3 remaining. Nothing is charged here; agreeing leads to a second
// confirmation in buyPack, or to the hint shop when coins fall short.
void ScenePacks::showLocked(const puzzle::Pack& pack, const PackLimit& limit, long solved) {
  const std::string price = std::to_string(limit.price);
  const std::string text = "سيتم فتح المجموعة بعد حل " + countingPhrase(limit.needed, true) +
                           " (باقي " + countingPhrase(limit.needed - solved, false) +
                           ") أو مقابل " + price + " قطعة\n هل تريد فتح المجموعة الآن مقابل " +
                           price + " قطعة؟";
  std::weak_ptr<ScenePacks*> weak = self_;
  // The answer comes after this call has returned, so the callback keeps the number and cost by
  // value and looks the pack up again.
  const int num = pack.num;
  const long cost = limit.price;
  Popup(ctx_).show({.title = "المجموعة مغلقة !",
                    .text = text,
                    .width = 0.85 * eng_.display().area().width,
                    .height = 500,
                    .positiveText = "حسناً",
                    .negativeText = "لا",
                    .onComplete =
                        [weak, num, cost](const std::string& answer, const engine::TapEvent&) {
                          auto s = weak.lock();
                          if (!s || !*s || answer != "positive") return;
                          ScenePacks& self = **s;
                          if (self.ctx_.wallet->coins() >= cost) {
                            if (const puzzle::Pack* p = self.packs_->pack(num))
                              self.buyPack(*p, cost);
                          } else {
                            // Not enough coins: where coins are earned.
                            economy::openHintShop(self.eng_);
                          }
                        },
                    .hasCancel = false});
}

void ScenePacks::buyPack(const puzzle::Pack& pack, long price) {
  std::weak_ptr<ScenePacks*> weak = self_;
  const int num = pack.num;
  Popup(ctx_).show({.title = "فتح مجموعة جديدة",
                    .text = "سيتم فتح المجموعة مقابل " + std::to_string(price) + " قطعة؟",
                    .width = 500,
                    .height = 400,
                    .positiveText = "حسناً",
                    .negativeText = "لا",
                    .onComplete =
                        [weak, num, price](const std::string& answer, const engine::TapEvent&) {
                          auto s = weak.lock();
                          if (!s || !*s || answer != "positive") return;
                          ScenePacks& self = **s;
                          app::Context& c = self.ctx_;
                          // Paid once: a second confirmation of the same pack finds it bought
                          // already.
                          Json bought = c.settings->get(settings::purchasedPacks);
                          // Purchases are one JSON object keyed by pack number as text, such as
                          // {"12": true}. Any other kind of value counts as no purchases.
                          if (!bought.is_object()) bought = Json::object();
                          if (bought.contains(std::to_string(num))) {
                            self.goToLevels(num);
                            return;
                          }
                          // The balance is checked again because it may have changed since the
                          // offer was accepted. With too few coins nothing is taken or recorded.
                          if (c.wallet->coins() < price) return;
                          c.wallet->update(-price);
                          bought[std::to_string(num)] = true;
                          c.settings->set(settings::purchasedPacks, bought);
                          c.sounds->play(app::sounds::tap);
                          self.goToLevels(num);
                        },
                    .hasCancel = true});
}

void ScenePacks::goToLevels(int num) {
  eng_.scenes().gotoScene(
      kLevels,
      {.effect = engine::Effect::SlideLeft, .time = kSlideMs, .params = {{"packIndex", num}}});
}

void ScenePacks::goBack() {
  eng_.scenes().gotoScene(kMainMenu, {.effect = engine::Effect::SlideRight, .time = kSlideMs});
}

// Counts in nominal pitches of 214.5 (165 * 1.3), taking the pack number as its place in the list.
// With 20 packs, pack 7 last open and an area 1280 high, the first term is 214.5 * 7 - 640 =
// 861.5. The cap at count - 4 and the second term limit the offset near the end. For pack 2 it is
// 429 - 640 = -211, which show treats as no scroll.
double ScenePacks::lastOpenedOffset() const {
  const int count = static_cast<int>(packs_->packs().size());
  const int k = std::min(lastOpened_, count - 4);
  const double H = eng_.display().area().height;
  const double nominal = kNominalPitch * count;
  return std::min(kNominalPitch * k - H / 2, nominal - list_->height());
}

void ScenePacks::show(engine::Phase phase, const nlohmann::json& params) {
  if (phase == engine::Phase::Will) {
    eng_.scenes().setReturnTo(kMainMenu);
    const int count = static_cast<int>(packs_->packs().size());
    const int k = std::min(lastOpened_, count - 4);
    const double offset = lastOpenedOffset();
    if (offset > 0) list_->scrollToY(offset, k > 2 ? 0 : 500);
    return;
  }
  ctx_.crash->log(std::string(kName) + " did show");
  header_->listenForCoins();
  // Sent back from a level of a held-back pack: the pack's offer, as its tap would show it.
  if (auto held = platform::getInt(params, app::scene::param::heldBackPack)) {
    // The range is tested on the 64-bit value, before it is narrowed to int; a number outside the
    // list is ignored.
    if (*held >= 1 && *held <= static_cast<std::int64_t>(packs_->packs().size()))
      packTapped(static_cast<int>(*held));
  }
}

void ScenePacks::hide(engine::Phase phase) {
  if (phase == engine::Phase::Will) {
    header_->stopListeningForCoins();
    ctx_.makersTag->removeNow();
    return;
  }
  // The next visit builds the screen anew. Nothing may touch this scene after this call.
  eng_.scenes().removeHidden();
}

}  // namespace velkoro::screens
