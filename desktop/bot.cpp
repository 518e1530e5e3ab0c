#include "desktop/bot.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

#include "app/scene_names.h"
#include "desktop/bot_view.h"
#include "engine/platform/files.h"

namespace velkoro::desktop {

namespace view = botview;
using engine::DisplayObject;
using engine::Group;
using engine::Point;
using engine::ScriptAction;

namespace {

constexpr double kTile = 72;
constexpr int64_t kFrameMs = 34;  // a frame and a little: the next action lands on the next frame
// How near the screen's sides and the header's and footer's bars a finger makes the level screen
// slide its view under the block (content units).
constexpr double kSlideLeft = 70, kSlideRight = 60, kSlideTop = 150, kSlideBottom = 170;

std::string fixed(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

// The board cell of a block view from its place in the blocks' group (its top-left corner).
puzzle::Pos cellOf(const DisplayObject& block) {
  return {static_cast<int>(std::lround(block.y / kTile)) + 1,
          static_cast<int>(std::lround(block.x / kTile)) + 1};
}

}  // namespace

// One level as the bot plays it: the plan made from the level's record, a copy of the level
// played by the same rules to know where each block should be after each drag, and what the
// screen showed last (to wait until it stands still).
struct Bot::LevelPlay {
  int level = 0;
  std::weak_ptr<DisplayObject> blocks;  // the screen's blocks group of this level
  std::optional<tool::GameLevel> sim;
  tool::Playthrough plan;
  size_t next = 0;
  int64_t startMs = 0;
  int moves = 0;
  int corrections = 0;
  int unsettled = 0;
  bool failed = false;      // the plan could not be followed: the level is skipped
  bool recorded = false;    // its celebration was seen
  std::set<const DisplayObject*> coins;  // the coins its celebration flew in
  std::string lastLook;
  int64_t tappedNextAt = -1;
};

Bot::Bot(engine::Engine& engine, level::LevelCatalogue& catalogue, BotOptions options)
    : eng_(engine), catalogue_(catalogue), opts_(std::move(options)) {
  report_.platform = opts_.platform;
  report_.replay = opts_.replay;
  wallStart_ = std::chrono::steady_clock::now();
  std::error_code ec;
  std::filesystem::create_directories(opts_.reportDir, ec);
}

Bot::~Bot() = default;

void Bot::attach() {
  eng_.beforeFrame = [this] { frame(); };
}

void Bot::frame() {
  const int64_t now = eng_.now();
  while (!queue_.empty() && queue_.front().time <= now) {
    ScriptAction a = queue_.front();
    queue_.pop_front();
    play(a);
  }
  watchCoins();
  if (!queue_.empty() || now < wakeAt_) return;
  decide();
  checkStuck();
}

void Bot::play(const ScriptAction& a) {
  const std::string t = std::to_string(eng_.now());
  switch (a.kind) {
    case ScriptAction::Kind::Touch: {
      static const std::map<engine::TouchPhase, const char*> names = {
          {engine::TouchPhase::Began, "down"},
          {engine::TouchPhase::Moved, "move"},
          {engine::TouchPhase::Ended, "up"},
          {engine::TouchPhase::Cancelled, "cancel"}};
      script_ += t + " " + names.at(a.phase) + " " + std::to_string(a.id) + " " + fixed(a.x) +
                 " " + fixed(a.y) + "\n";
      eng_.input().touch(a.phase, a.id, a.x, a.y);
      break;
    }
    case ScriptAction::Kind::Key:
      script_ += t + (a.keyPhase == engine::KeyPhase::Down ? " keydown " : " keyup ") + a.text +
                 "\n";
      eng_.input().key(a.text, a.keyPhase);
      break;
    default:
      break;
  }
}

void Bot::tap(Point p) {
  const int64_t t = eng_.now();
  ScriptAction a;
  a.kind = ScriptAction::Kind::Touch;
  a.x = p.x;
  a.y = p.y;
  a.time = t;
  a.phase = engine::TouchPhase::Began;
  queue_.push_back(a);
  a.time = t + kFrameMs;
  a.phase = engine::TouchPhase::Ended;
  queue_.push_back(a);
}

void Bot::drag(Point from, Point to, int64_t ms) {
  const int64_t t = eng_.now();
  ScriptAction a;
  a.kind = ScriptAction::Kind::Touch;
  a.time = t;
  a.phase = engine::TouchPhase::Began;
  a.x = from.x;
  a.y = from.y;
  queue_.push_back(a);
  const int steps = std::max<int>(1, static_cast<int>(ms / 33));
  for (int k = 1; k <= steps; ++k) {
    const double f = static_cast<double>(k) / steps;
    a.time = t + k * 33;
    a.phase = engine::TouchPhase::Moved;
    a.x = from.x + f * (to.x - from.x);
    a.y = from.y + f * (to.y - from.y);
    queue_.push_back(a);
  }
  a.time = t + (steps + 1) * 33;
  a.phase = engine::TouchPhase::Ended;
  queue_.push_back(a);
}

void Bot::key(const std::string& name) {
  ScriptAction a;
  a.kind = ScriptAction::Kind::Key;
  a.text = name;
  a.time = eng_.now();
  a.keyPhase = engine::KeyPhase::Down;
  queue_.push_back(a);
  a.time += kFrameMs;
  a.keyPhase = engine::KeyPhase::Up;
  queue_.push_back(a);
}

void Bot::wait(int64_t ms) {
  wakeAt_ = eng_.now() + ms;
}

Point Bot::centreOf(const DisplayObject& o) {
  return view::centre(o);
}

void Bot::see(const std::string& screen) {
  ++report_.screens[screen];
}

void Bot::progressed() {
  lastProgress_ = eng_.now();
  stuckInARow_ = 0;
}

void Bot::noteDialog(const std::string& title, const std::string& text,
                     const std::string& answer) {
  report_.dialogs.push_back({eng_.now(), eng_.scenes().currentName(), title, text, answer});
  see("dialog: " + title);
  progressed();
}

void Bot::fault(const std::string& what) {
  const int n = static_cast<int>(report_.faults.size()) + 1;
  BotFault f;
  f.atMs = eng_.now();
  f.what = what;
  f.screenshot = "fault-" + std::to_string(n) + ".png";
  f.script = "fault-" + std::to_string(n) + ".script";
  eng_.requestScreenshot(opts_.reportDir + "/" + f.screenshot);
  // The script ends with a screenshot of the same moment, so that a run with it shows the place.
  const std::string script = "# " + what + "\n# replay on a fresh documents folder with: " +
                             opts_.replay + " --input " + f.script + "\n" + script_ +
                             std::to_string(eng_.now() + 1) + " screenshot " + f.screenshot + "\n";
  platform::writeFileAtomic(opts_.reportDir + "/" + f.script, script);
  std::fprintf(stderr, "bot: %s (see %s/%s)\n", what.c_str(), opts_.reportDir.c_str(),
               f.script.c_str());
  report_.faults.push_back(std::move(f));
  writeReport();
}

void Bot::checkStuck() {
  if (eng_.now() - lastProgress_ < opts_.stuckMs) return;
  ++stuckInARow_;
  fault("nothing moved on for " + std::to_string(opts_.stuckMs / 1000) + " s on " +
        eng_.scenes().currentName() +
        (eng_.scenes().overlayName().empty() ? "" : " under " + eng_.scenes().overlayName()));
  lastProgress_ = eng_.now();
  if (stuckInARow_ >= 4) {
    std::fprintf(stderr, "bot: giving up\n");
    eng_.quit();
    return;
  }
  // A player who cannot go on presses back.
  key("back");
  wait(1500);
}

long Bot::coinsOnScreen() const {
  engine::Scene* s = eng_.scenes().current();
  if (!s || eng_.scenes().inTransition()) return -1;
  for (const char* name : {"coinsTextView", "coinsText"}) {
    if (DisplayObject* t = view::find(s->view(), name)) return view::number(view::text(t));
  }
  return -1;
}

void Bot::watchCoins() {
  const long c = coinsOnScreen();
  if (c < 0) return;
  if (report_.coins.start < 0) {
    report_.coins.start = c;
    report_.coinsOverTime.push_back({eng_.now(), c});
  }
  if (coinsBefore_ >= 0 && c != coinsBefore_ && !inLevelOrSpending_) {
    // Neither a celebration (counted by its coins) nor a price the bot agreed to pay.
    report_.coins.earnedElsewhere += c - coinsBefore_;
  }
  if (c != coinsBefore_) {
    report_.coinsOverTime.push_back({eng_.now(), c});
    report_.coins.final = c;
  }
  coinsBefore_ = c;
}

void Bot::decide() {
  engine::SceneManager& scenes = eng_.scenes();
  if (doneAll_) {
    // The last level is solved: a few seconds more for what the game says then, and stop.
    if (eng_.now() - doneAt_ > 8000) {
      eng_.quit();
      return;
    }
  }
  if (scenes.inTransition() || scenes.pending() || !scenes.current()) {
    wait(100);
    return;
  }
  if (onStageDialogs()) return;
  const std::string overlay = scenes.overlayName();
  const std::string scene = scenes.currentName();
  const std::string screen = overlay.empty() ? scene : scene + " + " + overlay;
  if (screen != lastScreen_) {
    see(overlay.empty() ? scene : overlay);
    lastScreen_ = screen;
    progressed();
  }
  if (!overlay.empty()) {
    Group& v = scenes.overlay()->view();
    if (overlay == app::scene::popup) {
      if (onPopup(v)) return;
    } else if (overlay == app::scene::hintShop) {
      onHintShop(v);
      return;
    } else {
      // An overlay the bot does not know: said once, then closed as a player would, with back.
      if (report_.screens[overlay] == 1 && eng_.now() - lastProgress_ < 200)
        fault("an overlay the bot does not know: " + overlay);
      if (DisplayObject* close = view::find(v, "closeButton")) {
        tapObject(*close);
      } else {
        key("back");
      }
      wait(1500);
      return;
    }
  }
  Group& v = scenes.current()->view();
  if (scene == app::scene::mainMenu) {
    onMainMenu(v);
  } else if (scene == app::scene::packs) {
    onPacks(v);
  } else if (scene == app::scene::levels) {
    onLevels(v);
  } else if (scene == app::scene::level) {
    onLevel(v);
  } else {
    if (eng_.now() - lastProgress_ < 200) fault("a screen the bot does not know: " + scene);
    key("back");
    wait(2000);
  }
}

// Dialogs drawn over every scene, outside the overlay: the game service's sign-in.
bool Bot::onStageDialogs() {
  Group& stage = eng_.display().stage();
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
        inLevelOrSpending_ = true;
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
        inLevelOrSpending_ = true;
        needCoins_ = 0;
      }
    } else if (title == "المجموعة مغلقة !") {
      // The pack's price is the last figure but one of the text: "... مقابل P قطعة".
      const size_t at = text.rfind("مقابل");
      needCoins_ = at == std::string::npos ? 0 : view::number(text.substr(at));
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

void Bot::onLevel(Group& v) {
  inLevelOrSpending_ = false;
  // The celebration's touch catcher is see-through: found by name alone.
  if (DisplayObject* f = view::named(v, "completionFront"); f && !f->removed()) {
    celebrate(v);
    return;
  }
  if (DisplayObject* intro = view::find(v, "intro")) {
    // The intro opens with the level's number; the daily puzzle's label is no number.
    introLevel_ = view::number(view::text(view::named(*intro, "introLabel")));
    const double W = eng_.display().area().width, H = eng_.display().area().height;
    tap({W / 2, 0.75 * H});
    wait(600);
    return;
  }
  DisplayObject* blocks = view::find(v, "blocksGroup");
  if (!blocks) {
    wait(200);
    return;
  }
  playLevel(v, *blocks);
}

void Bot::beginSkip(const std::string& why) {
  if (level_) level_->failed = true;
  fault("level " + std::to_string(level_ ? level_->level : 0) + ": " + why +
        "; the bot skips it");
  wantSkip_ = true;
}

void Bot::playLevel(Group& v, DisplayObject& blocks) {
  (void)v;
  const long shownLevel = introLevel_;
  const std::shared_ptr<DisplayObject> group = blocks.shared_from_this();
  if (!level_ || level_->blocks.lock() != group) {
    if (shownLevel <= 0) {
      wait(200);
      return;
    }
    level_ = std::make_unique<LevelPlay>();
    level_->level = static_cast<int>(shownLevel);
    level_->blocks = group;
    level_->startMs = eng_.now();
    progressed();
    const puzzle::Catalogue& cat = catalogue_.get();
    if (shownLevel > static_cast<long>(cat.size())) {
      beginSkip("no such level in the catalogue");
    } else {
      const puzzle::PuzzleRecord shared = cat.at(static_cast<int>(shownLevel));
      std::vector<std::string> faults;
      const auto read = shared ? puzzle::record::readPuzzle(*shared, faults) : std::nullopt;
      std::string why;
      const auto solution = read ? tool::solveLayout(*read, &why) : std::nullopt;
      if (!read) {
        beginSkip("its record does not read");
      } else if (!solution) {
        beginSkip("no solved layout: " + why);
      } else {
        level_->plan = tool::playToSolution(*read, *solution);
        level_->sim.emplace(*read);
        if (!level_->plan.solved) beginSkip("the plan does not solve it: " + level_->plan.failure);
      }
    }
  }
  LevelPlay& lp = *level_;
  if (lp.failed) {
    if (wantSkip_) {
      if (DisplayObject* skip = view::find(v, "skipButton")) {
        tapObject(*skip);
        wait(1500);
        return;
      }
    }
    wait(500);
    return;
  }
  // What is on screen: every block's cell, and the view's scale and place.
  std::vector<std::pair<puzzle::Pos, DisplayObject*>> onScreen;
  std::string look;
  const auto& kids = static_cast<Group&>(blocks).children();
  bool settled = true;
  for (const auto& k : kids) {
    if (k->name != "block" || k->removed() || !k->isVisible) continue;
    if (k->alpha < 0.99) settled = false;
    onScreen.push_back({cellOf(*k), k.get()});
    look += fixed(k->x) + "," + fixed(k->y) + ";";
  }
  const engine::Affine t = blocks.contentTransform();
  look += fixed(t.a * 100) + "," + fixed(t.tx) + "," + fixed(t.ty);
  const bool still = look == lp.lastLook;
  lp.lastLook = look;
  if (!settled || !still || eng_.input().activeTouches() > 0) {
    wait(120);
    return;
  }
  // Where the level's own copy says the blocks are.
  const tool::GameLevel& sim = *lp.sim;
  std::multiset<std::pair<int, int>> expected, seen;
  for (int id : sim.ids()) expected.insert({sim.block(id)->row, sim.block(id)->col});
  for (const auto& [cell, obj] : onScreen) seen.insert({cell.r, cell.c});
  if (expected != seen) {
    if (++lp.unsettled < 12) {
      wait(250);
      return;
    }
    // A drag that left its block off its place (the view slid under it): fetched once more.
    const tool::PlannedMove* last = lp.next > 0 ? &lp.plan.moves[lp.next - 1] : nullptr;
    if (last && onScreen.size() == sim.ids().size() && lp.corrections < 3) {
      std::vector<std::pair<int, int>> extra;
      std::set_difference(seen.begin(), seen.end(), expected.begin(), expected.end(),
                          std::back_inserter(extra));
      if (extra.size() == 1 && last->joined.empty()) {
        // The moved block kept its id and stands at `extra` instead of its planned cell.
        if (const puzzle::Block* moved = sim.block(last->block)) {
          ++lp.corrections;
          const double dr = extra[0].first - moved->row, dc = extra[0].second - moved->col;
          const puzzle::Pos cell = moved->getPositions().front();
          const double lx = (cell.c - 0.5) * kTile, ly = (cell.r - 0.5) * kTile;
          const Point from = blocks.localToContent({lx + dc * kTile, ly + dr * kTile});
          const Point to = blocks.localToContent({lx + 30, ly + 40});
          drag(from, to, 600);
          ++lp.moves;
          lp.unsettled = 0;
          wait(900);
          return;
        }
      }
    }
    beginSkip("the blocks are not where the plan has them after " + std::to_string(lp.next) +
              " of " + std::to_string(lp.plan.moves.size()) + " moves");
    return;
  }
  lp.unsettled = 0;
  if (lp.next >= lp.plan.moves.size()) {
    wait(300);  // the last join is made: the completion is on its way
    return;
  }
  const tool::PlannedMove& m = lp.plan.moves[lp.next];
  const puzzle::Block* b = sim.block(m.block);
  if (!b) {
    beginSkip("the plan names a block the level does not have");
    return;
  }
  // Grab the cell whose way keeps farthest from the screen's sides and bars, and let go where
  // the block snaps to its target: 10 units right of and 20 below the target cell's corner after
  // the controller's lift.
  const double W = eng_.display().area().width, H = eng_.display().area().height;
  const double ox = ((m.col - b->col) * kTile + 30), oy = ((m.row - b->row) * kTile + 40);
  Point bestFrom, bestTo;
  double bestMargin = -1e18;
  for (const puzzle::Pos& cell : b->getPositions()) {
    const double lx = (cell.c - 0.5) * kTile, ly = (cell.r - 0.5) * kTile;
    const Point from = blocks.localToContent({lx, ly}), to = blocks.localToContent({lx + ox, ly + oy});
    const double margin = std::min({from.x - kSlideLeft, W - kSlideRight - from.x,
                                    from.y - kSlideTop, H - kSlideBottom - from.y, to.x - kSlideLeft,
                                    W - kSlideRight - to.x, to.y - kSlideTop,
                                    H - kSlideBottom - to.y});
    if (margin > bestMargin) {
      bestMargin = margin;
      bestFrom = from;
      bestTo = to;
    }
  }
  drag(bestFrom, bestTo, 500);
  lp.sim->move(m.block, m.row, m.col);
  ++lp.next;
  ++lp.moves;
  progressed();
  wait(m.joined.empty() ? 750 : 1100);
}

void Bot::celebrate(Group& v) {
  inLevelOrSpending_ = true;
  if (level_ && !level_->recorded) {
    for (DisplayObject* c : view::findAll(v, "completionCoin")) level_->coins.insert(c);
  }
  DisplayObject* next = view::find(v, "completionNext");
  if (!next || view::opacity(*next) < 0.99 || view::scale(*next) < 0.99) {
    wait(150);
    return;
  }
  if (level_ && !level_->recorded) levelDone(level_->failed);
  const double W = eng_.display().area().width, H = eng_.display().area().height;
  tap({W / 2, 0.5 * H});
  wait(1500);
}

void Bot::levelDone(bool skipped) {
  LevelPlay& lp = *level_;
  lp.recorded = true;
  BotLevel l;
  l.level = lp.level;
  l.startMs = lp.startMs;
  l.gameMs = eng_.now() - lp.startMs;
  l.moves = lp.moves;
  l.plannedMoves = static_cast<int>(lp.plan.moves.size());
  l.coins = static_cast<long>(lp.coins.size());
  l.skipped = skipped;
  const bool first = solved_.insert(lp.level).second;
  report_.coins.earnedLevels += l.coins;
  int maxSolved = solved_.empty() ? 0 : *solved_.rbegin();
  l.storeFaults = checkStores(opts_.documents, maxSolved);
  l.storesValid = l.storeFaults.empty();
  for (const std::string& f : l.storeFaults) fault("after level " + std::to_string(lp.level) + ": " + f);
  if (first) report_.levels.push_back(std::move(l));
  progressed();
  const int size = static_cast<int>(catalogue_.get().size());
  if (static_cast<int>(solved_.size()) >= size && !doneAll_) {
    doneAll_ = true;
    doneAt_ = eng_.now();
  }
  writeReport();
}

void Bot::writeReport() {
  report_.catalogueSize = static_cast<int>(catalogue_.get().size());
  report_.finished = static_cast<int>(solved_.size()) >= report_.catalogueSize;
  report_.gameMs = eng_.now();
  report_.wallMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now() - wallStart_)
                       .count();
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  report_.peakRssKb = u.ru_maxrss;
  if (auto settings = eng_.files().read("settings1", platform::Folder::Documents)) {
    if (auto j = platform::parse(*settings)) {
      const platform::Json* m = platform::member(*j, "maxSolvedLevelKey");
      if (auto n = m ? platform::asInt(*m) : std::nullopt) report_.maxSolvedLevel = static_cast<int>(*n);
    }
  }
  platform::writeFileAtomic(opts_.reportDir + "/report.json", report_.toJson().dump(1) + "\n");
  platform::writeFileAtomic(opts_.reportDir + "/report.txt", report_.summary());
  platform::writeFileAtomic(opts_.reportDir + "/run.script", script_);
}

void Bot::finish() {
  writeReport();
  std::fputs(report_.summary().c_str(), stdout);
}

}  // namespace velkoro::desktop
