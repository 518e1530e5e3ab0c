// The player bot on the menus and in the dialogs: what it taps on each screen, and how it
// answers what comes up.
#include "desktop/bot.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/scene_names.h"
#include "desktop/bot_view.h"

namespace velkoro::desktop {

namespace view = botview;
using engine::DisplayObject;
using engine::Group;
using engine::Point;

// Dialogs drawn over every scene, outside the overlay: the game service's sign-in.
bool Bot::onStageDialogs() {
  Group& stage = eng_.display().stage();
  if (DisplayObject* cover = view::find(stage, "adCover")) {
    // An ad over everything: a video is watched to its end (its reward is what it is for), an
    // interstitial closed as soon as its cross comes.
    const DisplayObject* countdown = view::find(*cover, "adCountdown");
    if (dialogSeen_ != cover) {
      dialogSeen_ = cover;
      dialogSince_ = eng_.now();
      see(countdown ? "video ad" : "interstitial ad");
      progressed();
    }
    if (countdown && view::number(view::text(countdown)) > 0) {
      wait(500);
      return true;
    }
    if (DisplayObject* close = view::find(*cover, "adClose")) {
      tapObject(*close);
      noteDialog(countdown ? "video ad" : "interstitial ad", "", countdown ? "watched" : "close");
      dialogSeen_ = nullptr;
      wait(1000);
      return true;
    }
    wait(300);
    return true;
  }
  DisplayObject* signIn = view::find(stage, "signInDialog");
  if (!signIn) return false;
  if (dialogSeen_ != signIn) {
    dialogSeen_ = signIn;
    dialogSince_ = eng_.now();
    see("signInDialog");
  }
  if (eng_.now() - dialogSince_ < 700) {
    wait(100);
    return true;
  }
  if (DisplayObject* accept = view::find(*signIn, "signInAccept")) {
    tapObject(*accept);
    noteDialog("sign-in", view::text(signIn), "accept");
  } else {
    key("back");
    noteDialog("sign-in", view::text(signIn), "back");
  }
  dialogSeen_ = nullptr;
  wait(1500);
  return true;
}

void Bot::onMainMenu(Group& v) {
  if (doneAll_) return;
  DisplayObject* play = view::find(v, "playButton");
  if (!play || view::opacity(*play) < 0.99 || view::scale(*play) < 0.95) {
    wait(200);
    return;
  }
  tapObject(*play);
  wait(1500);
}

bool Bot::scrollTowards(Group& v, bool down) {
  const double W = eng_.display().area().width, H = eng_.display().area().height;
  (void)v;
  // A slow drag moves the list by what the finger travels, without a throw.
  const Point a{W / 2, down ? 0.7 * H : 0.35 * H}, b{W / 2, down ? 0.35 * H : 0.7 * H};
  drag(a, b, 900);
  wait(1600);
  return true;
}

void Bot::onPacks(Group& v) {
  if (doneAll_) return;
  const double H = eng_.display().area().height;
  struct Row {
    int num;
    DisplayObject* obj;
    long solved;
    bool locked;
  };
  std::vector<Row> rows;
  for (DisplayObject* g : view::findAll(v, "pack", true)) {
    const long num = view::number(g->name);
    if (num <= 0 || g->name != "pack" + std::to_string(num)) continue;
    const DisplayObject* progress = view::find(*g, "packProgress");
    rows.push_back({static_cast<int>(num), g, progress ? view::number(view::text(progress)) : -1,
                    view::find(*g, "lock") != nullptr});
  }
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.num < b.num; });
  if (rows.empty()) {
    wait(300);
    return;
  }
  // The player's pack: the first not solved whole.
  const Row* target = nullptr;
  for (const Row& r : rows) {
    if (r.locked || r.solved < 12) {
      target = &r;
      break;
    }
  }
  if (!target) {
    scrollTowards(v, true);
    return;
  }
  const Point c = centreOf(*target->obj);
  if (c.y < 0.18 * H || c.y > 0.85 * H) {
    scrollTowards(v, c.y > 0.85 * H);
    return;
  }
  packTapped_ = target->num;
  tap(c);
  wait(1500);
}

void Bot::onLevels(Group& v) {
  const double H = eng_.display().area().height;
  if (DisplayObject* tada = view::find(v, "tada")) {
    // The congratulation: read once it has grown in, then closed with its cross.
    if (dialogSeen_ != tada) {
      dialogSeen_ = tada;
      dialogSince_ = eng_.now();
      see("tada");
    }
    if (eng_.now() - dialogSince_ < 1500) {
      wait(200);
      return;
    }
    const std::string title = view::text(view::find(*tada, "tadaTitle"));
    const std::string number = view::text(view::find(*tada, "tadaNumber"));
    if (DisplayObject* close = view::find(*tada, "closeButton")) {
      tapObject(*close);
      noteDialog(title, number, "close");
    } else {
      key("back");
      noteDialog(title, number, "back");
    }
    dialogSeen_ = nullptr;
    wait(1200);
    return;
  }
  struct Row {
    int num;
    DisplayObject* obj;
    bool play, done;
  };
  std::vector<Row> rows;
  for (DisplayObject* g : view::findAll(v, "level", true)) {
    const long num = view::number(g->name);
    if (num <= 0 || g->name != "level" + std::to_string(num)) continue;
    rows.push_back({static_cast<int>(num), g, view::find(*g, "play") != nullptr,
                    view::find(*g, "done") != nullptr});
  }
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.num < b.num; });
  if (rows.empty()) {
    wait(300);
    return;
  }
  for (const Row& r : rows) {
    if (!r.play) continue;
    const Point c = centreOf(*r.obj);
    if (c.y < 0.15 * H || c.y > 0.88 * H) {
      scrollTowards(v, c.y > 0.88 * H);
      return;
    }
    tap(c);
    wait(1500);
    return;
  }
  // No level to play in sight: all done above means the open one is further down.
  if (std::all_of(rows.begin(), rows.end(), [](const Row& r) { return r.done; })) {
    if (rows.back().num % 12 == 0) {
      key("back");  // the pack is solved: back to the packs
      wait(1500);
    } else {
      scrollTowards(v, true);
    }
    return;
  }
  scrollTowards(v, false);
}

bool Bot::onPopup(Group& v) {
  DisplayObject* dialog = view::find(v, "dialog");
  if (!dialog) {
    wait(100);
    return true;
  }
  if (dialogSeen_ != dialog) {
    dialogSeen_ = dialog;
    dialogSince_ = eng_.now();
    starChosen_ = false;
  }
  // Answered once it has popped in.
  if (eng_.now() - dialogSince_ < 700) {
    wait(100);
    return true;
  }
  const std::string title = view::text(view::find(*dialog, "title"));
  const std::string text = view::text(view::find(*dialog, "text"));
  if (DisplayObject* stars = view::find(*dialog, "ratingStars"); stars && !starChosen_) {
    if (DisplayObject* star = view::find(*stars, "star5")) {
      tapObject(*star);
      starChosen_ = true;
      wait(600);
      return true;
    }
  }
  if (view::find(*dialog, "skipOptions")) {
    DisplayObject* pay = view::find(*dialog, "skipPay");
    if (wantSkip_ && pay) {
      const long price = view::number(view::text(pay));
      tapObject(*pay);
      if (price > 0 && coinsOnScreen() >= price) {
        report_.coins.spent += price;
        spendingNow();
      }
      noteDialog(title, view::text(pay), "pay");
      wantSkip_ = false;
      dialogSeen_ = nullptr;
      wait(1500);
      return true;
    }
  }
  // Buying a pack: the confirmation names its price.
  const bool buying = title == "فتح مجموعة جديدة";
  DisplayObject* yes = view::find(*dialog, "positive");
  DisplayObject* no = view::find(*dialog, "negative");
  DisplayObject* close = view::find(*dialog, "closeButton");
  std::string answer;
  if (view::find(*dialog, "shareIcons") && close) {
    tapObject(*close);
    answer = "close";
  } else if (yes) {
    tapObject(*yes);
    answer = "yes";
    if (buying) {
      const long price = view::number(text);
      if (price > 0 && coinsOnScreen() >= price) {
        report_.coins.spent += price;
        spendingNow();
        needCoins_ = 0;
      }
    } else if (title == "المجموعة مغلقة !") {
      // The pack's price is the last figure but one of the text: "... مقابل P قطعة".
      const size_t at = text.rfind("مقابل");
      needCoins_ = at == std::string::npos ? 0 : view::number(text.substr(at));
      // Coming back to the locked pack time after time with no more coins than before: nothing
      // is left to earn them with in this run.
      const long coins = coinsOnScreen();
      if (earning_.visit(packTapped_, coins)) {
        fault("cannot earn the " + std::to_string(needCoins_) + " coins of a locked pack (" +
              std::to_string(coins) + " held)");
        quitAt_ = eng_.now() + 500;
      }
    }
  } else if (no) {
    tapObject(*no);
    answer = "no";
  } else if (close) {
    tapObject(*close);
    answer = "close";
  } else {
    key("back");
    answer = "back";
  }
  noteDialog(title, text, answer);
  dialogSeen_ = nullptr;
  wait(1200);
  return true;
}

void Bot::onOfferWall(Group& v) {
  DisplayObject* wall = view::find(v, "offerWall");
  if (!wall) {
    wait(200);
    return;
  }
  if (dialogSeen_ != wall) {
    dialogSeen_ = wall;
    dialogSince_ = eng_.now();
    wait(800);
    return;
  }
  // Each offer not done yet is taken (a done one is dimmed), then the wall is closed.
  if (needCoins_ > 0) {
    for (DisplayObject* offer : view::findAll(*wall, "offer", true)) {
      if (offer == wall || view::opacity(*offer) < 0.7) continue;
      tapObject(*offer);
      noteDialog("offer wall", offer->name, "take");
      wait(1200);
      return;
    }
  }
  if (DisplayObject* close = view::find(*wall, "closeButton")) {
    tapObject(*close);
  } else {
    key("back");
  }
  noteDialog("offer wall", "", "close");
  dialogSeen_ = nullptr;
  wait(1200);
}

void Bot::onHintShop(Group& v) {
  DisplayObject* shop = view::find(v, "hintShop");
  if (!shop) {
    wait(200);
    return;
  }
  if (dialogSeen_ != shop) {
    dialogSeen_ = shop;
    dialogSince_ = eng_.now();
    wait(800);
    return;
  }
  const long coins = coinsOnScreen();
  // Short of a pack's price: earn where the shop offers it, a video first.
  if (needCoins_ > 0 && (coins < 0 || coins < needCoins_)) {
    for (const char* way : {"hintButton_watch", "hintButton_download"}) {
      DisplayObject* b = view::find(*shop, way);
      if (b && view::opacity(*b) > 0.7) {
        tapObject(*b);
        noteDialog("hint shop", way, "earn");
        wait(3000);
        return;
      }
    }
  }
  if (DisplayObject* close = view::find(*shop, "closeButton")) {
    tapObject(*close);
  } else {
    key("back");
  }
  noteDialog("hint shop", "", "close");
  dialogSeen_ = nullptr;
  wait(1200);
}

}  // namespace velkoro::desktop
