#pragma once
// What the level screen offers the modules that hook into it (level/level_hooks.h): what they
// may read of the level being played, the screen's parts they may draw on, and what they may
// ask of the screen. The hooks see the screen only through this interface; the screen's own
// state stays its own (level/scene_level.h implements it).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/context.h"
#include "engine/core/engine.h"
#include "engine/platform/json.h"
#include "puzzle/puzzles.h"

namespace velkoro::puzzle {
class Controller;
class ZoomTouch;
}  // namespace velkoro::puzzle

namespace velkoro::level {

struct LevelHooks;
struct LevelState;
class Bubbles;
class LevelHeader;
class LevelFooter;
class WordFinding;

class LevelScreen {
 public:
  // The go-on handler: a touch on the completed level (dailyTap false, the level or daily id
  // shown) or a tap on the daily tag (dailyTap true, the daily puzzle's day).
  using GoOn = std::function<void(bool dailyTap, const platform::Json& target)>;
  // Background art ("res/ui/bg_" + bgColor()) is drawn at this size and scaled to fill twice the
  // screen.
  static constexpr double kBgWidth = 1600, kBgHeight = 2844;

  // Which level, and what it is.
  virtual int levelIndex() const = 0;
  virtual const std::string& dailyId() const = 0;
  virtual bool isDaily() const = 0;
  virtual const std::string& levelLabel() const = 0;
  virtual const std::string& bgColor() const = 0;
  virtual const platform::Json& puzzleId() const = 0;
  // What the saved hint names the puzzle by (LevelState::hintKey).
  virtual const platform::Json& hintKey() const = 0;
  // How many regular levels the catalogue has.
  virtual int levelCount() const = 0;
  // The current puzzle record: the catalogue's own, the daily one, or the restored snapshot.
  virtual const puzzle::PuzzleRecord& record() const = 0;
  virtual bool isPicturePuzzle() const = 0;
  virtual bool isPictureClue() const = 0;
  virtual const std::string& clueImageFile() const = 0;
  virtual platform::Folder clueImageFolder() const = 0;
  // The ad banner's height in content units (0 without a banner).
  virtual double bannerAdHeight() const = 0;
  // Whether the level just completed was solved for the first time.
  virtual bool firstSolve() const = 0;
  virtual void setFirstSolve(bool first) = 0;

  // The services, and the other hooks.
  virtual app::Context& context() = 0;
  virtual LevelHooks& hooks() = 0;

  // The parts hooks draw on or read: the screen's own group (what is put in it goes with the
  // screen), the header and the footer (the hint drawer stands behind it), the speech bubbles,
  // the board's state and word finding, and the question area with the blocks, their controller
  // and the zoom.
  virtual engine::Group& layer() = 0;
  virtual const std::shared_ptr<engine::Group>& layerPtr() const = 0;
  virtual LevelHeader& header() = 0;
  virtual LevelFooter& footer() = 0;
  virtual Bubbles& bubbles() = 0;
  virtual const LevelState& state() const = 0;
  virtual WordFinding* wordFinding() = 0;
  virtual const std::shared_ptr<engine::Group>& qAreaGroup() const = 0;
  virtual const std::shared_ptr<engine::Group>& blocksGroup() const = 0;
  virtual puzzle::Controller* controller() = 0;
  virtual puzzle::ZoomTouch* zoom() = 0;

  // What hooks may ask of the screen.
  // A timer the screen cancels when it hides.
  virtual engine::TimerId later(int64_t ms, std::function<void()> fn) = 0;
  // Goes to another scene with the screen's slide.
  virtual void leaveTo(const std::string& scene,
                       nlohmann::json params = nlohmann::json::object()) = 0;
  // Sets the level number (or the daily id) the screen goes on with.
  virtual void setLevel(int level) = 0;
  virtual void setDaily(const std::string& dailyId) = 0;
  // Takes the level down and plays another in place: a level number, a daily puzzle's day, or
  // (anything else) the level already set.
  virtual void playInPlace(const platform::Json& next) = 0;
  // The level is solved: its saved progress goes.
  virtual void forgetProgress() = 0;
  virtual void hideFooter(int64_t delay, int64_t time) = 0;
  virtual void tryShowLevelAd() = 0;
  // The next coins from a watched video pay for what it was started for.
  virtual void expectVideoReward() = 0;
  // The go-on handler of a completed level, and whether a tap may use it now.
  virtual void setGoOn(GoOn handler) = 0;
  virtual void setGoOnReady(bool ready) = 0;
  // Calls the go-on handler when there is one.
  virtual void goOn(bool dailyTap, const platform::Json& target) = 0;

 protected:
  ~LevelScreen() = default;
};

}  // namespace velkoro::level
