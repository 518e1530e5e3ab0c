#pragma once
// The level screen, scene "scene_level": one puzzle played from its intro to its last join, and
// the next level (or the daily puzzle) after it in place, without leaving the screen. It owns
// the question area (a zoomable, pannable group holding the background and the blocks), loads
// the puzzle from the catalogue, the daily puzzle or the saved progress, builds the blocks and
// the block controller, fits the view, and tears all of it down again between levels. What a
// move achieves is decided by WordFinding; what the screen shows of it is ScreenEffects.
//
// Entry parameters: `levelIndex` (a level number, or the daily puzzle's day "YYYY-MM-DD"),
// `bgColor` (the background picture "res/ui/bg_" + bgColor, "yellow.png" when absent), `isDaily`;
// `level` is taken for `levelIndex` when that is absent (the command line's --level).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/context.h"
#include "app/scene_names.h"
#include "engine/core/engine.h"
#include "engine/core/particles.h"
#include "level/bubbles.h"
#include "level/level_footer.h"
#include "level/level_header.h"
#include "level/level_hooks.h"
#include "level/level_screen.h"
#include "level/level_state.h"
#include "level/progress.h"
#include "level/toast.h"
#include "level/word_finding.h"
#include "puzzle/block_view.h"
#include "puzzle/controller.h"
#include "puzzle/puzzles.h"
#include "puzzle/zoom_touch.h"

namespace velkoro::level {

class ScreenEffects;
class ControllerTable;

struct SceneLevelOptions {
  // The debug behaviour: no intro and no show-up, instant fits, the ask-a-friend button
  // completes the level, and the keys left, right and h.
  bool debug = app::conf::MARLOTEX_DEBUG;
};

class SceneLevel : public engine::Scene, public LevelScreen {
 public:
  static constexpr const char* kName = app::scene::level;
  static constexpr const char* kMainMenu = app::scene::mainMenu;
  static constexpr const char* kPacks = app::scene::packs;
  static constexpr double kHeaderHeight = 137;
  static constexpr const char* kDefaultBg = "yellow.png";
  static constexpr const char* kDailyTitle = "لغز يومي: ";
  static constexpr const char* kLevelTitle = "مرحلة ";
  static constexpr const char* kPictureTitle = "صورة : ";
  static constexpr const char* kCompletedWord = "مبــــروك";
  static constexpr const char* kParticles = "res/ui/particle/firefly.json";
  static constexpr int64_t kBackToMenuMs = 500;
  static constexpr int64_t kSlideMs = 300;
  static constexpr int64_t kStartSoundMs = 100;
  static constexpr int64_t kReapplyHintMs = 1000;
  static constexpr int64_t kTrainingMs = 2000;
  static constexpr int64_t kFitMs = 300;
  // Tag of every timer the screen starts, so that hiding cancels them together.
  static constexpr const char* kTimerTag = app::scene::level;

  // The catalogue and the context must outlive the scene.
  SceneLevel(app::Context& ctx, const puzzle::Catalogue& catalogue, LevelHooks hooks = {},
             SceneLevelOptions options = {});
  ~SceneLevel() override;

  void create(const nlohmann::json& params) override;
  void show(engine::Phase phase, const nlohmann::json& params) override;
  void hide(engine::Phase phase) override;
  void destroy() override {}

  // The screen's operations.
  void readParams(const nlohmann::json& params);
  bool showQuestion();
  // fresh: load the puzzle and show the intro (phase A); else build the blocks (phase B).
  void showLevel(bool fresh);
  void adjustView(bool average, bool instant, bool toggle);
  void cleanLevel();
  void levelRestart();
  void tryShowLevelAd() override;
  // While a completed level waits for the tap, plays the given daily puzzle next.
  void showDaily(const std::string& dailyId);
  // Saves a snapshot of the blocks under progressKey.
  void saveStatus();
  // Plays another level in place (the debug keys' jump; the completion's next level).
  void jumpToLevel(int level);
  // Sets the level number (or the daily id) and what follows from it.
  void setLevel(int level) override;
  void setDaily(const std::string& dailyId) override;
  void playInPlace(const platform::Json& next) override;
  void forgetProgress() override;
  void expectVideoReward() override { videoRequested_ = true; }
  // Whether coins from a video are awaited (a skip or a hint video is playing).
  bool videoRewardExpected() const { return videoRequested_; }

  // A timer the screen cancels when it hides.
  engine::TimerId later(int64_t ms, std::function<void()> fn) override;
  // Goes to another scene with the screen's slide (right, 300 ms).
  void leaveTo(const std::string& scene, nlohmann::json params = nlohmann::json::object()) override;
  // The completion's go-on handler and whether a tap may use it (the daily tag's tap too).
  void setGoOn(GoOn handler) override { goOn_ = std::move(handler); }
  void setGoOnReady(bool ready) override { goOnReady_ = ready; }
  void goOn(bool dailyTap, const platform::Json& target) override;
  bool hasGoOn() const { return goOn_ != nullptr; }

  // What the screen is showing.
  int levelIndex() const override { return levelIndex_; }
  const std::string& dailyId() const override { return dailyId_; }
  bool isDaily() const override { return isDaily_; }
  const std::string& bgColor() const override { return bgColor_; }
  const std::string& progressKey() const { return progressKey_; }
  const std::string& levelLabel() const override { return levelLabel_; }
  const platform::Json& puzzleId() const override { return state_.puzzleId; }
  const platform::Json& hintKey() const override { return state_.hintKey; }
  int levelCount() const override { return static_cast<int>(catalogue_.size()); }
  bool isPicturePuzzle() const override { return isPicturePuzzle_; }
  bool isPictureClue() const override { return isPictureClue_; }
  const std::string& clueImageFile() const override { return clueImageFile_; }
  platform::Folder clueImageFolder() const override { return clueImageFolder_; }
  bool colorFoundWords() const { return colorFoundWords_; }
  bool newGameMode() const { return newGameMode_; }
  bool toShowAd() const { return toShowAd_; }
  double bannerAdHeight() const override { return bannerAdHeight_; }
  bool debug() const { return options_.debug; }
  const puzzle::PuzzleRecord& record() const override { return record_; }
  bool firstSolve() const override { return firstSolve_; }
  void setFirstSolve(bool first) override { firstSolve_ = first; }

  LevelState& state() { return state_; }
  const LevelState& state() const override { return state_; }
  WordFinding* wordFinding() override { return finding_.get(); }
  puzzle::Controller* controller() override { return controller_.get(); }
  puzzle::ZoomTouch* zoom() override { return zoom_.get(); }
  const std::shared_ptr<engine::Group>& qAreaGroup() const override { return qArea_; }
  const std::shared_ptr<engine::Group>& blocksGroup() const override { return blocksGroup_; }
  const std::shared_ptr<engine::EmitterObject>& emitter() const { return emitter_; }
  engine::Group& layer() override { return view(); }
  const std::shared_ptr<engine::Group>& layerPtr() const override { return viewPtr(); }
  LevelHeader& header() override { return *header_; }
  LevelFooter& footer() override { return *footer_; }
  Bubbles& bubbles() override { return *bubbles_; }
  Progress& progress() { return progress_; }
  Toast& toast() { return toast_; }
  LevelHooks& hooks() override { return hooks_; }
  app::Context& context() override { return ctx_; }
  puzzle::BlockViewStyle& blockStyle() { return style_; }

  // The footer's parts the rules ask about.
  void showFooter(int64_t delay, int64_t time);
  void hideFooter(int64_t delay, int64_t time) override;
  bool skipOffered() const;

 private:
  friend class ScreenEffects;
  void buildQuestionArea();
  // Opening a level: its record (false, leaving or showing the game's end, when there is none),
  // its clue, its number in the header and its options, then the intro.
  void openLevel();
  bool loadRecord();
  void readClue();
  void showLevelNumber();
  void readPlayOptions();
  void afterIntro();
  // Playing it: the blocks and the clue (false when a daily picture clue cannot be shown).
  void playLevel();
  void markOpened();
  bool showClue();
  void placeBlocks();
  void startLevelTimers();
  void buildBlocks();
  void startController();
  void showUpBlocks();
  void goToMenuSoon(bool flushDaily);
  void onCoinsChanged(const engine::BusEvent& e);
  bool onDebugKey(const engine::KeyEvent& e);
  void cancelLevelTimers();
  // No network had a banner: its room under the footer is given back to the screen.
  void giveBackBannerRoom();

  app::Context& ctx_;
  engine::Engine& eng_;
  const puzzle::Catalogue& catalogue_;
  LevelHooks hooks_;
  SceneLevelOptions options_;

  // Which level.
  int levelIndex_ = 1;
  std::string dailyId_;
  bool isDaily_ = false;
  std::string bgColor_ = kDefaultBg;
  std::string progressKey_;
  std::string levelLabel_;

  // What the level is.
  puzzle::PuzzleRecord record_;
  bool isPicturePuzzle_ = false;
  bool isPictureClue_ = false;
  std::string clueImageFile_;
  platform::Folder clueImageFolder_ = platform::Folder::Resource;
  bool colorFoundWords_ = true;
  bool newGameMode_ = true;
  bool toShowAd_ = false;
  double bannerAdHeight_ = 0;
  // Tells the banner's listener whether the screen is still there.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

  // The play.
  LevelState state_;
  Progress progress_;
  puzzle::BlockViewStyle style_;
  std::unique_ptr<ScreenEffects> effects_;
  std::unique_ptr<ControllerTable> table_;
  std::unique_ptr<WordFinding> finding_;
  std::unique_ptr<puzzle::Controller> controller_;
  std::unique_ptr<puzzle::ZoomTouch> zoom_;
  std::shared_ptr<const engine::ImageSheet> imageSheet_;

  // The drawing.
  std::shared_ptr<engine::Group> qArea_;
  std::shared_ptr<engine::ImageObject> background_;
  std::shared_ptr<engine::Group> blocksGroup_;
  double blocksOrgX_ = 0, blocksOrgY_ = 0;
  engine::TweenId scaleTween_ = 0, blocksTween_ = 0;
  std::shared_ptr<engine::EmitterObject> emitter_;
  std::unique_ptr<Bubbles> bubbles_;
  std::unique_ptr<LevelHeader> header_;
  std::unique_ptr<LevelFooter> footer_;
  Toast toast_;

  std::optional<engine::TimerId> reapplyTimer_, trainingTimer_;
  std::optional<uint64_t> keyListener_;
  bool firstSolve_ = false;
  bool videoRequested_ = false;
  GoOn goOn_;
  bool goOnReady_ = false;
  bool coinsListening_ = false;
  // Lets timer callbacks notice that the scene is gone.
  std::shared_ptr<SceneLevel*> self_ = std::make_shared<SceneLevel*>(this);
};

}  // namespace velkoro::level
