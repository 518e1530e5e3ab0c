/*
 * Builds the main menu in create, starts the services and tags around it in show, and takes them
 * down again in hide. Most taps reach the scene through closures that hold a weak pointer to
 * self_, which the destructor sets to null, so a late call finds no scene and does nothing. Work
 * that may outlast the scene captures the app context instead. Leaderboards, achievements and the
 * settings panel's sign-in requests go through signedInThen, which on iOS may park its action on a
 * timer tagged kTimerTag that hide cancels.
 */
#include "screens/scene_main_menu.h"

#include "achievements/achievements.h"
#include "achievements/game_service.h"
#include "ads/mediators.h"
#include "app/colors.h"
#include "app/configuration.h"
#include "app/device.h"
#include "app/file_copy.h"
#include "app/services.h"
#include "app/settings.h"
#include "app/sounds.h"
#include "comm/analytics.h"
#include "comm/crash_report.h"
#include "comm/image_util.h"
#include "comm/systemshare.h"
#include "daily/daily_tag.h"
#include "economy/share_dialog.h"
#include "screens/animations.h"
#include "screens/curves.h"
#include "screens/makers_tag.h"
#include "screens/popup_dialog.h"
#include "screens/press_feedback.h"
#include "screens/settings_panel.h"

namespace velkoro::screens {

using engine::Prop;
namespace settings = app::settings;
namespace conf = app::conf;

namespace {
constexpr const char* kCircleSides = "res/ui/bttn_circle_sides.png";
constexpr const char* kCircleFanOut = "res/ui/bttn_circle_ach_leaderboards.png";
}  // namespace

SceneMainMenu::SceneMainMenu(app::Context& ctx, std::function<void()> preload)
    : ctx_(ctx), eng_(*ctx.engine), preload_(std::move(preload)) {}

// Clearing *self_ first makes each closure that still holds the weak pointer a no-op. Cancelling
// the tag then drops what `later` has queued.
SceneMainMenu::~SceneMainMenu() {
  *self_ = nullptr;
  eng_.timers().cancelTag(kTimerTag);
}

// Runs fn once after the delay, provided the scene still exists. The shared tag is what lets hide
// and the destructor cancel it, so fn may use `this` freely.
void SceneMainMenu::later(int64_t ms, std::function<void()> fn) {
  std::weak_ptr<SceneMainMenu*> self = self_;
  eng_.timers().performWithDelay(
      ms,
      [self, fn = std::move(fn)](const engine::TimerEvent&) {
        // Both tests are needed: lock() fails once self_ itself is destroyed, while *s is null
        // from the moment the destructor's body has begun.
        if (auto s = self.lock(); s && *s) fn();
      },
      1, kTimerTag);
}

// The circle goes into the group first and the icon after it. Callers that want another starting
// scale change it on the returned group, as buildGameService does.
std::shared_ptr<engine::Group> SceneMainMenu::sideButton(engine::Group& parent, const char* icon,
                                                         const char* circle,
                                                         std::string_view colour,
                                                         std::function<void()> action) {
  engine::Display& d = eng_.display();
  auto g = d.newGroup(&parent);
  g->xScale = g->yScale = 0.9;
  g->marks.round = true;
  auto c = d.newImage(g.get(), circle);
  if (c) {
    c->fill = ctx_.colors->toRGB(colour);
    c->alpha = 0.75;
  }
  auto i = d.newImage(g.get(), icon);
  ctx_.pressFeedback->addTapTransition(g, c, i);
  g->addTapListener([action = std::move(action)](engine::TapEvent&) {
    if (action) action();
    return true;
  });
  return g;
}

void SceneMainMenu::create(const nlohmann::json&) {
  engine::Display& d = eng_.display();
  const double W = d.area().width, H = d.area().height;
  const engine::Color blue = ctx_.colors->toRGB(app::colors::darkBlue);
  std::weak_ptr<SceneMainMenu*> weak = self_;
  // Wraps a member function as a plain callback that looks the scene up at each call, so a
  // button's listener does not keep a raw `this`.
  auto on = [weak](void (SceneMainMenu::*fn)()) {
    return [weak, fn] {
      if (auto s = weak.lock(); s && *s) ((*s)->*fn)();
    };
  };

  // On a screen wider than the picture's shape (a tablet) the picture fills the width, and its
  // sides would fall on the screen's edges, where filtering blends them with what lies behind:
  // it runs a little past them instead.
  const double bleed = H / W < 1422.0 / 800 ? 8 : 0;
  // On a phone with a notch or a home indicator the picture runs under them too.
  const engine::ContentArea& area = d.area();
  // With insets the size is taken from the actual screen, though not below the content area, and
  // the picture is centred on the screen's centre, which need not be W / 2.
  const double bgW = area.hasInsets() ? std::max(W, area.actualWidth()) : W;
  const double bgH = area.hasInsets() ? std::max(H, area.actualHeight()) : H;
  // A content area of 800 by 1200 has the ratio 1.5, below 1422 / 800 = 1.7775, so without insets
  // the picture is asked to fill 808 by 1200, about 4 units past each side.
  if (auto bg =
          ctx_.imageUtil->scaleFill(kBackground, 800, 1422, bgW + bleed, bgH, &view()).image) {
    bg->name = "background";
    bg->x = area.hasInsets() ? area.screenCenterX() : W / 2;
    bg->y = area.hasInsets() ? area.screenCenterY() : H / 2;
  }

  // The top row: the sound switch on the left, the share button on the right.
  sound_ = ToggleButton::make(d, view(), "res/ui/bttn_sound_on.png", "res/ui/bttn_sound_off.png",
                              ctx_.settings->getBool(settings::soundOn), blue);
  if (sound_) {
    sound_->group()->name = "soundSwitch";
    sound_->group()->x = 60;
    sound_->group()->y = 60;
    sound_->group()->addTapListener([f = on(&SceneMainMenu::soundTapped)](engine::TapEvent&) {
      f();
      return true;
    });
  }
  share_ = d.newGroup(&view());
  share_->name = "shareButton";
  share_->x = W - 60;
  share_->y = 60;
  if (auto icon = d.newImage(share_.get(), "res/ui/bttn_sharegame.png")) icon->fill = blue;
  ctx_.pressFeedback->addTouchEffects(share_);
  share_->addTapListener([f = on(&SceneMainMenu::shareTapped)](engine::TapEvent&) {
    f();
    return true;
  });

  // The play button, its bottom at 0.92 of the height.
  play_ = d.newGroup(&view());
  play_->name = "playButton";
  play_->marks.round = true;
  auto circle = d.newImageRect(play_.get(), "res/ui/bttn_circle_play.png", 340, 340);
  if (circle) circle->fill = ctx_.colors->toRGB(app::colors::green);
  // The icon sits right of the circle's centre by 0.1195 of its width, about 13.5 units at 113.
  if (auto icon = d.newImageRect(play_.get(), "res/ui/bttn_play.png", 113, 127))
    icon->x = 0.1195 * icon->width();
  play_->x = W / 2;
  // Half the circle's 340 is taken off to turn the bottom edge into a centre: with H = 1422 the
  // bottom is at 1308.24 and the centre at 1138.24.
  play_->y = 0.92 * H - 340.0 / 2;
  ctx_.pressFeedback->addTouchEffects(play_);
  ctx_.animations->beatTransition(play_, 2000, 3100, 4);
  play_->addTapListener([f = on(&SceneMainMenu::playTapped)](engine::TapEvent&) {
    f();
    return true;
  });

  // The logo grows in, turning upright.
  logo_ = d.newImageRect(&view(), kLogo, 535, 355);
  if (logo_) {
    logo_->name = "logo";
    logo_->x = W / 2;
    logo_->y = 0.35 * H;
    logo_->xScale = logo_->yScale = 0.4;
    logo_->rotation = 10;
    // The tween's start callback holds the sounds object and not `this`, so it does not depend on
    // the scene.
    app::Sounds* sounds = &*ctx_.sounds;
    // Two tweens share the logo. The first takes the scale from 0.4 to 0.88 between 200 and 1200
    // ms; the second starts at 1100, finishes the scale and turns the 10 degrees back to 0 by
    // 1700. Changing one delay or time shifts their 100 ms overlap.
    eng_.tweens().to(
        logo_, {.props = {{Prop::XScale, 0.88}, {Prop::YScale, 0.88}},
                .time = 1000,
                .delay = 200,
                .easing = screens::inOutCubicOvershoot,
                .onStart = [sounds](engine::DisplayObject*) { sounds->play(app::sounds::logo); }});
    eng_.tweens().to(logo_, {.props = {{Prop::XScale, 1}, {Prop::YScale, 1}, {Prop::Rotation, 0}},
                             .time = 600,
                             .delay = 1100});
  }

  // The game-service and settings buttons mirror each other: 0.1625 and 0.8375 add up to 1, so at
  // W = 800 they stand at 130 and 670, 130 from either edge.
  buildGameService(0.1625 * W, 0.9 * H);

  settings_ = sideButton(view(), "res/ui/bttn_mrv_game.png", kCircleSides, app::colors::purple,
                         on(&SceneMainMenu::showSettings));
  settings_->name = "settingsButton";
  settings_->x = 0.8375 * W;
  settings_->y = 0.9 * H;
  ctx_.animations->shakeIt(settings_, 100, 5, 120, 0, -20, -10);

  {
    // The tap handler captures the context because the maker's tag can stay up after this scene:
    // hide merely calls hideIfNoPromo on it.
    app::Context* c = &ctx_;
    ctx_.makersTag->show({.y = 0.16 * H, .delay = 1000, .onlyIfNew = false, .onTap = [c] {
                            c->aches->followTapped();
                            c->analytics->report("Logo", "tapped",
                                                 c->config->getString(conf::promoUpdates));
                          }});
  }
}

void SceneMainMenu::buildGameService(double x, double y) {
  engine::Display& d = eng_.display();
  std::weak_ptr<SceneMainMenu*> weak = self_;
  auto on = [weak](void (SceneMainMenu::*fn)()) {
    return [weak, fn] {
      if (auto s = weak.lock(); s && *s) ((*s)->*fn)();
    };
  };
  // The three buttons share this group, so their positions are relative to it: y = 0 is the
  // game-service button's own place, and negative y is above it.
  auto fan = d.newGroup(&view());
  fan->name = "gameServiceFan";
  fan->x = x;
  fan->y = y;
  // The two that fan out stand hidden behind the game-service button.
  boards_ = sideButton(*fan, "res/ui/bttn_leaderboards.png", kCircleFanOut, app::colors::yellow,
                       on(&SceneMainMenu::leaderboardsTapped));
  boards_->name = "leaderboardsButton";
  boards_->alpha = 0;
  boards_->xScale = 0.5;
  aches_ = sideButton(*fan, "res/ui/bttn_ach.png", kCircleFanOut, app::colors::yellow,
                      on(&SceneMainMenu::achievementsTapped));
  aches_->name = "achievementsButton";
  aches_->alpha = 0;
  aches_->xScale = 0.6;
  const char* icon =
      ctx_.device->isiOS ? "res/ui/bttn_gamecenter.png" : "res/ui/bttn_googleplay.png";
  gameService_ = sideButton(*fan, icon, kCircleSides, app::colors::darkBlue,
                            on(&SceneMainMenu::gameServiceTapped));
  gameService_->name = "gameServiceButton";

  const double s = d.area().height / 1422;
  // Heights at rest (scale 1), whatever squeeze the buttons start with.
  auto restHeight = [](const engine::Group& g) { return g.height() / std::abs(g.yScale); };
  // Only xScale was squeezed above; yScale is still the 0.9 from sideButton, and dividing by it
  // gives the full height. It must not be 0 here.
  const double gsH = restHeight(*gameService_), achH = restHeight(*aches_),
               lbH = restHeight(*boards_);
  // The raised positions stack centre to centre with gaps of 20 on a 1422-high area. If all three
  // buttons were 100 high there, the achievements button would rise to -50 - 20 - 50 = -120 and
  // the leaderboards button to -120 - 50 - 20 - 50 = -240.
  achesUpY_ = -gsH / 2 - 20 * s - achH / 2;
  boardsUpY_ = achesUpY_ - achH / 2 - 20 * s - lbH / 2;
}

// Moves both buttons out or back. Running tweens are cancelled first, so a tap in mid-motion turns
// the buttons round from where they are instead of leaving two motions pulling on them.
void SceneMainMenu::fanOut(bool up) {
  engine::Tweens& tw = eng_.tweens();
  const engine::Easing outSine = engine::easing::outSine;
  tw.cancel(aches_.get());
  tw.cancel(boards_.get());
  if (!up) {
    tw.to(aches_, {.props = {{Prop::Y, 0}, {Prop::XScale, 0.6}, {Prop::YScale, 0.6}},
                   .time = 350,
                   .delay = 220,
                   .easing = outSine});
    // The fade is a separate tween from 500 to 600 ms, so the button stays visible for most of its
    // way back.
    tw.to(aches_, {.props = {{Prop::Alpha, 0}}, .time = 100, .delay = 500});
    tw.to(boards_, {.props = {{Prop::Y, 0}, {Prop::XScale, 0.6}, {Prop::YScale, 0.5}},
                    .time = 650,
                    .easing = outSine});
    tw.to(boards_, {.props = {{Prop::Alpha, 0}}, .time = 100, .delay = 500});
  } else {
    tw.to(aches_, {.props = {{Prop::Y, achesUpY_}, {Prop::XScale, 1}, {Prop::YScale, 1}},
                   .time = 400,
                   .easing = outSine});
    // Opacity is set at once, not tweened, which also undoes a fade that was cut short by the
    // cancel above.
    aches_->alpha = 1;
    tw.to(boards_, {.props = {{Prop::Y, boardsUpY_}, {Prop::XScale, 1}, {Prop::YScale, 1}},
                    .time = 450,
                    .delay = 70});
    boards_->alpha = 1;
  }
  // The state changes as the motion starts, not when it ends, so the next tap already asks for the
  // opposite direction.
  achesUp_ = boardsUp_ = up;
}

void SceneMainMenu::gameServiceTapped() {
  fanOut(!achesUp_);
}

// Runs act at once when connected, though iOS first requires a synced clock. Otherwise other
// platforms hand act to login, while iOS starts the login and runs act after a fixed wait.
void SceneMainMenu::signedInThen(std::function<void()> act) {
  achievements::GameService& gs = *ctx_.gameService;
  if (!ctx_.device->isiOS) {
    if (gs.isConnected()) {
      act();
      return;
    }
    gs.login(true, act);
    return;
  }
  // An unsynced clock is taken as having no internet connection: the player gets the notice and
  // act is dropped, even if the service reports itself connected.
  if (!ctx_.clock->isSynced()) {
    Popup(ctx_).show({.title = "تعذّر الإتصال",
                      .text = "تحقق من اتصالك بالانترنت ثم حاول مرة أخرى!",
                      .width = 500,
                      .height = 400,
                      .positiveText = "حسنـــاً",
                      .closeable = true});
    return;
  }
  if (gs.isConnected()) {
    act();
    return;
  }
  // While a sign-in is waiting, a further request is dropped together with its act, so one wait
  // opens one screen.
  if (signingIn_) return;
  signingIn_ = true;
  gs.login(true);
  // Whether or not the sign-in went through, the service's own screen says what it can.
  later(kIosSignInWaitMs, [this, act] {
    signingIn_ = false;
    act();
  });
}

void SceneMainMenu::leaderboardsTapped() {
  ctx_.analytics->reportOnce("leader-clicked");
  app::Context* c = &ctx_;
  // Captures the context and not `this`, since login may hold the action for longer than the scene
  // lives. iOS is given the configured board's id, other platforms none.
  signedInThen([c] {
    if (c->device->isiOS)
      c->gameService->showLeaderboards(c->config->getString(conf::levelsLBId));
    else
      c->gameService->showLeaderboards(std::nullopt);
  });
}

void SceneMainMenu::achievementsTapped() {
  ctx_.analytics->reportOnce("ach-clicked");
  app::Context* c = &ctx_;
  signedInThen([c] { c->gameService->showAchievements(); });
}

void SceneMainMenu::playTapped() {
  eng_.scenes().gotoScene(kPacks, {.effect = engine::Effect::SlideLeft, .time = kPlaySlideMs});
}

void SceneMainMenu::soundTapped() {
  if (!sound_) return;
  sound_->toggle();
  // The setting is stored before the tap sound is played, so the sound goes by the new state.
  ctx_.settings->set(settings::soundOn, sound_->state());
  // Silent when the sound has just been turned off.
  ctx_.sounds->play(app::sounds::tap);
}

// Twitter gets its own opening words and Instagram the text without a link; other networks get the
// default opening and the text with links. Nothing is inserted between the tags and the configured
// text, so a space there has to come from the configuration.
std::string SceneMainMenu::shareText(const std::string& network) const {
  const std::string tags = ctx_.config->getString(conf::shareHashTags);
  std::string text = network == "twitter" ? "انضم إلى " + tags : "لا تفوتوا اللعبة الجديدة " + tags;
  text += network == "instagram" ? ctx_.config->getString(conf::socialTextNoLink)
                                 : ctx_.config->getString(conf::socialPostLinks);
  return text;
}

void SceneMainMenu::shareTapped() {
  app::Context* c = &ctx_;
  // Counted from the tap on the button, not from a finished share. The timer has no tag, so
  // leaving the menu does not cancel it, which is why it captures the context.
  eng_.timers().performWithDelay(kShareAchievementMs,
                                 [c](const engine::TimerEvent&) { c->aches->unlock("share"); });
  // The icon is copied to Documents before the dialog opens, because the callback below looks its
  // path up there when a network is chosen.
  app::copyFile(eng_.files(), kShareIconSource, std::nullopt, kShareIcon,
                platform::Folder::Documents, true);
  std::weak_ptr<SceneMainMenu*> weak = self_;
  ctx_.shareDialog->newDialog(
      {.title = kShareTitle, .height = 600, .iconsInRow = true},
      [c, weak](const std::string& network) {
        std::string text;
        // The wording comes from the scene, so a choice made after the scene has gone shares
        // nothing.
        if (auto s = weak.lock(); s && *s) {
          text = (*s)->shareText(network);
        } else {
          return;
        }
        const std::string picture =
            c->engine->files().path(kShareIcon, platform::Folder::Documents).value_or("");
        if (network == "other")
          c->share->systemSharePanel(text, picture);
        else
          c->share->share(network, text, picture);
      });
}

void SceneMainMenu::showSettings() {
  std::weak_ptr<SceneMainMenu*> weak = self_;
  // The panel receives signedInThen as a callback, so its sign-ins follow the same platform rules;
  // once this scene is gone the callback drops the action.
  showSettingsPanel(ctx_, [weak](std::function<void()> act) {
    if (auto s = weak.lock(); s && *s) (*s)->signedInThen(std::move(act));
  });
}

void SceneMainMenu::show(engine::Phase phase, const nlohmann::json&) {
  engine::SceneManager& scenes = eng_.scenes();
  if (phase == engine::Phase::Will) {
    // With no back target the back key leads towards leaving the game.
    scenes.setReturnTo("");
    ctx_.banner->hide();
    return;
  }
  scenes.removeHidden();
  ctx_.crash->log(std::string(kName) + " did show");
  ctx_.dailyTag->update(false, 100);
  achievements::GameService* gs = &*ctx_.gameService;
  const int64_t maxSolved = ctx_.settings->getInt(settings::maxSolvedLevelKey);
  // With showPlusOneLevel at 10, the button appears from 9 solved levels on, that is, when level
  // 10 is next.
  if (ctx_.device->isAndroid && maxSolved >= ctx_.config->getInt(conf::showPlusOneLevel) - 1) {
    gs->show("plusOne", {{"link", ctx_.config->getString(conf::plusOneLink)}});
    recommendShown_ = true;
  }
  if (!gs->isConnected()) {
    app::Context* c = &ctx_;
    // Speaks up at a refusal count of 1 and ignores other counts. hide removes the listener, so
    // the popup belongs to this screen.
    gs->setRefuseListener([c](int refusals) {
      if (refusals != 1) return;
      Popup(*c).show({.title = "تسجيل الدخول غير إلزامي!",
                      .text = "ولكن يمنحك ميزات إضافية،\nيمكنك التسجيل عبر الصفحة الرئيسية",
                      .width = 0.8 * c->engine->display().area().width,
                      .height = 400,
                      .positiveText = "حســـــــــــناً"});
    });
  }
  const int64_t checks = ctx_.settings->getInt(settings::googleServiceCheckCount);
  // The count is kept in the settings, so the limit spans visits: with a limit of 3 the check runs
  // at counts 0, 1 and 2 and then stops.
  if (checks < ctx_.config->getInt(conf::googleServiceChecks)) {
    ctx_.settings->set(settings::googleServiceCheckCount, checks + 1);
    gs->show("servicesCheck");
  }
  if (preload_) preload_();
  // The particles are placed at the logo's centre, so without a logo there are none.
  if (logo_) {
    emitter_ = engine::newEmitter(eng_, &view(), kParticles, logo_->x, logo_->y);
    if (emitter_) {
      emitter_->name = "fireflies";
      emitter_->ambient = true;
    }
  }
}

void SceneMainMenu::hide(engine::Phase phase) {
  if (phase == engine::Phase::Will) {
    ctx_.makersTag->hideIfNoPromo();
    // Undone only if this visit showed it; the flag is then cleared.
    if (recommendShown_) ctx_.gameService->hide("plusOne");
    recommendShown_ = false;
    ctx_.dailyTag->hide(ctx_.dailyTag->isNew() ? 2500 : 500);
    ctx_.gameService->setRefuseListener(nullptr);
    // Drops a waiting iOS sign-in action, so the service's screen does not open over the next
    // scene.
    eng_.timers().cancelTag(kTimerTag);
    return;
  }
  // removeHidden may destroy this scene and the ctx_ member with it, so the reference to the
  // context is copied to a local first and the last call goes through that.
  app::Context& ctx = ctx_;
  // The next visit builds the screen anew. Nothing may touch this scene after this call.
  eng_.scenes().removeHidden();
  ctx.makersTag->hideIfNoPromo();
}

}  // namespace velkoro::screens
