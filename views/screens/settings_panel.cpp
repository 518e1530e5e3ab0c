/*
 * Lays out the settings buttons in a popup and runs the dialogs that restore a player's progress
 * from the leaderboard. The panel places its rows from the top down, counts them, and sizes the
 * popup from that count. Actions that open another window first close the panel through
 * closePanelThen. The restore goes through a chain of callbacks: confirmation, waiting dialog,
 * sign-in, score request and result. These callbacks hold a plain pointer to the context, which
 * therefore has to outlive them.
 */
#include "screens/settings_panel.h"

#include <memory>
#include <string>

#include "achievements/achievements.h"
#include "achievements/game_service.h"
#include "app/colors.h"
#include "app/configuration.h"
#include "app/consts.h"
#include "app/services.h"
#include "app/settings.h"
#include "app/sounds.h"
#include "daily/daily_tag.h"
#include "economy/coupon_form.h"
#include "economy/hint_shop.h"
#include "economy/share_dialog.h"
#include "engine/core/engine.h"
#include "engine/core/native.h"
#include "screens/games_banner.h"
#include "screens/makers_tag.h"
#include "screens/popup_dialog.h"
#include "screens/press_feedback.h"
#include "screens/share_icons.h"
#include "screens/toggle_button.h"

namespace velkoro::screens {

namespace settings = app::settings;
namespace conf = app::conf;
using engine::Group;

namespace {

constexpr const char* kCircle = "res/ui/bttn_circle.png";

// Handed back so that a caller can go on working with the button, as the notifications switch does
// when it recolours its circle.
struct Button {
  std::shared_ptr<Group> group;
  std::shared_ptr<engine::ImageObject> circle;
};

// A null icon leaves the circle bare, and an empty action adds no listener, so the caller can
// supply both, as the notifications switch does. The label is a child of the parent, 90 below the
// button's centre, and not of the button's group, so it takes no part in the tap area or the press
// effect.
Button settingsButton(app::Context& ctx, Group& parent, double x, double y, const char* icon,
                      std::string_view colour, const char* label, double labelSize,
                      std::function<void()> action) {
  engine::Display& d = ctx.engine->display();
  Button b;
  b.group = d.newGroup(&parent);
  b.group->name = label;
  b.group->marks.round = true;
  b.group->x = x;
  b.group->y = y;
  b.circle = d.newImageRect(b.group.get(), kCircle, kSettingsIcon, kSettingsIcon);
  if (b.circle) b.circle->fill = ctx.colors->toRGB(colour);
  std::shared_ptr<engine::DisplayObject> iconObj;
  if (icon) iconObj = d.newImage(b.group.get(), icon);
  ctx.pressFeedback->addTapTransition(b.group, b.circle, iconObj);
  if (action) {
    b.group->addTapListener([action = std::move(action)](engine::TapEvent&) {
      action();
      return true;
    });
  }
  auto text = d.newText(&parent, label, x, y + 90,
                        text::centred(ctx.consts->text(app::consts::questionText), labelSize));
  text->name = "label";
  text->fill = ctx.colors->toRGB(app::colors::darkBlue);
  return b;
}

// Closes the panel, then runs `then`.
void closePanelThen(app::Context& ctx, std::function<void()> then) {
  // With no popup on screen there is nothing to dismiss, so the action runs at once. Otherwise it
  // is handed to the popup's own dismissal.
  if (PopupScene* p = Popup::onScreen(ctx.engine->scenes())) {
    p->dismissPopup(std::move(then));
  } else if (then) {
    then();
  }
}

}  // namespace

// Follows the same steps as the layout in showSettingsPanel: the first centre is at 60 and each
// row adds 260. Three rows put the last centre at 580, and 140 + 216 below it make 936; two rows
// make 676. A change to the row spacing there has to be made here too.
double settingsPanelHeight(int rows) {
  const double lastRow = kSettingsIcon / 2 + (rows - 1) * (kSettingsRowGap + kSettingsIcon);
  return lastRow + kSettingsRowGap + 1.8 * kSettingsIcon;
}

void showSettingsPanel(app::Context& ctx, SignedInThen signedInThen) {
  engine::Display& d = ctx.engine->display();
  ctx.makersTag->hide(false);
  auto content = d.newGroup();
  content->name = "settingsContent";
  const double left = -kSettingsWidth / 4, right = kSettingsWidth / 4;
  double y = kSettingsIcon / 2;
  int rows = 0;
  app::Context* c = &ctx;

  settingsButton(ctx, *content, left, y, "res/ui/bttn_mirvane.png", app::colors::green, "تابعنا",
                 40, [c] {
                   c->linkOpener->openURL(c->shareDialog->getMyNetworkLink());
                   c->aches->followTapped();
                 });
  settingsButton(ctx, *content, right, y, "res/ui/bttn_other_games.png", app::colors::red,
                 "العابنا", 40,
                 [c] { c->linkOpener->openURL(c->config->getString(conf::developerPageURL)); });
  ++rows;

  // During the review window this row is left out and y does not advance, so the next row moves up
  // and the panel is sized for two rows instead of three.
  if (!ctx.shareIcons->inReviewWindow(2)) {
    y += kSettingsRowGap + kSettingsIcon;
    settingsButton(ctx, *content, left, y, "res/ui/bttn_coin.png", app::colors::yellow, "مساعدات",
                   40,
                   [c] { closePanelThen(*c, [c] { economy::openHintShop(*c->engine, "pins"); }); });
    settingsButton(ctx, *content, right, y, "res/ui/bttn_coupon.png", app::colors::darkBlue,
                   "كوبونات", 40,
                   [c] { closePanelThen(*c, [c] { c->couponForm->createForm(); }); });
    ++rows;
  }

  y += kSettingsRowGap + kSettingsIcon;
  settingsButton(ctx, *content, left, y, "res/ui/refresh.png", app::colors::green, "استعد تقدمك",
                 37, [c, signedInThen] { restoreProgress(*c, signedInThen); });
  // The notifications switch: its picture on a circle that is green when on, orange when off.
  const bool notiOn = ctx.settings->getBool(settings::dailyNotiOn);
  // Made with neither icon nor action, because the toggle supplies the pictures and the listener
  // below has to change the picture, the saved setting and the circle's colour together.
  auto noti = std::make_shared<Button>(
      settingsButton(ctx, *content, right, y, nullptr,
                     notiOn ? app::colors::green : app::colors::orange, "تنبيهات", 40, nullptr));
  noti->group->name = "notifications";
  auto toggle = ToggleButton::make(d, *noti->group, "res/ui/bttn_noti_on.png",
                                   "res/ui/bttn_noti_off.png", notiOn);
  // The group's listener keeps the switch (whose picture is in the group) and looks at the circle
  // weakly: nothing it holds holds the group.
  std::weak_ptr<engine::ImageObject> weakCircle = noti->circle;
  noti->group->addTapListener([c, t = toggle, weakCircle](engine::TapEvent&) {
    if (!t) return true;
    t->toggle();
    c->settings->set(settings::dailyNotiOn, t->state());
    if (auto circle = weakCircle.lock())
      circle->fill = c->colors->toRGB(t->state() ? app::colors::green : app::colors::orange);
    return true;
  });
  ++rows;

  PopupParams p;
  p.title = kSettingsTitle;
  p.titleSize = 70;
  p.width = kSettingsWidth;
  p.height = settingsPanelHeight(rows);
  p.contentGroup = content;
  p.closeable = true;
  // Brings back the two tags that opening the panel hid. Without this they would stay hidden after
  // the panel is cancelled.
  p.onCancel = [c] {
    c->makersTag->show();
    c->dailyTag->update(false);
  };
  Popup(ctx).show(std::move(p));
  ctx.dailyTag->hide(0);
}

// A reply for another board counts as 0 whatever its score, and so does one without a score. As 0
// is not above a saved level of 0 or more, such a reply changes nothing in restoreProgress.
long restoredLevel(const achievements::PlayerScore& reply, const std::string& levelsBoard) {
  if (reply.boardId != levelsBoard) return 0;
  return reply.score.value_or(0);
}

// Nothing is requested until the player agrees. The waiting dialog is put up before signedInThen
// is called, so it is already there while sign-in and the score request run. The width is read
// once and passed along, so the later dialogs are sized alike.
void restoreProgress(app::Context& ctx, SignedInThen signedInThen) {
  app::Context* c = &ctx;
  const double W = ctx.engine->display().area().width;
  auto afterConfirm = [c, W, signedInThen](const std::string& answer, const engine::TapEvent&) {
    if (answer != "positive") return;
    engine::Display& d = c->engine->display();
    // The waiting dialog; its button only closes it: the answer still shows when it comes.
    PopupParams wait{.title = "يرجى الانتظار",
                     .text = "يتم استرجاع تقدمك في اللعبة",
                     .width = 0.8 * W,
                     .height = 500,
                     .positiveText = "الغاء",
                     .sound = std::nullopt};
    if (auto spinner = d.newImageRect(nullptr, "res/ui/loading.png", 300, 300)) {
      spinner->name = "loading";
      spinner->y = -40;
      // Each turn, when complete, starts the next by calling this same function. The function
      // refers to itself and to the spinner weakly; the one lasting strong reference is in the
      // spinner's touch listener, so removing the spinner ends the chain instead of leaving a
      // cycle. The rotation is relative, one full turn in 1000 ms.
      auto spin = std::make_shared<std::function<void(engine::DisplayObject*)>>();
      engine::Tweens* tw = &c->engine->tweens();
      *spin = [tw, spinner = std::weak_ptr<engine::ImageObject>(spinner),
               weakSpin = std::weak_ptr<std::function<void(engine::DisplayObject*)>>(spin)](
                  engine::DisplayObject*) {
        auto s = spinner.lock();
        auto again = weakSpin.lock();
        if (!s || !again) return;
        tw->to(s, {.props = {{engine::Prop::Rotation, -360}},
                   .time = 1000,
                   .delta = true,
                   .onComplete = *again});
      };
      (*spin)(nullptr);
      // The spinner keeps its turning alive for as long as it lives.
      spinner->addTouchListener([spin](engine::TouchEvent&) { return false; });
      wait.elements.push_back(spinner);
    }
    Popup(*c).show(std::move(wait));

    signedInThen([c, W] {
      const std::string board = c->config->getString(conf::levelsLBId);
      c->gameService->loadLocalPlayerScore(board, [c, W,
                                                   board](const achievements::PlayerScore& reply) {
        if (reply.errorType) {
          Popup(*c).show({.title = "حدث خطأ !",
                          .text = *reply.errorType,
                          .width = 0.8 * W,
                          .height = 500,
                          .positiveText = "حســـناً"});
          return;
        }
        const long level = restoredLevel(reply, board);
        // Progress can only go up. With 120 saved, a reply of 150 stores 150, while 95 or 120
        // leaves the setting alone and takes the other branch, as does a reply without a score.
        if (level > c->settings->getInt(settings::maxSolvedLevelKey)) {
          c->settings->set(settings::maxSolvedLevelKey, level);
          Popup(*c).show(
              {.title = "مبروك!",
               .text = "لقد تم نقلك إلى مرحلة " + std::to_string(level) + "\n استمتع باللعبة !",
               .width = 0.8 * W,
               .height = 400,
               .positiveText = "حســـــــــــناً",
               .sound = std::string(app::sounds::pickAward)});
        } else {
          Popup(*c).show({.title = "للاسف!",
                          .text = "لم يتم إيجاد بيانات تقدمك في " + c->gameService->serviceName(),
                          .width = 0.8 * W,
                          .height = 400,
                          .positiveText = "حســـــــــــناً"});
        }
      });
    });
  };
  Popup(ctx).show({.title = "استعادة تقدمك في اللعبة",
                   .text = "إذا كنت قد لعبت برنقوز من قبل ووصلت إلى مرحلة متقدمة أكثر سيتم نقلك "
                           "إليها",
                   .width = 0.9 * W,
                   .height = 400,
                   .positiveText = "موافق",
                   .onComplete = afterConfirm});
}

}  // namespace velkoro::screens
