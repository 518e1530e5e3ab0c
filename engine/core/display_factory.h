#pragma once
// Creates display objects and owns the stage. Images are found through the app's named folders;
// a missing or unreadable image gives a null pointer (and a console line), never a crash.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/content_area.h"
#include "engine/core/display.h"
#include "engine/core/image_info.h"
#include "engine/platform/files.h"

namespace velkoro::engine {

using platform::Folder;

class Display {
 public:
  Display(text::TextEngine& text, const platform::Files& files, ContentArea area);

  Group& stage() { return *stage_; }
  const std::shared_ptr<Group>& stagePtr() const { return stage_; }
  const ContentArea& area() const { return area_; }
  void setArea(const ContentArea& a) { area_ = a; }
  text::TextEngine& textEngine() { return text_; }
  const platform::Files& files() const { return files_; }

  // A null parent means the stage.
  std::shared_ptr<Group> newGroup(Group* parent = nullptr);
  std::shared_ptr<ImageObject> newImage(Group* parent, std::string_view name,
                                        Folder folder = Folder::Resource);
  std::shared_ptr<ImageObject> newImageRect(Group* parent, std::string_view name, double w,
                                            double h, Folder folder = Folder::Resource);
  // A sheet of equal frames laid out left to right, top to bottom.
  std::shared_ptr<const ImageSheet> newImageSheet(std::string_view name, int frameW, int frameH,
                                                  int count, Folder folder = Folder::Resource);
  // A sheet with frames given one by one.
  std::shared_ptr<const ImageSheet> newImageSheet(std::string_view name,
                                                  std::vector<SheetFrame> frames,
                                                  Folder folder = Folder::Resource);
  std::shared_ptr<ImageObject> newSprite(Group* parent, std::shared_ptr<const ImageSheet> sheet,
                                         int frame = 1);
  std::shared_ptr<RectObject> newRect(Group* parent, double x, double y, double w, double h);
  std::shared_ptr<RoundedRectObject> newRoundedRect(Group* parent, double x, double y, double w,
                                                    double h, double radius);
  std::shared_ptr<CircleObject> newCircle(Group* parent, double x, double y, double r);
  std::shared_ptr<TextObject> newText(Group* parent, std::string text, double x, double y,
                                      text::TextStyle style);
  std::shared_ptr<SnapshotObject> newSnapshot(Group* parent, double w, double h);
  // A mask from an image; nullopt when the image is missing.
  std::optional<Mask> newMask(std::string_view name, Folder folder = Folder::Resource);

  std::optional<std::string> resolve(std::string_view name, Folder folder) const;
  // The size in the file's header, remembered while the file stays the same one: a file replaced
  // on disk (a download that keeps its name) is read again.
  std::optional<ImageSize> imageSize(const std::string& fullPath);

 private:
  void attach(Group* parent, const ObjectPtr& o);
  text::TextEngine& text_;
  const platform::Files& files_;
  ContentArea area_;
  std::shared_ptr<Group> stage_;
  struct KnownSize {
    ImageSize size;
    platform::FileStamp stamp;
  };
  std::unordered_map<std::string, KnownSize> sizes_;
};

}  // namespace velkoro::engine
