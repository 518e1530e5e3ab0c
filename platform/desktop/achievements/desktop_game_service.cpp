/*
 * Keeps the player's sign-in, scores and achievement progress in one JSON file and answers the
 * game from it. Until signedIn_ is true, scores are dropped and unlocks are refused. A score or an
 * unlock copies its whole table out of the file, changes one entry and sets the table back, while
 * ranks and screen rows are worked out from the file each time they are asked for. gameCenter()
 * decides between two manners of answering, which differ in error codes and in how progress adds
 * up. Score and achievement replies go through later(), so callers get them after the call has
 * returned.
 */
#include "achievements/desktop_game_service.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "achievements/achievement_table.h"
#include "engine/core/timers.h"
#include "engine/platform/json.h"
#include "engine/platform/log.h"
#include "engine/platform/wall_clock.h"

namespace velkoro::achievements {

using nlohmann::json;

namespace {

constexpr const char* kSignedIn = "signedIn";
constexpr const char* kBoards = "boards";
constexpr const char* kAchievements = "achievements";

// Android's codes for a sign-in the player cancelled and for a call that needs a sign-in.
constexpr int kAndroidCancelled = 12501;
constexpr int kAndroidSignInRequired = 4;
// iOS codes: the player cancelled; nobody is signed in; no score on the board.
constexpr int kIosCancelled = 2;
constexpr int kIosNotAuthenticated = 6;
constexpr int kIosNoScore = 17;
// An identifier the service does not define.
constexpr int kUnknownAchievement = 3;

// Rounds down, so 99.6 reads "99%" and an unfinished achievement does not show as 100%.
std::string percentText(double p) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d%%", static_cast<int>(std::floor(p)));
  return buf;
}

}  // namespace

DesktopGameService::DesktopGameService(app::IoUtils& io, engine::Timers& timers,
                                       const platform::WallClock& clock,
                                       std::vector<BoardInfo> boards, bool ios,
                                       std::unique_ptr<DesktopServiceView> view)
    : file_(io, kFile),
      timers_(timers),
      clock_(clock),
      boards_(std::move(boards)),
      ios_(ios),
      view_(std::move(view)),
      self_(std::make_shared<DesktopGameService*>(this)) {
  // A player who signed in on an earlier run is signed in again without a dialog, but only
  // once the game asks for a sign-in.
}

// Timers and the open dialog may still hold callbacks. They check this shared pointer before they
// touch the service, so it has to be cleared here.
DesktopGameService::~DesktopGameService() {
  *self_ = nullptr;
}

// The timer holds a weak pointer and drops fn once the service is gone. That is why callers may
// capture `this` in what they pass.
void DesktopGameService::later(std::function<void()> fn) {
  std::weak_ptr<DesktopGameService*> self = self_;
  timers_.performWithDelay(kAnswerMs, [self, fn](const engine::TimerEvent&) {
    if (auto s = self.lock(); s && *s) fn();
  });
}

// Returns a copy, empty when the table or the id is missing, so readers fall back to their
// defaults. Changing the copy does not change the file: a writer has to put it back in its table
// and set that.
json DesktopGameService::entry(const char* table, const std::string& id) const {
  const json* t = platform::getObject(file_.data(), table);
  if (!t) return json::object();
  const json* e = platform::getObject(*t, id);
  return e ? *e : json::object();
}

const BoardInfo* DesktopGameService::findBoard(const std::string& id) const {
  for (const BoardInfo& b : boards_) {
    if (b.id == id) return &b;
  }
  return nullptr;
}

// ---- signing in ----

bool DesktopGameService::init(const std::string& kind, SignInHandler handler) {
  // Has to come before the test below, because gameCenter() reads kind_. With an empty kind it
  // falls back to the ios_ flag.
  kind_ = kind;
  // In the Game Center manner starting the service also signs in; in the other manner the game has
  // to call login(). The true returned below says nothing about the sign-in.
  if (gameCenter() && handler) signIn(std::move(handler));
  return true;
}

void DesktopGameService::login(bool, SignInHandler handler) {
  if (handler) signIn(std::move(handler));
}

void DesktopGameService::signIn(SignInHandler handler) {
  if (!signedIn_ && platform::getBool(file_.data(), kSignedIn).value_or(false)) {
    // Signed in on this machine before: no dialog, a welcome.
    signedIn_ = true;
    view_->showBanner(kWelcomeTitle, serviceName());
  }
  if (signedIn_) {
    // Even a silent sign-in answers through the timer, so the handler does not run inside the
    // caller's own call.
    later([handler] {
      SignInAnswer a;
      a.data = true;
      handler(a);
    });
    return;
  }
  if (gameCenter()) {
    // In this manner a handler is called twice: at once with showingSignIn, then with the result
    // when the dialog is answered.
    SignInAnswer notice;
    notice.showingSignIn = true;
    handler(notice);
  }
  // Queued before the dialog opens, so an answer given straight away still finds its handler.
  // Later askers join the queue and share the one answer.
  waiting_.push_back(std::move(handler));
  if (waiting_.size() > 1) return;  // the dialog is up already
  std::weak_ptr<DesktopGameService*> self = self_;
  view_->showSignIn(serviceName(), [self](bool accepted) {
    if (auto s = self.lock(); s && *s) (*s)->answered(accepted);
  });
}

void DesktopGameService::answered(bool accepted) {
  SignInAnswer a;
  if (accepted) {
    // Stored as well, so the next run signs in without a dialog. A cancel stores nothing, and the
    // next request asks again.
    signedIn_ = true;
    file_.set(kSignedIn, true);
    a.data = true;
  } else {
    a.isError = true;
    a.data = false;
    if (gameCenter()) {
      a.errorCode = kIosCancelled;
      a.errorMessage = kCancelledMessage;
    } else {
      a.errorCode = kAndroidCancelled;
      a.errorMessage = "sign-in cancelled";
      a.cancelled = true;
    }
  }
  // The queue is emptied before any handler runs. A handler that asks to sign in again then starts
  // a new queue and a new dialog, and does not alter the list being walked below.
  std::vector<SignInHandler> waiting;
  waiting.swap(waiting_);
  // A screen that opened while the dialog was up said the player was signed out: it shows the
  // player's rows now.
  const std::string up = view_->screenUp();
  if (accepted && !up.empty()) show(up, shownOptions_);
  for (const SignInHandler& h : waiting) h(a);
}

// ---- scores ----

void DesktopGameService::setHighScore(const std::string& boardId, long value) {
  if (!signedIn_) {
    platform::log::info("game service: score %ld for %s dropped, nobody signed in", value,
                        boardId.c_str());
    return;
  }
  // The whole table is copied because set() replaces it whole; writing just this board's entry
  // would lose the other boards.
  json boards = platform::getObject(file_.data(), kBoards) ? file_.data()[kBoards] : json::object();
  json e = entry(kBoards, boardId);
  json hist = json::array();
  if (const json* h = platform::getArray(e, "history")) {
    for (const json& x : *h) {
      // Entries without a whole-number score are left out, so a damaged history mends itself at
      // the next score.
      if (platform::getInt(x, "score")) hist.push_back(x);
    }
  }
  // The newest goes to the end and the oldest leave from the front: with 100 kept, the 101st score
  // pushes out the first.
  hist.push_back({{"score", value}, {"time", clock_.nowSeconds()}});
  while (hist.size() > kHistory) hist.erase(hist.begin());
  // The best is kept apart from the history, so it survives when its own score drops out of the
  // list. With a best of 900, a new 700 joins the history and the best stays 900.
  const std::optional<long> best = bestScore(boardId);
  e["best"] = best ? std::max(*best, value) : value;
  e["history"] = std::move(hist);
  boards[boardId] = std::move(e);
  file_.set(kBoards, std::move(boards));
}

std::optional<long> DesktopGameService::bestScore(const std::string& boardId) const {
  const std::optional<std::int64_t> b = platform::getInt(entry(kBoards, boardId), "best");
  if (!b) return std::nullopt;
  return static_cast<long>(*b);
}

std::vector<long> DesktopGameService::history(const std::string& boardId) const {
  std::vector<long> out;
  const json e = entry(kBoards, boardId);
  if (const json* h = platform::getArray(e, "history")) {
    for (const json& x : *h) {
      if (auto s = platform::getInt(x, "score")) out.push_back(static_cast<long>(*s));
    }
  }
  return out;
}

// Without a score there is no rank. A board that is not in the list has no rivals to count
// against, so any score there ranks 1.
std::optional<long> DesktopGameService::rank(const std::string& boardId) const {
  const std::optional<long> best = bestScore(boardId);
  const BoardInfo* b = findBoard(boardId);
  if (!best) return std::nullopt;
  return b ? rankAmong(rivals(b->kind), *best) : 1;
}

void DesktopGameService::loadScores(const std::string& boardId, const ScoresQuery&,
                                    std::function<void(const ScoresAnswer&)> answer) {
  if (!answer) return;
  // Sign-in and score are read when the timer fires, not when the question was asked, so a change
  // made during the delay is part of the answer.
  later([this, boardId, answer] {
    ScoresAnswer a;
    if (!signedIn_) {
      a.errorCode = kIosNotAuthenticated;
    } else if (const std::optional<long> best = bestScore(boardId)) {
      // rank() has a value whenever bestScore() has one, so it is read here without a test of its
      // own.
      a.localPlayerScore = ScoreEntry{*best, *rank(boardId)};
    } else {
      a.errorCode = kIosNoScore;
    }
    answer(a);
  });
}

void DesktopGameService::loadLocalPlayerScore(const std::string& boardId,
                                              std::function<void(const json&)> answer) {
  if (!answer) return;
  later([this, boardId, answer] {
    json data = {{"leaderBoardId", boardId}};
    if (!signedIn_) {
      // The error replaces the whole object, so it carries no board id. A signed-in player without
      // a score gets the board id alone, with neither score nor rank.
      data = {{"isError", true}, {"errorCode", kAndroidSignInRequired}};
    } else if (const std::optional<long> best = bestScore(boardId)) {
      data["score"] = *best;
      data["rank"] = *rank(boardId);
    }
    answer(data);
  });
}

// ---- achievements ----

bool DesktopGameService::unlocked(const std::string& id) const {
  return platform::getBool(entry(kAchievements, id), "unlocked").value_or(false);
}

double DesktopGameService::progress(const std::string& id) const {
  const double p = platform::getNumber(entry(kAchievements, id), "progress").value_or(0);
  // A missing, negative or non-finite stored value counts as no progress.
  return std::isfinite(p) && p > 0 ? p : 0;
}

// What `given` means depends on the manner: a percentage reached for Game Center, a number of
// steps to add otherwise. Left out, it completes the achievement. The file is written before the
// listener is called, so a listener that reads the progress sees the new state.
void DesktopGameService::unlockAchievement(const std::string& id, std::optional<double> given,
                                           bool banner, std::function<void(const json&)> listener) {
  auto reply = [this, listener](json a) {
    if (listener) later([listener, a] { listener(a); });
  };
  const AchievementDef* def = findById(id);
  if (!signedIn_ || !def) {
    platform::log::info("game service: unlock of %s refused", id.c_str());
    reply({{"isError", true},
           {"errorCode", signedIn_ ? kUnknownAchievement : kIosNotAuthenticated},
           {"achievementId", id}});
    return;
  }
  const bool was = unlocked(id);
  double now = progress(id);
  bool done;
  if (gameCenter()) {
    // A percentage; the service keeps the highest one it was told.
    const double p = given && std::isfinite(*given) ? std::clamp(*given, 0.0, 100.0) : 100.0;
    // Repeating a call changes nothing here: 40 after 60 leaves 60. In the steps branch below each
    // call adds again.
    now = std::max(now, p);
    done = now >= 100;
  } else if (def->steps > 0 && given) {
    // Steps added to an incremental achievement, up to its count.
    const double add = std::isfinite(*given) && *given > 0 ? std::floor(*given) : 0;
    // Fractions of a step are cut off and the sum stops at the count: with 20 steps, 15 done and
    // 7.9 given, 7 are added and 22 becomes 20, which completes it.
    now = std::min<double>(def->steps, now + add);
    done = now >= def->steps;
  } else {
    now = def->steps > 0 ? def->steps : 100;
    done = true;
  }
  // An unlock is not taken back, even when the progress now falls short of the goal.
  done = done || was;
  json achievements = platform::getObject(file_.data(), kAchievements) ? file_.data()[kAchievements]
                                                                       : json::object();
  json e = entry(kAchievements, id);
  e["progress"] = now;
  e["unlocked"] = done;
  // The time of the first unlock stays, because `e` starts from the stored entry and later calls
  // do not write this field.
  if (done && !was) e["time"] = clock_.nowSeconds();
  achievements[id] = std::move(e);
  file_.set(kAchievements, std::move(achievements));
  if (done && !was && banner) view_->showBanner(kUnlockedTitle, def->name);
  reply({{"isError", false},
         {"achievementId", id},
         {"progress", now},
         {"unlocked", done},
         {"newlyUnlocked", done && !was}});
}

std::vector<AchievementRow> DesktopGameService::achievementRows() const {
  std::vector<AchievementRow> rows;
  for (const AchievementDef& d : allAchievements()) {
    const std::string& id = ios_ ? d.iosId : d.androidId;
    AchievementRow r{d.name, d.description, unlocked(id), "", 0};
    const double p = progress(id);
    if (r.unlocked) {
      r.fraction = 1;
    } else if (gameCenter() && p > 0) {
      // A stored 75 gives a fraction of 0.75 and "75%"; in the steps branch 15 of 20 gives 0.75
      // and "15/20". At zero the percentage branch is skipped and leaves the text empty, while
      // steps show "0/20".
      r.fraction = std::min(1.0, p / 100);
      r.progress = percentText(p);
    } else if (!gameCenter() && d.steps > 0) {
      r.fraction = std::min(1.0, p / d.steps);
      r.progress = std::to_string(static_cast<long>(p)) + "/" + std::to_string(d.steps);
    }
    rows.push_back(std::move(r));
  }
  return rows;
}

// ---- screens ----

BoardView DesktopGameService::board(const BoardInfo& info, std::size_t topRows) const {
  BoardView v{info.id, info.title, {}};
  const std::vector<Rival>& field = rivals(info.kind);
  const std::optional<long> best = bestScore(info.id);
  // 0 stands for no score; it matches no place, since places start at 1.
  const long playerRank = best ? rankAmong(field, *best) : 0;
  // The field in order, with the player in their place.
  long place = 1;
  bool playerShown = false;
  std::size_t r = 0;
  // Each turn adds either the player or the next rival, and both take a place number. With three
  // rows and rank 2 the rows are rival, player, rival. With rank 8 they are three rivals, and the
  // player follows after the loop as a fourth row numbered 8.
  while (v.rows.size() < topRows && (r < field.size() || (best && !playerShown))) {
    if (best && !playerShown && place == playerRank) {
      v.rows.push_back({place++, kPlayerName, *best, true});
      playerShown = true;
      continue;
    }
    // The rivals have run out and the player's place has not come up: stop here and let the line
    // after the loop add the player.
    if (r >= field.size()) break;
    v.rows.push_back({place++, field[r].name, field[r].score, false});
    ++r;
  }
  if (best && !playerShown) v.rows.push_back({playerRank, kPlayerName, *best, true});
  return v;
}

void DesktopGameService::show(const std::string& screen, const json& options) {
  // `options` can be shownOptions_ itself when answered() shows the screen again; assigning it to
  // itself leaves it unchanged.
  if (screen == "leaderboards" || screen == "achievements") shownOptions_ = options;
  if (screen == "leaderboards") {
    std::vector<BoardView> shown;
    const std::optional<std::string> one = platform::getString(options, "leaderboardId");
    const BoardInfo* b = one ? findBoard(*one) : nullptr;
    if (b) {
      shown.push_back(board(*b, kTopRows));
    } else {
      // Reached without a board id and also with an id that no board has: every board is then
      // shown in its short form.
      for (const BoardInfo& info : boards_) shown.push_back(board(info, kTopRowsOfAll));
    }
    view_->showLeaderboards(shown, signedIn_);
  } else if (screen == "achievements") {
    view_->showAchievements(achievementRows(), signedIn_);
  } else {
    // The recommend button and the services check have nothing to show on a desktop.
    platform::log::info("game service: no screen \"%s\" on the desktop", screen.c_str());
  }
}

void DesktopGameService::hide(const std::string& screen, const json&) {
  view_->hide(screen);
}

}  // namespace velkoro::achievements
