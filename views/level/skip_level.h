#pragma once
// The skip dialog: pass the level by watching a short video, or by paying coins.
#include <cstdint>
#include <memory>
#include <string>

#include "app/context.h"
#include "app/scene_names.h"
#include "engine/core/engine.h"

namespace velkoro::level {

class LevelScreen;

namespace skip {
inline constexpr const char* title = "تخطى المرحلة ؟!";
inline constexpr double titleSize = 55;
inline constexpr double width = 650, height = 490;
inline constexpr const char* buttonImage = "res/ui/bttn_skip_level.png";
inline constexpr const char* watchIcon = "res/ui/bttn_getc_watch.png";
inline constexpr const char* buyIcon = "res/ui/bttn_getc_buy.png";
inline constexpr const char* watchText = "شاهد فيديو قصير";
inline constexpr const char* payBefore = "مقابل ";
inline constexpr const char* payAfter = " قطعة ذهبية";
inline constexpr double watchY = 50, payY = 210;
inline constexpr double textSize = 50;
inline constexpr std::int64_t defaultPrice = 30;
inline constexpr const char* hintShop = app::scene::hintShop;
}  // namespace skip

class SkipLevel {
 public:
  explicit SkipLevel(app::Context& ctx) : ctx_(ctx) {}

  // Opens the dialog for the scene's level.
  void showSkipLevel(LevelScreen& scene);
  // The two options' taps.
  void watchTapped(LevelScreen& scene);
  void payTapped(LevelScreen& scene);

  std::int64_t price() const;
  // The options of the dialog last built (null before).
  const std::shared_ptr<engine::Group>& watchOption() const { return watch_; }
  const std::shared_ptr<engine::Group>& payOption() const { return pay_; }

 private:
  std::shared_ptr<engine::Group> option(engine::Group& parent, double y, const char* colour,
                                        const char* icon, const std::string& text);
  // Closes the skip dialog, then runs `then`.
  void dismiss(std::function<void()> then);

  app::Context& ctx_;
  std::shared_ptr<engine::Group> watch_, pay_;
};

}  // namespace velkoro::level
