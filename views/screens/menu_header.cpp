/*
 * Builds the bar at the top of a menu screen and keeps the title clear of its neighbours as the
 * balance changes. The constructor makes the band, the arrow, the title group and the coin group;
 * the screen then fills the title group and calls fitTitle. Once listenForCoins has run, a coin
 * event goes through setCoins, which rewrites the number and fits the title again, since a wider
 * number leaves it less room. The bus handler reaches the header through a shared slot that the
 * destructor sets to null.
 */
#include "screens/menu_header.h"

#include "app/colors.h"
#include "app/consts.h"
#include "app/services.h"
#include "comm/image_util.h"
#include "economy/hint_shop.h"
#include "engine/core/engine.h"
#include "screens/press_feedback.h"

namespace velkoro::screens {

void addMenuBackground(app::Context& ctx, engine::Group& view, const std::string& image) {
  const engine::ContentArea& area = ctx.engine->display().area();
  const double W = area.width, H = area.height;
  if (auto bg = ctx.imageUtil->scaleFill(image, 1600, 2844, 2 * W, 2 * H, &view).image) {
    bg->name = "background";
    bg->x = W / 2;
    bg->y = H / 2;
  }
}

engine::TableViewOptions menuListOptions(const app::Context& ctx) {
  const engine::ContentArea& area = ctx.engine->display().area();
  engine::TableViewOptions o;
  o.top = MenuHeader::kHeight + 15;
  o.width = area.width;
  // Needs o.top to be set first: the list starts at 137 + 15 = 152 and ends at the bottom of the
  // content area, so an area 1200 high gives a list of 1048.
  o.height = area.height - o.top;
  o.topPadding = 100;
  o.bottomPadding = 150;
  o.bounce = false;
  o.rowTouchDelay = 10;
  return o;
}

MenuHeader::MenuHeader(app::Context& ctx, engine::Group& parent, std::function<void()> onBack)
    : ctx_(ctx) {
  engine::Display& d = ctx.engine->display();
  const engine::ContentArea& area = d.area();
  group_ = d.newGroup(&parent);
  group_->name = "header";
  engine::Group* g = group_.get();
  const double mid = kHeight / 2;

  // The band runs under the letterbox bars too, so that it meets the screen's edges, and up under
  // a notch.
  const double above = area.bandAbove();
  // Moving the middle up by half of what is added to the height keeps the lower edge at kHeight.
  // With 40 above, the middle is 48.5 and the height 177, so the band runs from -40 to 137.
  auto band = d.newRect(g, area.centerX(), mid - above / 2,
                        std::max(area.width, area.actualWidth()), kHeight + above);
  band->name = "headerBand";
  band->fill = ctx.colors->toRGB(app::colors::darkBlue);
  band->alpha = 0.85;
  // The band takes the touches that land on it, so none reaches the list behind.
  band->addTouchListener([](engine::TouchEvent&) { return true; });

  if (auto back = d.newImage(g, kBackImage)) {
    back_ = back;
    back->name = "backButton";
    back->marks.keepClear = true;
    back->x = back->height();
    back->y = mid;
    backArea_ = ctx.pressFeedback->addTouchArea(
        {.object = back, .parent = g, .widthMult = 1.8, .heightMult = 1.4, .onTap = onBack});
    backArea_->name = "backArea";
  }

  title_ = d.newGroup(g);
  title_->name = "titleGroup";
  title_->x = area.centerX();
  title_->y = mid;

  auto coins = d.newGroup(g);
  coins_ = coins;
  coins->name = "coinsGroup";
  auto coin = d.newImage(coins.get(), kCoinImage);
  // The layout below needs a coin size even when the picture did not load, hence the 64.
  const double coinW = coin ? coin->width() : 64, coinH = coin ? coin->height() : 64;
  if (coin) {
    coin->fill = ctx.colors->toRGB(app::colors::yellow);
    coin->marks.keepClear = true;
  }
  if (auto badge = d.newImage(coins.get(), kAddCoinsImage)) {
    badge->y = 0.45 * coinH;
    badge->marks.keepClear = true;
    if (coin) badge->marks.sitsOn = coin;
  }
  // With the anchor at its right end the number grows leftwards, away from the coin, and keeps a
  // gap of 8. For a coin 64 wide that end is at -40.
  coinsText_ = d.newText(coins.get(), "", -coinW / 2 - 8, 0,
                         text::centred(ctx.consts->text(app::consts::numFont), 55));
  coinsText_->name = "coinsText";
  coinsText_->anchorX = 1;
  coinsText_->fill = ctx.colors->headerTextColor();
  // Leaves a third of the band's spare height to the right of the coin: a coin 64 high and wide
  // leaves 73 / 3, about 24, and its middle is about 56 from the right edge.
  coins->x = area.width - (kHeight - coinH) / 3 - coinW / 2;
  coins->y = mid;
  // Has to come before the bounds are read below, so that the touch area takes in the number. The
  // title group is still empty here, so fitTitle returns at once.
  setCoins(ctx.wallet->coins());

  // The touch area covers the whole group, with some room around it.
  engine::Bounds b = coins->contentBounds();
  engine::Point c = g->contentToLocal({(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2});
  // The group's origin is the coin's middle, not the middle of coin and number together, so a
  // hidden rectangle over the measured bounds gives the touch area its place and size. It is
  // removed once the area is made.
  auto probe = d.newRect(g, c.x, c.y, b.width(), b.height());
  probe->isVisible = false;
  coinsArea_ = ctx.pressFeedback->addTouchArea(
      {.object = probe,
       .parent = g,
       .widthMult = 1.2,
       .heightMult = 1.2,
       .onTap = [eng = ctx.engine] { economy::openHintShop(*eng); }});
  coinsArea_->name = "coinsArea";
  probe->removeSelf();
}

MenuHeader::~MenuHeader() {
  *self_ = nullptr;
  stopListeningForCoins();
}

void MenuHeader::setCoins(long coins) {
  if (coinsText_) coinsText_->setText(std::to_string(coins));
  fitTitle();
}

void MenuHeader::fitTitle() {
  if (!title_ || title_->numChildren() == 0) return;
  constexpr double kGap = 16;
  const double W = ctx_.engine->display().area().width;
  // In the header's own units, so that a screen sliding in lays out as it will stand.
  const engine::Affine toHeader = group_->contentTransform().inverse();
  auto box = [&](const engine::DisplayObject& o) { return toHeader.map(o.contentBounds()); };
  const double left = back_ ? box(*back_).xMax + kGap : kGap;
  const double right = coins_ ? box(*coins_).xMin - kGap : W - kGap;
  // The title's extent at full size, centred on the screen.
  title_->xScale = title_->yScale = 1;
  title_->x = W / 2;
  const engine::Bounds b = box(*title_);
  // The title may be drawn off its group's origin; offset is that distance at full size.
  const double width = b.width(), offset = (b.xMin + b.xMax) / 2 - W / 2;
  if (b.xMin >= left && b.xMax <= right) return;  // centred on the screen, as it was drawn
  const double room = std::max(0.0, right - left);
  const double scale = width > room && width > 0 ? room / width : 1;
  title_->xScale = title_->yScale = scale;
  // Takes the offset back out at the new scale. With left 150, right 560, a width of 500 and an
  // offset of 10, the scale is 410 / 500 = 0.82 and x is 355 - 8.2 = 346.8, which puts the drawn
  // middle at 355.
  title_->x = (left + right) / 2 - offset * scale;
}

void MenuHeader::listenForCoins() {
  // Drops an earlier registration, so calling this twice still leaves one handler.
  stopListeningForCoins();
  std::weak_ptr<MenuHeader*> self = self_;
  listener_ = ctx_.engine->bus().add("OnCoinsChanged", [self](const engine::BusEvent& e) {
    auto s = self.lock();
    if (!s || !*s) return;
    if (const auto* coins = platform::member(e.fields, "coins"))
      if (auto n = platform::asInt(*coins)) (*s)->setCoins(static_cast<long>(*n));
  });
}

void MenuHeader::stopListeningForCoins() {
  if (listener_) ctx_.engine->bus().remove(*listener_);
  listener_.reset();
}

}  // namespace velkoro::screens
