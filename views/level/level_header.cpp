/*
 * Draws the level screen's top bar and keeps its title, number and coin count from running into
 * each other. showHeader() creates the objects, so it comes before the calls that fill or place
 * them; several of those simply return when their object is missing. A coin event runs through
 * listenForCoins() to setCoins(), and a longer count sends the title back through
 * placeTitleAndNumber(), which measures the free space with titleRoom(). The clue picture has its
 * own path: showClueImage() remembers the file and folder, openClueImage() loads them again at a
 * larger size, and closeClueImage() undoes that. Callbacks reach the header through the weak
 * handle self_, so one that fires late finds nothing to act on.
 */
#include "level/level_header.h"

#include "app/colors.h"
#include "app/consts.h"
#include "app/services.h"
#include "app/settings.h"
#include "comm/text_fit.h"
#include "economy/hint_shop.h"
#include "level/ask_friend_view.h"
#include "screens/curves.h"
#include "screens/press_feedback.h"

namespace velkoro::level {

using engine::Group;
using engine::Prop;

namespace {

text::TextStyle centred(const app::Context& ctx, std::string_view family, double size) {
  return text::centred(ctx.consts->text(family), size);
}

}  // namespace

// Keeps references only, so the context, the parent group and the bubbles must outlive the header.
LevelHeader::LevelHeader(app::Context& ctx, Group& parent, Bubbles& bubbles)
    : ctx_(ctx), parent_(parent), bubbles_(bubbles) {}

// Clearing the pointer inside self_ comes first: a callback that has already locked the handle
// then reads null instead of a header being destroyed. Callbacks therefore test both the lock and
// the pointer in it.
LevelHeader::~LevelHeader() {
  *self_ = nullptr;
  stopListeningForCoins();
}

void LevelHeader::showHeader() {
  engine::Display& d = ctx_.engine->display();
  const engine::ContentArea& area = d.area();
  const double mid = kHeight / 2;
  std::weak_ptr<LevelHeader*> self = self_;

  headerGroup = d.newGroup(&parent_);
  headerGroup->name = "headerGroup";
  bubbles_.setHeader(headerGroup);
  Group* g = headerGroup.get();

  // The bar runs under the letterbox bars too, so that it meets the screen's edges, and up under
  // a notch.
  const double above = area.bandAbove();
  // The extra height goes upward only. With 40 units above, the centre is 68.5 - 20 = 48.5 and the
  // height 177, so the bar spans -40 to 137 and its lower edge stays at kHeight.
  auto bar = d.newRect(g, area.centerX(), mid - above / 2, std::max(area.width, area.actualWidth()),
                       kHeight + above);
  bar->name = "headerBar";
  bar->fill = ctx_.colors->toRGB(app::colors::darkBlue);

  backButton = d.newImage(g, kBackImage);
  // Without its image there is no back button and no touch area, and titleRoom() then lets the
  // title start at 0.
  if (backButton) {
    backButton->name = "backButton";
    backButton->x = backButton->height();
    backButton->y = mid;
    ctx_.pressFeedback->addTouchArea(
        {.object = backButton, .parent = g, .widthMult = 2, .heightMult = 1.5, .onTap = [self] {
           if (auto s = self.lock(); s && *s) (*s)->backPressed();
         }});
  }

  const engine::Color white = ctx_.colors->headerTextColor();
  levelTitle =
      d.newText(g, "", area.centerX() - 10, mid, centred(ctx_, app::consts::rounded2, kTitleSize));
  levelTitle->name = "levelTitle";
  levelTitle->fill = white;
  levelTitleNum =
      d.newText(g, "", area.centerX() - 10, mid, centred(ctx_, app::consts::numFont, kNumberSize));
  levelTitleNum->name = "levelTitleNum";
  levelTitleNum->fill = white;

  // The coin counter: the coin with the add-coins badge under it and the count to its left.
  coinsGroup = d.newGroup(g);
  coinsGroup->name = "coinsGroup";
  auto coin = d.newImage(coinsGroup.get(), kCoinImage);
  // The layout still needs a coin size when the image does not load, hence the 64.
  const double coinW = coin ? coin->width() : 64, coinH = coin ? coin->height() : 64;
  if (coin) coin->fill = ctx_.colors->toRGB(app::colors::yellow);
  if (auto badge = d.newImage(coinsGroup.get(), kAddCoinsImage)) badge->y = 0.45 * coinH;
  text::TextStyle countStyle = centred(ctx_, app::consts::numFont, 55);
  coinsTextView = d.newText(coinsGroup.get(), "", -coinW / 2 - 8, 0, countStyle);
  coinsTextView->name = "coinsTextView";
  coinsTextView->anchorX = 1;
  coinsTextView->fill = white;
  // The coin's right edge stays a third of the bar's spare height away from the area's right edge.
  // For a 64 by 64 coin that is (137 - 64) / 3, about 24.3, so the group's x is the width less
  // about 56.3.
  coinsGroup->x = area.width - (kHeight - coinH) / 3 - coinW / 2;
  coinsGroup->y = mid;
  // The count is set before the bounds are taken below, otherwise the touch area would cover the
  // coin and badge alone. The title is still empty here, so setCoins() does not try to place it.
  setCoins(ctx_.wallet->coins());

  // The counter's touch area covers what it shows, with some room around it.
  engine::Bounds b = coinsGroup->contentBounds();
  engine::Point c = g->contentToLocal({(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2});
  // This invisible rectangle only lends its position and size to addTouchArea() and is removed
  // straight afterwards. The bounds are in content units, so their centre is first converted to
  // the header group's coordinates.
  auto probe = d.newRect(g, c.x, c.y, b.width(), b.height());
  probe->isVisible = false;
  ctx_.pressFeedback
      ->addTouchArea({.object = probe,
                      .parent = g,
                      .widthMult = 1.2,
                      .heightMult = 1.2,
                      .onTap = [eng = ctx_.engine] { economy::openHintShop(*eng); }})
      ->name = "coinsArea";
  probe->removeSelf();
}

// The result tells the caller whether the press was used up by closing the view (true) or the
// scene is being left (false).
bool LevelHeader::backPressed() {
  if (askFriend_ && askFriend_->showing()) {
    askFriend_->close();
    return true;
  }
  engine::SceneManager& scenes = ctx_.engine->scenes();
  const std::string to = scenes.returnTo().empty() ? kDefaultReturn : scenes.returnTo();
  scenes.gotoScene(to, {.effect = engine::Effect::SlideRight, .time = 300});
  return false;
}

void LevelHeader::setCoins(long coins) {
  if (!coinsTextView) return;
  const std::string text = std::to_string(coins);
  // Compares the number of characters, not the values: 99 to 100 counts as wider, 100 to 250 does
  // not, which spares the title a new layout on most changes.
  const bool wider = text.size() > coinsTextView->text().size();
  coinsTextView->setText(text);
  // A count that grows to the left may reach the title: the title gives way.
  if (wider && levelTitle && !levelTitle->text().empty()) placeTitleAndNumber(levelTitle->x);
}

// Any earlier listener is removed first, so repeated calls do not stack up and the earlier `also`
// is dropped with it. `also` runs after the count is updated, and it runs even when the event
// carries no readable `coins`.
void LevelHeader::listenForCoins(std::function<void(const engine::BusEvent&)> also) {
  stopListeningForCoins();
  std::weak_ptr<LevelHeader*> self = self_;
  coinsListener_ = ctx_.engine->bus().add(
      "OnCoinsChanged", [self, also = std::move(also)](const engine::BusEvent& e) {
        auto s = self.lock();
        if (!s || !*s) return;
        if (const auto* coins = platform::member(e.fields, "coins")) {
          if (auto n = platform::asInt(*coins)) (*s)->setCoins(static_cast<long>(*n));
        }
        if (also) also(e);
      });
}

// Can be called with no listener registered; resetting the id keeps a second call from removing it
// twice.
void LevelHeader::stopListeningForCoins() {
  if (coinsListener_) ctx_.engine->bus().remove(*coinsListener_);
  coinsListener_.reset();
}

std::pair<double, double> LevelHeader::titleRoom() const {
  const engine::ContentArea& area = ctx_.engine->display().area();
  double left = 0, right = area.width;
  if (backButton) left = backButton->contentBounds().xMax + kTitleMargin;
  if (coinsGroup) {
    const engine::Bounds b = coinsGroup->contentBounds();
    // Empty bounds carry no usable edge, so the room then runs to the area's full width.
    if (!b.empty()) right = b.xMin - kTitleMargin;
  }
  return {left, right};
}

void LevelHeader::fitTitle() {
  if (!levelTitle) return;
  const engine::ContentArea& area = ctx_.engine->display().area();
  comm::fixTextSize(*levelTitle, 90, 0.5 * area.width, 0.56 * kHeight);
  // And clear of the back button and the coin count, whatever the count's width.
  fitTitleBetween();
}

// Expects levelTitle to exist; both callers check that. It tries three things in order: moving the
// title, shrinking it on one line, and finally wrapping it.
void LevelHeader::fitTitleBetween() {
  const auto [left, right] = titleRoom();
  if (levelTitle->style().boxWidth > 0) {
    // Wrapped when the room was narrower: one line again first.
    text::TextStyle st = levelTitle->style();
    st.boxWidth = 0;
    levelTitle->setStyle(st);
  }
  const engine::Bounds b = comm::linesBounds(*levelTitle);
  // Where it stands it would have to shrink: it moves to the middle of the room first, where it
  // keeps as much of its size as the room allows.
  if (!b.empty() && (b.xMin < left || b.xMax > right) && right > left) {
    // Bounds are in content units but x belongs to the parent, so both centres are converted
    // before the difference is added. With a room of 120 to 600 and a title over 400 to 700, the
    // centres are 360 and 550: the title moves 190 left, to 210 to 510, and needs no shrinking.
    const engine::Point mid = levelTitle->parent()->contentToLocal({(left + right) / 2, 0});
    levelTitle->x += mid.x - levelTitle->parent()->contentToLocal({(b.xMin + b.xMax) / 2, 0}).x;
  }
  // Remembered because fitBetween() may shrink the text; the wrapped version starts again from
  // this size, since two lines need less width.
  const double size = levelTitle->size();
  comm::fitBetween(*levelTitle, left, right);
  const engine::Bounds fitted = comm::linesBounds(*levelTitle);
  if (fitted.xMin < left || fitted.xMax > right) {
    // Too long for one line even at the smallest size: two lines in the room.
    text::TextStyle st = levelTitle->style();
    // A box width of 0 means a single line here, so the width is kept at 1 or more to make sure
    // the text wraps.
    st.boxWidth = std::max(1.0, right - left);
    st.size = size;
    levelTitle->setStyle(st);
    comm::fixTextSize(*levelTitle, size, st.boxWidth, 0.9 * kHeight);
  }
}

void LevelHeader::placeTitleAndNumber(double x) {
  if (!levelTitle) return;
  levelTitle->x = x;
  const bool number = levelTitleNum && levelTitleNum->isVisible;
  if (!number) {
    fitTitleBetween();
    return;
  }
  // Both made smaller together when the title and the number to its left do not fit between
  // the back button and the coin count (a wide font, a long number, a long daily title).
  levelTitle->setSize(kTitleSize);
  levelTitleNum->setSize(kNumberSize);
  const auto [left, right] = titleRoom();
  // Say x is 500, the room 120 to 800, the title 560 wide and the number 100. The number then
  // starts at 106, and k is 380 / 394, about 0.964. The gap of 14 does not shrink, so the next
  // round still starts near 119.5, just short of 120. There k would be almost 1, and the 0.97 cap
  // forces a real step. No round goes below half, no size below 20, and twelve rounds are the
  // limit.
  for (int round = 0; round < 12; ++round) {
    levelTitleNum->x = x - levelTitle->width() / 2 - kNumberGap - levelTitleNum->width() / 2;
    levelTitleNum->y = levelTitle->y;
    const engine::Bounds t = comm::linesBounds(*levelTitle);
    const engine::Bounds n = comm::linesBounds(*levelTitleNum);
    if (n.xMin >= left && t.xMax <= right) break;
    const double k = std::max(0.5, std::min((x - left) / (x - n.xMin), (right - x) / (t.xMax - x)));
    const double shrink = std::min(0.97, k);
    levelTitle->setSize(std::max(20.0, levelTitle->size() * shrink));
    levelTitleNum->setSize(std::max(20.0, levelTitleNum->size() * shrink));
  }
}

bool LevelHeader::showClueImage(const std::string& file, platform::Folder folder) {
  removeClueImage();
  if (!headerGroup) return false;
  engine::Display& d = ctx_.engine->display();
  Group* g = headerGroup.get();
  const double side = 0.8 * kHeight, mid = kHeight / 2;
  headerImage = d.newImageRect(g, file, side, side, folder);
  if (!headerImage) return false;
  headerImage->name = "headerImage";
  // The title's position and width are read once, here, so it should have its text and place
  // before this call. The thumbnail's centre lands half a title width left of the title's left
  // edge.
  headerImage->x = levelTitle ? levelTitle->x - levelTitle->width() : d.area().centerX();
  headerImage->y = mid;
  clueFile_ = file;
  clueFolder_ = folder;
  plusBadge_ = d.newImage(g, kPlusImage);
  if (plusBadge_) {
    plusBadge_->x = headerImage->x - 0.35 * side;
    plusBadge_->y = mid + 0.3 * kHeight;
  }
  std::weak_ptr<LevelHeader*> self = self_;
  auto open = [self] {
    if (auto s = self.lock(); s && *s) (*s)->openClueImage();
  };
  clueArea_ = ctx_.pressFeedback->addTouchArea(
      {.object = headerImage, .parent = g, .widthMult = 3.5, .heightMult = 1.2, .onTap = open});

  app::Settings& settings = *ctx_.settings;
  if (!settings.getBool(app::settings::imageClueExp)) {
    // The setting is written only when the bubble was really shown; otherwise the explanation gets
    // another chance next time. The subject set here lets openClueImage() recognise this bubble
    // and hide it.
    if (bubbles_.showTitleBubble(1000, kImageClueText, true, open)) {
      bubbles_.setSubject("imageClue");
      settings.set(app::settings::imageClueExp, true);
    }
  }
  return true;
}

// Takes away the thumbnail, badge and touch area only; an enlarged picture stays up until
// closeClueImage().
void LevelHeader::removeClueImage() {
  for (engine::ObjectPtr o : {engine::ObjectPtr(headerImage), engine::ObjectPtr(plusBadge_),
                              engine::ObjectPtr(clueArea_)})
    if (o) o->removeSelf();
  headerImage.reset();
  plusBadge_.reset();
  clueArea_.reset();
}

void LevelHeader::openClueImage() {
  if (enlarged_ || clueFile_.empty()) return;
  if (bubbles_.subject() == "imageClue") bubbles_.hideBubble();
  engine::Display& d = ctx_.engine->display();
  const engine::ContentArea& area = d.area();
  const double side = 0.8 * area.width;
  // Loaded before the dim is created, so a picture that fails to load does not leave the screen
  // darkened.
  auto picture = d.newImageRect(&parent_, clueFile_, side, side, clueFolder_);
  if (!picture) return;
  // The dim takes every touch, and a tap on it closes the picture.
  dim_ = d.newRect(&parent_, area.screenCenterX(), area.screenCenterY(),
                   std::max(area.width, area.actualWidth()),
                   std::max(area.height, area.actualHeight()));
  dim_->name = "clueDim";
  // The fill is already half transparent, so fading alpha from 0 to 1 ends at a half-dark screen,
  // not a black one.
  dim_->fill = engine::Color{0, 0, 0, 0.5f};
  dim_->alpha = 0;
  dim_->addTouchListener([](engine::TouchEvent&) { return true; });
  ctx_.engine->tweens().to(dim_, {.props = {{Prop::Alpha, 1}}, .time = 200});
  // The dim was added after the picture and would otherwise cover it.
  picture->toFront();
  picture->name = "clueImageLarge";
  picture->x = area.centerX();
  picture->y = area.centerY();
  enlarged_ = picture;
  engine::Tweens& tw = ctx_.engine->tweens();
  tw.from(picture, {.props = {{Prop::XScale, 0.1}, {Prop::YScale, 0.1}},
                    .time = 400,
                    .easing = screens::overShoot});
  std::weak_ptr<LevelHeader*> self = self_;
  dim_->addTapListener([self](engine::TapEvent&) {
    if (auto s = self.lock(); s && *s) (*s)->closeClueImage();
    return true;
  });
  clueBack_ = ctx_.engine->scenes().backKeys().push(engine::BackLayer::Overlay, [self] {
    if (auto s = self.lock(); s && *s && (*s)->clueImageOpen()) {
      (*s)->closeClueImage();
      return true;
    }
    return false;
  });
}

void LevelHeader::closeClueImage() {
  if (!enlarged_) return;
  if (dim_) dim_->removeSelf();
  dim_.reset();
  std::shared_ptr<engine::ImageObject> picture = std::move(enlarged_);
  // The member is empty before the closing animation starts, so clueImageOpen() is false at once,
  // a second close returns early, and the clue can be opened again while the old picture still
  // shrinks.
  enlarged_.reset();
  // Closing within the 400 ms of the opening animation would leave two tweens driving the same
  // scale, so the first is cancelled.
  ctx_.engine->tweens().cancel(picture.get());
  ctx_.engine->tweens().to(picture,
                           {.props = {{Prop::XScale, 0.1}, {Prop::YScale, 0.1}, {Prop::Alpha, 0}},
                            .time = 400,
                            .onComplete = [](engine::DisplayObject* o) { o->removeSelf(); }});
  clueBack_.reset();
}

}  // namespace velkoro::level
