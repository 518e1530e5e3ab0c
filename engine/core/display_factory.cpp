/*
 * Turns names, sizes and positions into display objects and hangs them in the tree, where the
 * parent's shared pointer keeps each one alive even if the caller drops the result. Everything
 * that starts from a picture takes the same path: the name is resolved to a full path, the size
 * comes from the file's header or the cache, and only then is an object, sheet or mask built, so a
 * failed lookup leaves the tree untouched. Sheets and masks are not display objects: a sheet is
 * shown by sprites made from it, a mask by the object it is assigned to.
 */
#include "engine/core/display_factory.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>

#include "engine/core/image_info.h"
#include "engine/platform/log.h"

namespace velkoro::engine {

namespace {
// Far more frames than any sheet of the game's (a picture puzzle of 64 × 64 pieces has 4096).
constexpr int kMaxSheetFrames = 1 << 16;
}  // namespace

// The text engine and the files are kept by reference, so both must outlive this object; the area
// is a copy, replaced through setArea().
Display::Display(text::TextEngine& text, const platform::Files& files, ContentArea area)
    : text_(text), files_(files), area_(area), stage_(std::make_shared<Group>()) {
  stage_->name = "stage";
}

void Display::attach(Group* parent, const ObjectPtr& o) {
  (parent ? parent : stage_.get())->insert(o);
}

std::optional<std::string> Display::resolve(std::string_view name, Folder folder) const {
  return files_.path(name, folder);
}

// The file's stamp is checked on every call, so even a cached answer asks the file system. It is
// taken before the header is read: if the file is replaced in between, the old stamp is stored
// with the size and the next call reads again.
std::optional<ImageSize> Display::imageSize(const std::string& fullPath) {
  const platform::FileStamp stamp = platform::fileStamp(fullPath);
  auto it = sizes_.find(fullPath);
  if (it != sizes_.end() && it->second.stamp == stamp) return it->second.size;
  auto s = stamp.exists() ? readImageSize(fullPath) : std::nullopt;
  // Only remember hits: a file that appears later (a download) must be found then.
  if (s)
    sizes_[fullPath] = {*s, stamp};
  else
    sizes_.erase(fullPath);
  return s;
}

std::shared_ptr<Group> Display::newGroup(Group* parent) {
  auto g = std::make_shared<Group>();
  attach(parent, g);
  return g;
}

std::shared_ptr<ImageObject> Display::newImage(Group* parent, std::string_view name,
                                               Folder folder) {
  auto path = resolve(name, folder);
  auto size = path ? imageSize(*path) : std::nullopt;
  if (!size) {
    // A string_view need not end in a null character, hence the explicit length.
    platform::log::warning("WARNING: could not load image '%.*s'", int(name.size()), name.data());
    return nullptr;
  }
  auto img = std::make_shared<ImageObject>(*path, size->width, size->height);
  attach(parent, img);
  return img;
}

std::shared_ptr<ImageObject> Display::newImageRect(Group* parent, std::string_view name, double w,
                                                   double h, Folder folder) {
  auto img = newImage(parent, name, folder);
  if (img) {
    // Only the displayed size changes; naturalWidth() and naturalHeight() still give the file's
    // own.
    img->setWidth(w);
    img->setHeight(h);
  }
  return img;
}

std::shared_ptr<const ImageSheet> Display::newImageSheet(std::string_view name, int frameW,
                                                         int frameH, int count, Folder folder) {
  auto path = resolve(name, folder);
  auto size = path ? imageSize(*path) : std::nullopt;
  if (!size || frameW <= 0 || frameH <= 0 || count <= 0) return nullptr;
  // Frames go along the picture's rows; a sheet whose frames would lie past what a picture's
  // coordinates can hold (an absurd frame size or count from a downloaded record) is no sheet.
  const std::int64_t perRow = std::max(1, size->width / frameW);
  // 64-bit arithmetic, so a huge count or height cannot overflow before the check below. With a
  // picture 256 wide and 10 frames of 64 x 64, perRow is 4 and the last frame's top is 9 / 4 * 64
  // = 128. The minimum of 1 for perRow avoids dividing by zero when a frame is wider than the
  // picture.
  const std::int64_t lastTop = (static_cast<std::int64_t>(count) - 1) / perRow * frameH;
  if (count > kMaxSheetFrames || lastTop > INT32_MAX - frameH) {
    platform::log::warning("WARNING: image sheet '%.*s' cannot hold %d frames of %d x %d",
                           int(name.size()), name.data(), count, frameW, frameH);
    return nullptr;
  }
  std::vector<SheetFrame> frames;
  frames.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    // In that example frame index 5 lands in column 1, row 1, at (64, 64). The division must come
    // before the multiplication to give whole rows.
    frames.push_back({static_cast<int>(i % perRow) * frameW,
                      static_cast<int>(i / perRow * frameH), frameW, frameH});
  }
  return newImageSheet(name, std::move(frames), folder);
}

std::shared_ptr<const ImageSheet> Display::newImageSheet(std::string_view name,
                                                         std::vector<SheetFrame> frames,
                                                         Folder folder) {
  auto path = resolve(name, folder);
  auto size = path ? imageSize(*path) : std::nullopt;
  if (!size || frames.empty()) {
    platform::log::warning("WARNING: could not load image sheet '%.*s'", int(name.size()),
                           name.data());
    return nullptr;
  }
  auto sheet = std::make_shared<ImageSheet>();
  sheet->path = *path;
  sheet->width = size->width;
  sheet->height = size->height;
  sheet->frames = std::move(frames);
  return sheet;
}

std::shared_ptr<ImageObject> Display::newSprite(Group* parent,
                                                std::shared_ptr<const ImageSheet> sheet,
                                                int frame) {
  // Lets the result of a failed newImageSheet() be passed straight in.
  if (!sheet) return nullptr;
  auto img = std::make_shared<ImageObject>(std::move(sheet), frame);
  attach(parent, img);
  return img;
}

// The position is that of the anchor, by default the centre: a 40 x 20 rectangle at (100, 50)
// spans 80 to 120 across and 40 to 60 down.
std::shared_ptr<RectObject> Display::newRect(Group* parent, double x, double y, double w,
                                             double h) {
  auto r = std::make_shared<RectObject>(w, h);
  r->x = x;
  r->y = y;
  attach(parent, r);
  return r;
}

std::shared_ptr<RoundedRectObject> Display::newRoundedRect(Group* parent, double x, double y,
                                                           double w, double h, double radius) {
  auto r = std::make_shared<RoundedRectObject>(w, h, radius);
  r->x = x;
  r->y = y;
  attach(parent, r);
  return r;
}

std::shared_ptr<CircleObject> Display::newCircle(Group* parent, double x, double y, double radius) {
  auto c = std::make_shared<CircleObject>(radius);
  c->x = x;
  c->y = y;
  attach(parent, c);
  return c;
}

std::shared_ptr<TextObject> Display::newText(Group* parent, std::string text, double x, double y,
                                             text::TextStyle style) {
  // The text object gets a plain pointer to the engine and does not own it.
  auto t = std::make_shared<TextObject>(&text_, std::move(text), std::move(style));
  t->x = x;
  t->y = y;
  attach(parent, t);
  return t;
}

// A snapshot is not itself a group, so its content goes into its group(), not under the returned
// object.
std::shared_ptr<SnapshotObject> Display::newSnapshot(Group* parent, double w, double h) {
  auto s = std::make_shared<SnapshotObject>(w, h);
  attach(parent, s);
  return s;
}

// The mask starts unscaled and unrotated at the origin of whichever object it is given to.
std::optional<Mask> Display::newMask(std::string_view name, Folder folder) {
  auto path = resolve(name, folder);
  auto size = path ? imageSize(*path) : std::nullopt;
  if (!size) return std::nullopt;
  Mask m;
  m.path = *path;
  m.width = size->width;
  m.height = size->height;
  return m;
}

}  // namespace velkoro::engine
