/*
 * Shows a row of promoted games that flies in, can be tapped, and flies out again. show() builds
 * the display objects and a Shown record, through which hide(), close() and discard() later find
 * and remove them. Icons given by address start as a placeholder, and the temporary folder serves
 * as their cache between banners. Callbacks that may run late reach the banner through self_,
 * whose pointer the destructor clears, so they must check both the lock and the pointer.
 */
#include "screens/ad_banner.h"

#include <algorithm>

#include "app/colors.h"
#include "app/configuration.h"
#include "app/consts.h"
#include "app/device.h"
#include "economy/share_dialog.h"
#include "engine/core/engine.h"
#include "screens/curves.h"
#include "screens/front_layer.h"
#include "screens/popups.h"

namespace velkoro::screens {

using engine::Prop;

namespace {
constexpr double kIconShare = 0.23;     // of the content width
constexpr double kIconGap = 0.054;      // of the content width, between two icon groups
constexpr double kNameDown = 0.55;      // of the icon's height, from its centre to the name's top
constexpr double kIconsInFrame = 0.47;  // of the frame's height, under the title
constexpr double kFlyFrom = 300, kFlyTo = 400;
constexpr std::int64_t kFlyInMs = 1500, kStaggerMs = 200, kNameMs = 300;
constexpr std::int64_t kFlyAwayMs = 1000;
const engine::Color kPlaceholder{0.88f, 0.9f, 0.93f, 1};
}  // namespace

// What one banner needs in order to leave again. The group is held weakly, so a record can outlive
// it; hide() and close() therefore lock it and check removed() first. fromTop is kept so that the
// icons leave by the side they came from.
struct AdBanner::Shown {
  std::weak_ptr<engine::Group> group;
  std::vector<std::shared_ptr<engine::Group>> icons;
  std::vector<std::shared_ptr<engine::TextObject>> names;
  std::shared_ptr<engine::Group> frame;
  std::shared_ptr<engine::RectObject> overlay;
  bool fromTop = false;
  bool hiding = false;
  engine::BackKeys::Token back;
};

AdBanner::AdBanner(app::Context& ctx)
    : ctx_(ctx),
      games_(gamesFromConfig(ctx.config->get(app::conf::adBannerList), ctx.device->isiOS)) {}

// The pointer is cleared before the requests are cancelled, so a callback that still runs during
// the cancelling finds null and returns.
AdBanner::~AdBanner() {
  *self_ = nullptr;
  for (auto id : requests_) ctx_.engine->http().cancel(id);
}

std::shared_ptr<engine::Group> AdBanner::current() const {
  auto s = current_.lock();
  if (!s) return nullptr;
  auto g = s->group.lock();
  return g && !g->removed() ? g : nullptr;
}

std::optional<PromotedGame> AdBanner::pickGame() {
  // The qualified name is needed, since the member of the same name hides the free function.
  return screens::pickGame(games_, ctx_.engine->random());
}

std::string AdBanner::getLink(const std::string& id) {
  std::string follow;
  if (id == kMakerGameId) follow = ctx_.shareDialog->getMyNetworkLink();
  return storeLink(id, ctx_.device->isiOS, ctx_.consts->text(app::consts::appName), follow);
}

// ---- icons ----

std::shared_ptr<engine::Group> AdBanner::getGameIcon(engine::Group& parent,
                                                     const PromotedGame& game, double size) {
  engine::Display& d = ctx_.engine->display();
  auto holder = d.newGroup(&parent);
  holder->name = "gameIcon";
  // A resource that cannot be loaded falls through to the placeholder and is returned with it
  // below, without a download.
  if (!game.iconIsAddress()) {
    if (auto img = d.newImageRect(holder.get(), game.iconRes, size, size)) {
      img->name = "gameIconImage";
      return holder;
    }
  }
  // Until the picture is there (or when it never comes) a plain square holds its place.
  auto square = d.newRoundedRect(holder.get(), 0, 0, size, size, size * 0.18);
  square->name = "iconPlaceholder";
  square->fill = kPlaceholder;
  if (!game.iconIsAddress()) return holder;
  const platform::Files& files = ctx_.engine->files();
  // The id doubles as the file name in the temporary folder, so without a valid path there is
  // nowhere to download to and the placeholder stays.
  if (!files.path(game.id, platform::Folder::Temporary)) return holder;  // an id unfit for a name
  if (files.exists(game.id, platform::Folder::Temporary)) {
    fill(*holder, game.id, size);
    // The placeholder is the first child, so a count above one means that the cached file did load
    // as a picture.
    if (holder->numChildren() > 1) return holder;
    // Not a picture: fetched again below.
    files.remove(game.id, platform::Folder::Temporary);
  }
  // The holder must be queued before download() is called, because download() takes a list of
  // exactly one as the sign that no request is running for this id.
  downloads_[game.id].push_back({holder, size});
  download(game);
  return holder;
}

// Lays the picture over the placeholder, which stays beneath it. If the file is no picture,
// nothing is added, and callers notice this by the number of children.
void AdBanner::fill(engine::Group& holder, const std::string& file, double size) {
  auto img =
      ctx_.engine->display().newImageRect(&holder, file, size, size, platform::Folder::Temporary);
  if (img) img->name = "gameIconImage";
}

void AdBanner::download(const PromotedGame& game) {
  if (downloads_[game.id].size() > 1) return;  // already on its way
  const std::string id = game.id;
  platform::HttpRequest req;
  req.url = game.iconRes;
  req.downloadPath = ctx_.engine->files().path(id, platform::Folder::Temporary);
  req.maxBodyBytes = kMaxIconBytes;
  std::weak_ptr<AdBanner*> weak = self_;
  const std::uint64_t rid =
      ctx_.engine->http().get(req, [weak, id](const platform::HttpResponse& r) {
        auto me = weak.lock();
        if (!me || !*me) return;
        AdBanner& self = **me;
        // The list is taken out and its entry erased before anything else, on failure too; an
        // entry left behind would make download() believe that the icon is still on its way.
        std::vector<Waiting> waiting = std::move(self.downloads_[id]);
        self.downloads_.erase(id);
        // Integer division accepts 200 to 299; a 304, for example, gives 3 and counts as failed.
        const bool ok = r.transportOk && r.status / 100 == 2 && r.downloadedTo;
        if (!ok) return;  // the placeholders stay; a later banner tries again
        // This also stays false when every waiting holder has gone meanwhile, so the file is then
        // judged by its image size and a good picture is kept for the next banner.
        bool shown = false;
        for (const Waiting& w : waiting) {
          auto holder = w.holder.lock();
          if (!holder || holder->removed()) continue;
          const int before = holder->numChildren();
          self.fill(*holder, id, w.size);
          shown = shown || holder->numChildren() > before;
        }
        // A body that is not a picture is not kept, so that the next banner asks again.
        if (!shown && !self.ctx_.engine->display().imageSize(*r.downloadedTo))
          self.ctx_.engine->files().remove(id, platform::Folder::Temporary);
      });
  requests_.push_back(rid);
}

// ---- showing ----

std::shared_ptr<engine::Group> AdBanner::show(engine::Group* parent, const BannerOptions& o) {
  engine::Engine& eng = *ctx_.engine;
  engine::Display& d = eng.display();
  const double W = d.area().width, H = d.area().height;
  // Records are dropped here, at the next show, and not when their banner goes.
  std::erase_if(shown_, [](const std::shared_ptr<Shown>& s) {
    auto g = s->group.lock();
    return !g || g->removed();
  });

  auto g = d.newGroup(parent ? parent : &frontLayer(eng));
  g->name = "gamesBanner";
  g->x = o.x;
  g->y = o.y;
  auto shown = std::make_shared<Shown>();
  shown->group = g;
  shown->fromTop = o.fromTop;
  // Registered even when there are no games, so that hide() and remove() work on the empty group
  // as well.
  shown_.push_back(shown);
  current_ = shown;
  if (games_.empty()) return g;  // nothing to promote: nothing drawn

  std::weak_ptr<AdBanner*> weak = self_;
  std::weak_ptr<Shown> weakShown = shown;
  // Weak references matter here: the back-key handler is kept by the record itself, and a strong
  // one would let the record keep itself alive.
  auto closeIt = [weak, weakShown] {
    auto me = weak.lock();
    auto s = weakShown.lock();
    if (me && *me && s) (*me)->close(s);
  };
  double iconsY = 0;
  if (o.addOverlay) {
    shown->overlay = ctx_.popups->createBgOverlay(g.get(), 0.4, 2500);
    // The group may be offset by o.x and o.y, so the screen's centre is converted into its
    // coordinates for the overlay to lie over the screen.
    const engine::Point mid = g->contentToLocal({d.area().centerX(), d.area().centerY()});
    shown->overlay->x = mid.x;
    shown->overlay->y = mid.y;
    screens::DialogFrame frame = ctx_.popups->buildDialogBg(
        g.get(), 0.93 * W, o.height, true, [closeIt](engine::Group&) { closeIt(); },
        std::string(app::colors::white));
    frame.group->name = "bannerFrame";
    // For a height of 600 the frame sits at 300, its title at 300 - 228 = 72 and the icons at 282.
    // Without an overlay the icons stay at the group's own y.
    frame.group->y = o.height / 2;
    auto title = d.newText(frame.group.get(), kBannerTitle, 0, -0.38 * o.height,
                           text::centred(ctx_.consts->text(app::consts::levelTitleFont), 80));
    title->name = "bannerTitle";
    title->fill = ctx_.colors->toRGB(app::colors::darkBlue);
    shown->frame = frame.group;
    engine::SceneManager& scenes = eng.scenes();
    shown->back = scenes.backKeys().push(engine::BackLayer::Screen, [closeIt] {
      closeIt();
      return true;
    });
    iconsY = kIconsInFrame * o.height;
  }

  // A new order each time, kept for the next banner.
  std::shuffle(games_.begin(), games_.end(), eng.random());
  const std::size_t n = std::min(kMaxShown, games_.size());
  const double size = kIconShare * W;
  const engine::Color blue = ctx_.colors->toRGB(app::colors::darkBlue);
  const std::string font = ctx_.consts->text(app::consts::rounded1);
  double pitch = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const PromotedGame game = games_[i];
    auto ig = d.newGroup(g.get());
    ig->name = "bannerGame" + std::to_string(i + 1);
    getGameIcon(*ig, game, size);
    auto name = d.newText(ig.get(), game.getName(), 0, 0, text::centred(font, 36, size + 20));
    name->name = "bannerGameName";
    name->fill = blue;
    // Half the text's height is added so that its top comes to 0.55 of the icon's size: with a
    // width of 800 the icon is 184 high, its lower edge at 92 and the name's top at 101.2.
    name->y = kNameDown * size + name->height() / 2;
    // Measured once the name is in, since a name wider than the icon widens the group; the first
    // group's width then spaces the whole row.
    if (i == 0) pitch = ig->width() + kIconGap * W;
    ig->addTapListener([weak, id = game.id](engine::TapEvent&) {
      auto me = weak.lock();
      if (me && *me) (*me)->ctx_.linkOpener->openURL((*me)->getLink(id));
      return true;
    });
    shown->icons.push_back(ig);
    shown->names.push_back(name);
  }
  // Right to left: the first game on the right, the second in the middle.
  for (std::size_t i = 0; i < n; ++i) {
    auto& ig = shown->icons[i];
    ig->x = i == 0 ? pitch : i == 1 ? 0 : -pitch;
    // The start lies 300 units outside the screen, worked out in screen coordinates and converted,
    // so it holds wherever the group was placed.
    const double from = g->contentToLocal({0, o.fromTop ? -kFlyFrom : H + kFlyFrom}).y;
    ig->y = from;
    auto name = shown->names[i];
    name->alpha = 0;
    name->xScale = name->yScale = 0.1;
    std::weak_ptr<engine::TextObject> weakName = name;
    // Each icon sets off 200 ms after the one before, and its name grows in when the icon has
    // landed.
    eng.tweens().to(ig, {.props = {{Prop::Y, iconsY}},
                         .time = kFlyInMs,
                         .delay = o.showAfter + kStaggerMs * static_cast<std::int64_t>(i),
                         .easing = screens::overShoot,
                         .onComplete = [&eng, weakName](engine::DisplayObject*) {
                           if (auto nm = weakName.lock())
                             eng.tweens().to(
                                 nm,
                                 {.props = {{Prop::Alpha, 1}, {Prop::XScale, 1}, {Prop::YScale, 1}},
                                  .time = kNameMs});
                         }});
  }
  if (shown->frame) {
    eng.tweens().from(shown->frame,
                      {.props = {{Prop::Alpha, 0}, {Prop::XScale, 0.2}, {Prop::YScale, 0.1}},
                       .time = 900,
                       .delay = 1100,
                       .easing = engine::easing::inBack});
  }
  // The time is counted from this call, not from the landing of the icons, because the hiding
  // tweens are queued right away.
  if (o.hideAfter) hide(*o.hideAfter, g);
  return g;
}

// ---- going ----

std::shared_ptr<AdBanner::Shown> AdBanner::find(
    const std::shared_ptr<engine::Group>& banner) const {
  // No banner given means the latest one; an unknown banner gives null, and hide() then does
  // nothing.
  if (!banner) return current_.lock();
  for (const auto& s : shown_)
    if (s->group.lock() == banner) return s;
  return nullptr;
}

void AdBanner::hide(std::int64_t delay, const std::shared_ptr<engine::Group>& banner) {
  std::shared_ptr<Shown> s = find(banner);
  if (!s) return;
  auto g = s->group.lock();
  if (!g || g->removed()) return;
  engine::Engine& eng = *ctx_.engine;
  // A later hiding takes over from one already planned (a banner due to go in seven seconds that
  // the tag takes away now).
  if (s->hiding) {
    // Cancelling by object also drops the earlier plan's last tween, which carries the completion
    // callback, so the banner is not discarded at the old time.
    for (const auto& ig : s->icons) eng.tweens().cancel(ig.get());
    for (const auto& name : s->names) eng.tweens().cancel(name.get());
    if (s->frame) eng.tweens().cancel(s->frame.get());
  }
  s->hiding = true;
  const double H = eng.display().area().height;
  std::weak_ptr<AdBanner*> weak = self_;
  std::weak_ptr<Shown> weakShown = s;
  auto done = [weak, weakShown](engine::DisplayObject*) {
    auto me = weak.lock();
    auto st = weakShown.lock();
    if (me && *me && st) (*me)->discard(st);
  };
  // Without icons there is no tween to carry the completion callback, so a timer does it.
  if (s->icons.empty()) {
    eng.timers().performWithDelay(delay, [done](const engine::TimerEvent&) { done(nullptr); });
  }
  for (std::size_t i = 0; i < s->icons.size(); ++i) {
    const auto k = static_cast<std::int64_t>(i);
    // Names start to shrink 300 ms ahead of their icons: for a delay of 7000 they start at 6700,
    // 6900 and 7100, the icons at 7000, 7200 and 7400. With no delay the negative starts are
    // raised to 0.
    eng.tweens().to(s->names[i],
                    {.props = {{Prop::Alpha, 0}, {Prop::XScale, 0.1}, {Prop::YScale, 0.1}},
                     .time = kNameMs,
                     .delay = std::max<std::int64_t>(0, delay - 300 + kStaggerMs * k)});
    const double to = g->contentToLocal({0, s->fromTop ? -kFlyTo : H + kFlyTo}).y;
    engine::TweenSpec fly{.props = {{Prop::Y, to}},
                          .time = kFlyAwayMs,
                          .delay = delay + kStaggerMs * k,
                          .easing = engine::easing::inBack};
    // The last icon starts latest and all take equally long, so when it is done the others are off
    // the screen too.
    if (i + 1 == s->icons.size()) fly.onComplete = done;
    eng.tweens().to(s->icons[i], std::move(fly));
  }
  if (s->frame) ctx_.popups->addDismissTransition(s->frame, {.delay = delay + 1000});
}

// The way out for the cross and the back key: the overlay goes at once, the rest is dismissed with
// a transition, and discard() follows at its end.
void AdBanner::close(const std::shared_ptr<Shown>& s) {
  auto g = s->group.lock();
  if (!g || g->removed()) return;
  if (s->overlay) s->overlay->removeSelf();
  s->back.reset();
  std::weak_ptr<AdBanner*> weak = self_;
  std::weak_ptr<Shown> weakShown = s;
  ctx_.popups->addDismissTransition(g, {.onComplete = [weak, weakShown] {
                                      auto me = weak.lock();
                                      auto st = weakShown.lock();
                                      if (me && *me && st) (*me)->discard(st);
                                    }});
}

// Takes the group off the display without animation; the record itself stays in shown_ until the
// next show() sweeps it out.
void AdBanner::discard(const std::shared_ptr<Shown>& s) {
  s->back.reset();
  if (auto g = s->group.lock()) g->removeSelf();
}

void AdBanner::remove() {
  if (auto s = current_.lock()) discard(s);
}

}  // namespace velkoro::screens
