#pragma once
// The share dialog and the reward share dialog over the current screen, and the follow link.
//
// The share dialog dims the screen, shows its titles over the game's picture with a glow that
// sweeps across it and back without end, and the row of the player's networks; it stays open
// after a pick. The reward share dialog is a share dialog titled "أنشر اللعبة" whose pick copies
// the share picture into the documents folder, shares the game's text with it 500 ms later, and,
// for the first rewarded share ever (shareTimes 0), credits the reward 10 s later.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/context.h"
#include "economy/follow.h"
#include "economy/share_dialog.h"
#include "engine/core/back_keys.h"
#include "engine/core/display.h"

namespace velkoro::economy {

// The text shared with the game's picture to a network (the menus' and the reward dialog's).
// twitter: "انضم إلى " and the hashtags; the others: the invitation and the hashtags; then the
// line without a link for instagram, the store links for the rest.
std::string gameShareText(const app::Configuration& config, const std::string& network);

class ShareDialogs : public ShareDialog {
 public:
  static constexpr const char* kRewardTitle = "أنشر اللعبة";
  static constexpr const char* kRewardTitle2 = "وأحصل على قطع ذهبية";
  static constexpr const char* kPictureSource = "share_icon.png.txt";
  static constexpr const char* kPicture = "share_icon.png";
  static constexpr int64_t kRewardDelayMs = 10000;
  static constexpr int64_t kShareDelayMs = 500;
  static constexpr int64_t kSweepMs = 720;
  static constexpr int64_t kSweepPauseMs = 500;

  // Uses the context's engine, utilities, share bridge, configuration, settings and wallet.
  explicit ShareDialogs(app::Context& ctx);
  ~ShareDialogs() override;

  void newDialog(const ShareDialogOptions& options,
                 std::function<void(const std::string& network)> onSelect) override;
  void removeDialog() override;
  void showShareDialog(bool reward, long amount) override;
  std::string getMyNetworkLink() override;
  std::string getMyNetworkName() override;

  // The dialog on screen (null when none), for tests.
  const std::shared_ptr<engine::Group>& dialog() const { return dialog_; }
  // What a pick in the reward share dialog does.
  void rewardPick(bool reward, long amount, const std::string& network);

 private:
  void sweep(const std::shared_ptr<engine::DisplayObject>& glow, double across);

  app::Context& ctx_;
  Follow follow_;
  std::shared_ptr<engine::Group> layer_;  // the dim layer and the dialog
  std::shared_ptr<engine::Group> dialog_;
  std::shared_ptr<engine::DisplayObject> glow_;
  engine::BackKeys::Token back_;
  std::shared_ptr<ShareDialogs*> self_ = std::make_shared<ShareDialogs*>(this);
};

}  // namespace velkoro::economy
