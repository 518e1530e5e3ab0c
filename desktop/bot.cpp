/*
 * Plays the game from inside its frame loop. attach() hooks frame() into the engine; it plays the
 * queued touches and keys that are due, watches the coin balance, and once the queue is empty and
 * the wait is over lets decide() look at the screen and queue what comes next. tap(), drag() and
 * key() append timed actions, which play() sends to the engine's input and writes to the script.
 * progressed() restarts the clock that checkStuck() reads; when that runs out, fault() saves a
 * screenshot and the script so far and rewrites the report.
 */
#include "desktop/bot.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "app/scene_names.h"
#include "desktop/bot_view.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"

namespace velkoro::desktop {

namespace view = botview;
using engine::DisplayObject;
using engine::Group;
using engine::Point;
using engine::ScriptAction;

namespace {

constexpr int64_t kFrameMs = 34;  // a frame and a little: the next action lands on the next frame

std::string fixed(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

}  // namespace

Bot::Bot(engine::Engine& engine, level::LevelCatalogue& catalogue, BotOptions options)
    : eng_(engine), catalogue_(catalogue), opts_(std::move(options)) {
  report_.platform = opts_.platform;
  report_.replay = opts_.replay;
  wallStart_ = std::chrono::steady_clock::now();
  // The overload with an error code does not throw, so a folder that cannot be made does not stop
  // the run here.
  std::error_code ec;
  std::filesystem::create_directories(opts_.reportDir, ec);
}

Bot::~Bot() = default;

// The hook holds a plain this, so the bot must live as long as the engine runs frames.
void Bot::attach() {
  eng_.beforeFrame = [this] { frame(); };
}

// The loop looks at the front alone, so actions must be queued in order of time. The coins are
// watched on frames in the middle of a drag too, but decide() waits for an empty queue, so no new
// action cuts into a gesture.
void Bot::frame() {
  const int64_t now = eng_.now();
  while (!queue_.empty() && queue_.front().time <= now) {
    ScriptAction a = queue_.front();
    queue_.pop_front();
    play(a);
  }
  watchCoins();
  if (quitAt_ >= 0 && now >= quitAt_) {
    eng_.quit();
    return;
  }
  if (!queue_.empty() || now < wakeAt_) return;
  decide();
  checkStuck();
}

void Bot::play(const ScriptAction& a) {
  // The script gets the time at which the action is played, which may be later than the time it
  // was queued for.
  const std::string t = std::to_string(eng_.now());
  switch (a.kind) {
    case ScriptAction::Kind::Touch: {
      static const std::map<engine::TouchPhase, const char*> names = {
          {engine::TouchPhase::Began, "down"},
          {engine::TouchPhase::Moved, "move"},
          {engine::TouchPhase::Ended, "up"},
          {engine::TouchPhase::Cancelled, "cancel"}};
      script_ += t + " " + names.at(a.phase) + " " + std::to_string(a.id) + " " + fixed(a.x) + " " +
                 fixed(a.y) + "\n";
      // The release of a block move is known by its due time, noted by moveBlock(). The clock runs
      // around the input call alone, so it measures what the game does inside that call; setting
      // moveEndsAt_ to -1 keeps later releases from being timed.
      const bool timed = a.phase == engine::TouchPhase::Ended && a.time == moveEndsAt_;
      const auto t0 = std::chrono::steady_clock::now();
      eng_.input().touch(a.phase, a.id, a.x, a.y);
      if (timed) {
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - t0;
        moveEndsAt_ = -1;
        if (level_) level_->moveTimes.push_back({took.count(), moveJoins_});
      }
      break;
    }
    case ScriptAction::Kind::Key:
      script_ +=
          t + (a.keyPhase == engine::KeyPhase::Down ? " keydown " : " keyup ") + a.text + "\n";
      eng_.input().key(a.text, a.keyPhase);
      break;
    default:
      break;
  }
}

// Queued at 1000, the finger goes down at 1000 and up at 1034. When decide() calls this, frame()
// has already emptied the queue, so the touch down is played on the next frame.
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

// A drag of 100 ms queued at 1000 has 3 steps: down at 1000, moves at 1033, 1066 and 1099, up at
// 1132. The last move has f = 1 and so lies exactly on the target, where the finger then rests for
// one step before it lifts. Anything under 66 ms still gets one move.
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

void Bot::moveBlock(Point from, Point to, int64_t ms, bool joins) {
  drag(from, to, ms);
  // drag() has just queued the release last, so the back of the queue is the action to time.
  moveEndsAt_ = queue_.back().time;
  moveJoins_ = joins;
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

// Counts from now and replaces any earlier wait, so a shorter call also shortens a longer one.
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

void Bot::noteDialog(const std::string& title, const std::string& text, const std::string& answer) {
  report_.dialogs.push_back({eng_.now(), eng_.scenes().currentName(), title, text, answer});
  see("dialog: " + title);
  progressed();
}

void Bot::fault(const std::string& what) {
  // The number is taken before the fault is added, so the first one writes fault-1.png and
  // fault-1.script. The report is written after the fault is added, so that it includes it.
  const int n = static_cast<int>(report_.faults.size()) + 1;
  BotFault f;
  f.atMs = eng_.now();
  f.what = what;
  f.screenshot = "fault-" + std::to_string(n) + ".png";
  f.script = "fault-" + std::to_string(n) + ".script";
  eng_.requestScreenshot(opts_.reportDir + "/" + f.screenshot);
  // The script ends with a screenshot of the same moment, so that a run with it shows the place.
  const std::string script = "# " + what +
                             "\n# replay on a fresh documents folder with: " + opts_.replay +
                             " --input " + f.script + "\n" + script_ +
                             std::to_string(eng_.now() + 1) + " screenshot " + f.screenshot + "\n";
  platform::writeFileAtomic(opts_.reportDir + "/" + f.script, script);
  platform::log::warning("bot: %s (see %s/%s)", what.c_str(), opts_.reportDir.c_str(),
                         f.script.c_str());
  report_.faults.push_back(std::move(f));
  writeReport();
}

// lastProgress_ is set directly because progressed() would also clear the count of stuck spells.
// With stuckMs at 45000, the bot gives up at the fourth spell in a row, after 180 s of game time;
// if a press of back leads to another screen, the count starts again.
void Bot::checkStuck() {
  if (eng_.now() - lastProgress_ < opts_.stuckMs) return;
  ++stuckInARow_;
  fault("nothing moved on for " + std::to_string(opts_.stuckMs / 1000) + " s on " +
        eng_.scenes().currentName() +
        (eng_.scenes().overlayName().empty() ? "" : " under " + eng_.scenes().overlayName()));
  lastProgress_ = eng_.now();
  if (stuckInARow_ >= 4) {
    platform::log::warning("bot: giving up");
    eng_.quit();
    return;
  }
  // A player who cannot go on presses back.
  key("back");
  wait(1500);
}

// Gives -1 when no balance can be read: no scene, a transition under way, or neither label
// present.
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
  // A rise from 100 to 130 outside a level or purchase adds 30, and a fall is subtracted. The
  // first balance seen is no earning, hence the test for -1. The flag is cleared at the end of the
  // method, so a change first seen on the frame that leaves the spending screen is still left out.
  if (coinsBefore_ >= 0 && c != coinsBefore_ && !inLevelOrSpending_) {
    // Neither a celebration (counted by its coins) nor a price the bot agreed to pay.
    report_.coins.earnedElsewhere += c - coinsBefore_;
  }
  if (c != coinsBefore_) {
    report_.coinsOverTime.push_back({eng_.now(), c});
    report_.coins.final = c;
  }
  coinsBefore_ = c;
  // The celebration's coins and the price are on screen by now: a way on that leaves the level
  // screen (a pack's last level leads to the packs) or the purchase's screen ends them.
  if (inLevelOrSpending_ && eng_.scenes().currentName() != spendingScene_)
    inLevelOrSpending_ = false;
}

// Remembers the screen too, since watchCoins() ends the spending state when the scene's name
// differs from it.
void Bot::spendingNow() {
  inLevelOrSpending_ = true;
  spendingScene_ = eng_.scenes().currentName();
}

// Looks from front to back: stage dialogs, then the overlay, then the scene. While the last 8
// seconds after the final level run, it goes on answering whatever appears.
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
  // The scene and its overlay form one key, so closing an overlay also counts as a change of
  // screen and restarts the stuck clock.
  const std::string screen = overlay.empty() ? scene : scene + " + " + overlay;
  if (screen != lastScreen_) {
    see(overlay.empty() ? scene : overlay);
    lastScreen_ = screen;
    progressed();
  }
  if (!overlay.empty()) {
    Group& v = scenes.overlay()->view();
    // When onPopup() returns false, control falls through to the handler of the scene underneath.
    if (overlay == app::scene::popup) {
      if (onPopup(v)) return;
    } else if (overlay == app::scene::hintShop) {
      onHintShop(v);
      return;
    } else if (overlay == app::scene::offerWall) {
      onOfferWall(v);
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
    // A change of screen has just set lastProgress_ to now, so this holds on the first look; the
    // 2000 ms wait puts the next look past the limit, and the fault is not repeated.
    if (eng_.now() - lastProgress_ < 200) fault("a screen the bot does not know: " + scene);
    key("back");
    wait(2000);
  }
}

void Bot::writeReport() {
  report_.catalogueSize = static_cast<int>(catalogue_.get().size());
  report_.gameMs = eng_.now();
  report_.wallMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now() - wallStart_)
                       .count();
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  report_.peakRssKb = u.ru_maxrss;
  // Progress is read from the saved settings. If they are missing, cannot be parsed or lack the
  // key, maxSolvedLevel keeps its earlier value.
  if (auto settings = eng_.files().read("settings1", platform::Folder::Documents)) {
    if (auto j = platform::parse(*settings)) {
      const platform::Json* m = platform::member(*j, "maxSolvedLevelKey");
      if (auto n = m ? platform::asInt(*m) : std::nullopt)
        report_.maxSolvedLevel = static_cast<int>(*n);
    }
  }
  // The game is done when its last level is solved, in this run or an earlier one.
  report_.finished = report_.catalogueSize > 0 && report_.maxSolvedLevel >= report_.catalogueSize;
  platform::writeFileAtomic(opts_.reportDir + "/report.json", report_.toJson().dump(1) + "\n");
  platform::writeFileAtomic(opts_.reportDir + "/report.txt", report_.summary());
  platform::writeFileAtomic(opts_.reportDir + "/run.script", script_);
}

// The summary is printed after writeReport(), which fills in the times, memory and finished state.
void Bot::finish() {
  writeReport();
  std::fputs(report_.summary().c_str(), stdout);
}

}  // namespace velkoro::desktop
