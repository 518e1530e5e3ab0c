#pragma once
// The ask-a-friend view: a picture of the board on screen, framed with the clue and the game's
// name, and a row of share buttons that posts it to a social network through the share bridge.
// While it is open the level's question area lives inside the view's snapshot; closing it puts
// the area back exactly as it was.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/context.h"
#include "engine/core/back_keys.h"
#include "engine/core/engine.h"

namespace velkoro::level {

// The blocks' bounding box in the blocks group's units: centre and size.
struct BlocksBox {
  double cx = 0, cy = 0, w = 0, h = 0;
};

// What the view shows of the level on screen, read as it opens.
struct ShareSubject {
  std::shared_ptr<engine::Group> qAreaGroup;   // the question area, in the screen's view
  std::shared_ptr<engine::Group> blocksGroup;  // the blocks, inside the question area
  BlocksBox box;
  std::string bgColor = "yellow.png";  // background suffix: "res/ui/bg_" + bgColor
  std::string clue;
  bool isPictureClue = false;
  std::string clueImageFile;  // a picture clue's file and folder
  platform::Folder clueImageFolder = platform::Folder::Resource;
};

class AskFriendView {
 public:
  static constexpr const char* kMaskImage = "res/ui/mask_askfriend.png";
  static constexpr const char* kBandImage = "res/ui/header_askfriend.png";
  static constexpr const char* kTagImage = "res/ui/mirvane_tag.png";
  static constexpr const char* kPictureFile = "sharefile.png";
  static constexpr const char* kTitle = "اختبر أصدقاءك !";
  static constexpr const char* kGameName = "برنقوز";
  static constexpr const char* kPictureClueText = "  في الصورة";
  static constexpr const char* kShareText = "ساعدني في إيجاد الحل!\nمن #لعبة #برنقوز ";
  static constexpr int64_t kShareDelayMs = 1200;
  static constexpr int64_t kAchievementDelayMs = 1000;

  // `scene` is the level screen's view; header and footer are brought to the front of it as the
  // view opens. Needs the context's engine, device, configuration, sounds, colours, constants,
  // utilities, share bridge and achievements.
  AskFriendView(app::Context& ctx, engine::Group& scene, std::function<engine::Group*()> header,
                std::function<engine::Group*()> footer);
  ~AskFriendView();
  AskFriendView(const AskFriendView&) = delete;
  AskFriendView& operator=(const AskFriendView&) = delete;

  // Does nothing while the view is open or without a question area.
  void open(const ShareSubject& subject);
  // Puts the question area back and takes the view away.
  void close();
  bool showing() const { return showingShare_; }

  // The share text for a network.
  std::string shareText(const std::string& network) const;
  // What a tap on a network's button does: the picture saved as sharefile.png, then the share.
  void onNetwork(const std::string& network);

  // The parts of the open view, for tests.
  const std::shared_ptr<engine::Group>& shareGroup() const { return shareGroup_; }
  const std::shared_ptr<engine::SnapshotObject>& shareSnap() const { return shareSnap_; }
  const std::shared_ptr<engine::Group>& maskedGroup() const { return masked_; }
  const std::shared_ptr<engine::Group>& dialog() const { return dialog_; }
  double side() const { return S_; }

 private:
  // Gives the question area back to the scene, at its scale and place before the view.
  void restore();

  app::Context& ctx_;
  engine::Group& scene_;
  std::function<engine::Group*()> header_, footer_;
  bool showingShare_ = false;
  // The back key closes the share view while it is open.
  engine::BackKeys::Token back_;
  ShareSubject subject_;
  std::shared_ptr<engine::Group> shareGroup_, dialog_, masked_;
  std::shared_ptr<engine::SnapshotObject> shareSnap_;
  std::shared_ptr<engine::RectObject> dim_;
  std::shared_ptr<engine::ImageObject> bgCopy_, cluePicture_;
  double S_ = 0;
  // The question area and the blocks group before the view opened.
  double b4_x = 0, b4_y = 0, b4_xScale = 1, b4_yScale = 1;
  double blocksX_ = 0, blocksY_ = 0;
  std::shared_ptr<AskFriendView*> self_ = std::make_shared<AskFriendView*>(this);
};

}  // namespace velkoro::level
