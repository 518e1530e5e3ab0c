#pragma once
// The congratulation dialog: a title, a pulsing burst of rays behind a number of levels passed
// (the progress form) or a "game completed" caption (the game-completed form), and a row of share
// buttons that post a picture of the dialog with a text. Sharing the progress form pays one coin
// the first time each new, higher level count is shared.
//
// The dialog lives as long as its drawing: closed, or taken down with its screen, it goes; the
// pointer show() returns is for callers that want to close it or look at it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/context.h"
#include "engine/core/back_keys.h"
#include "engine/core/engine.h"
#include "screens/popups.h"
#include "screens/share_icons.h"

namespace velkoro::screens {

class TadaDialog;

struct TadaOptions {
  // Where the dialog and its dimming layer go; the stage when null.
  engine::Group* parent = nullptr;
  // For the progress form a default is built when absent.
  std::optional<std::string> title;
  // The number of levels passed: the progress form.
  std::optional<int> levelCompleted;
  // The game-completed form.
  bool gameCompleted = false;
  // After the dialog has been closed.
  std::function<void(TadaDialog&)> onCancel;
};

namespace tada {
inline constexpr double width = 600;
inline constexpr const char* backRays = "res/ui/TADA_back.png";
inline constexpr const char* frontRays = "res/ui/TADA_front.png";
inline constexpr const char* badge = "res/ui/ach_bg.png";
inline constexpr const char* shareFile = "sharefile2.png";
inline constexpr const char* passedTitle = "قمت بإجتياز ";
inline constexpr const char* levelUnit = "مرحلة";
inline constexpr const char* finished = "ختمت";
inline constexpr const char* theGame = "اللعــبة";
inline constexpr const char* gameTag = "#لعبة ";
inline constexpr const char* completedText = "#ختمت #لعبة أخرى من العاب سفرنيل, #برنقوز";
inline constexpr const char* defaultHashTags = "#لعبة #برنقوز";
inline constexpr int64_t pulseMs = 500;
inline constexpr int64_t dimDelayMs = 250;
inline constexpr int64_t closeMs = 250;
inline constexpr int64_t shareDelayMs = 800;
inline constexpr int64_t coinDelayMs = 6000;
inline constexpr double shareRowWidth = 540;

// " مراحل" when the count mod 100 lies in 3..10, else " مرحلة" (both with a leading space).
std::string levelWord(int count);
// "قمت بإجتياز " + count + level word.
std::string defaultTitle(int count);
}  // namespace tada

class TadaDialog : public std::enable_shared_from_this<TadaDialog> {
 public:
  // Use Tada::show.
  TadaDialog(app::Context& ctx, TadaOptions options);
  ~TadaDialog();
  TadaDialog(const TadaDialog&) = delete;
  TadaDialog& operator=(const TadaDialog&) = delete;

  // Closes the dialog: the back handler goes, the dimming goes, the dialog shrinks away, then
  // onCancel runs and the dialog is removed. A second call does nothing.
  void removeDialog();
  // What a tap on a share button does: the picture, the text, the share (and the coin).
  void share(const std::string& network);
  // The text posted with the picture.
  std::string shareText() const;

  bool isProgress() const { return options_.levelCompleted.has_value(); }
  bool closed() const { return closing_; }
  // Null once the drawing has gone.
  std::shared_ptr<engine::Group> group() const { return group_.lock(); }
  const std::shared_ptr<engine::RectObject>& dim() const { return dim_; }
  const std::shared_ptr<engine::TextObject>& title() const { return title_; }
  const std::shared_ptr<engine::Group>& burst() const { return burst_; }
  const screens::ShareRow& shareRow() const { return row_; }
  const screens::DialogFrame& frame() const { return frame_; }
  const std::shared_ptr<engine::ImageObject>& badge() const { return badge_; }
  // The frame's height; the dialog is centred on its group's origin.
  double height() const { return height_; }

 private:
  friend class Tada;
  void build();
  void pulse(const std::shared_ptr<engine::ImageObject>& image, double turn, double scale,
             bool out);
  void capture();

  app::Context& ctx_;
  TadaOptions options_;
  // The drawing owns the dialog (through a listener), so the dialog only looks at it.
  std::weak_ptr<engine::Group> group_;
  std::shared_ptr<engine::Group> content_, burst_;
  std::shared_ptr<engine::RectObject> dim_;
  std::shared_ptr<engine::TextObject> title_;
  std::shared_ptr<engine::ImageObject> badge_;
  screens::ShareRow row_;
  screens::DialogFrame frame_;
  double height_ = 0;
  bool closing_ = false;
  engine::BackKeys::Token back_;
};

class Tada {
 public:
  // Needs the context's engine, utilities, colours, constants, sounds, settings, configuration,
  // wallet and share bridge.
  explicit Tada(app::Context& ctx) : ctx_(ctx) {}
  // Builds and shows the dialog and plays the "tada" sound.
  std::shared_ptr<TadaDialog> show(TadaOptions options) const;

 private:
  app::Context& ctx_;
};

}  // namespace velkoro::screens
