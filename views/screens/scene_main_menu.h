#pragma once
// The main menu, scene "scene_main_menu": the game's first screen and where the back key from
// the packs screen leads. The logo grows in, the big play button beats and leads to the packs
// screen; across the top the sound switch and the share button; below, the game-service button
// that fans out into leaderboards and achievements, and the settings button that opens the
// settings panel. The maker's tag and the daily tag are shown over it. The back key here, with
// no back target, leads to leaving the game.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/context.h"
#include "engine/core/engine.h"
#include "engine/core/particles.h"
#include "screens/toggle_button.h"

namespace velkoro::screens {

class SceneMainMenu : public engine::Scene {
 public:
  static constexpr const char* kName = "scene_main_menu";
  static constexpr const char* kPacks = "scene_packs";
  static constexpr const char* kTimerTag = "scene_main_menu";
  static constexpr const char* kBackground = "res/ui/white_overlay_nohole.png";
  static constexpr const char* kLogo = "res/ui/logo.png";
  static constexpr const char* kParticles = "res/ui/particle/firefly2.json";
  static constexpr const char* kShareTitle = "أنشر اللعبة";
  static constexpr const char* kShareIconSource = "share_icon.png.txt";
  static constexpr const char* kShareIcon = "share_icon.png";
  static constexpr int64_t kPlaySlideMs = 500;
  static constexpr int64_t kShareAchievementMs = 8000;
  static constexpr int64_t kIosSignInWaitMs = 2000;

  // preload runs once the menu is shown (the puzzle catalogue is built then, so that the first
  // level opens without a wait); it may be empty (a test's own levels).
  SceneMainMenu(app::Context& ctx, std::function<void()> preload);
  ~SceneMainMenu() override;

  void create(const nlohmann::json& params) override;
  void show(engine::Phase phase, const nlohmann::json& params) override;
  void hide(engine::Phase phase) override;

  // What the buttons do.
  void playTapped();
  void soundTapped();
  void shareTapped();
  void gameServiceTapped();
  void leaderboardsTapped();
  void achievementsTapped();
  void showSettings();
  // Runs `act` once the player is signed in to the game service (see the .cpp for the rules of
  // each platform).
  void signedInThen(std::function<void()> act);
  // The text shared to a network.
  std::string shareText(const std::string& network) const;

  // What is on screen, for tests.
  const std::shared_ptr<engine::ImageObject>& logo() const { return logo_; }
  const std::shared_ptr<engine::Group>& playButton() const { return play_; }
  const std::shared_ptr<ToggleButton>& soundSwitch() const { return sound_; }
  const std::shared_ptr<engine::Group>& shareButton() const { return share_; }
  const std::shared_ptr<engine::Group>& gameServiceButton() const { return gameService_; }
  const std::shared_ptr<engine::Group>& achievementsButton() const { return aches_; }
  const std::shared_ptr<engine::Group>& leaderboardsButton() const { return boards_; }
  const std::shared_ptr<engine::Group>& settingsButton() const { return settings_; }
  const std::shared_ptr<engine::EmitterObject>& emitter() const { return emitter_; }
  bool fannedOut() const { return achesUp_; }
  bool recommendShown() const { return recommendShown_; }

 private:
  // A round button: the circle tinted at opacity 0.75 with the icon on it, at scale 0.9.
  std::shared_ptr<engine::Group> sideButton(engine::Group& parent, const char* icon,
                                            const char* circle, std::string_view colour,
                                            std::function<void()> action);
  void buildGameService(double x, double y);
  void fanOut(bool up);
  void later(int64_t ms, std::function<void()> fn);

  app::Context& ctx_;
  engine::Engine& eng_;
  std::function<void()> preload_;
  std::shared_ptr<engine::ImageObject> logo_;
  std::shared_ptr<engine::Group> play_, share_, gameService_, aches_, boards_, settings_;
  std::shared_ptr<ToggleButton> sound_;
  std::shared_ptr<engine::EmitterObject> emitter_;
  double achesUpY_ = 0, boardsUpY_ = 0;
  bool achesUp_ = false, boardsUp_ = false;
  bool recommendShown_ = false;
  bool signingIn_ = false;
  std::shared_ptr<SceneMainMenu*> self_ = std::make_shared<SceneMainMenu*>(this);
};

}  // namespace velkoro::screens
