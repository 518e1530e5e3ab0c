#pragma once
// Every texture the renderer uploads: images by full path, their white silhouettes for the
// brightness pass, masks as coverage, anti-aliased discs for round shapes, and textures owned by
// one display object (a text's image, a snapshot's picture) that go away with the object.
//
// Some pictures are made in smaller sizes too ("bg_yellow@50.png", "bg_yellow@75.png": half and
// three quarters of "bg_yellow.png" a side). A picture is loaded in the smallest of its sizes that
// the screen's size class draws magnified at most kMaxMagnification times (its texels stand for
// the whole-size picture's, so the drawing is the same but for sharpness); the size class is the
// content area's scale, pixels per content unit, given with setContentScale().
//
// Files are loaded once and looked at again about once a second: a file replaced on disk (the
// day's downloaded picture keeps its name) is reloaded, and one that was missing is tried again,
// with one console line per failing file, not one per frame. Loaded files are kept within a
// budget of texels: past it, the ones drawn longest ago go (every level brings its own pictures,
// and a long sitting would otherwise hold all the game's), and come back when drawn again.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/display.h"
#include "engine/platform/files.h"

namespace velkoro::engine::sdl {

class PngRows;

struct Tex {
  SDL_Texture* tex = nullptr;
  int w = 0, h = 0;
  bool opaque = false;  // every texel has full alpha: drawn without blending when untinted alpha
  uint64_t id = 0;      // different for every upload, so a reloaded file is told apart
  explicit operator bool() const { return tex != nullptr; }
};

// A texture that belongs to a display object; valid while the object lives and its revision and
// pixel scale stay the same.
struct ObjectTex {
  std::weak_ptr<const DisplayObject> owner;
  bool owned = false;  // whether owner was set (objects on the stack have no shared owner)
  uint64_t revision = 0;
  double scale = 0;  // pixels per unit the texture was made at
  Tex tex;
  uint64_t lastFrame = 0;
  double brightness = 0;       // a snapshot's picture: the brightness it was drawn with
  uint64_t previousFrame = 0;  // the frame it was drawn in before this one
  double drawnScale = 0;       // the scale it was drawn at then: a change means it is animated
};

// What the composite of a masked picture (the picture with its mask applied, in the picture's own
// coordinates) was made from; a change in any of it makes it again.
struct CompositeKey {
  uint64_t image = 0, mask = 0;  // texture ids
  int srcX = 0, srcY = 0, srcW = 0, srcH = 0;
  double width = 0, height = 0, scale = 0;
  double maskX = 0, maskY = 0, maskXScale = 1, maskYScale = 1, maskRotation = 0;
  int maskW = 0, maskH = 0;
  bool operator==(const CompositeKey&) const = default;
};

struct CompositeTex {
  std::weak_ptr<const DisplayObject> owner;
  bool owned = false;
  CompositeKey key;
  Tex tex;
  uint64_t lastFrame = 0;
  uint64_t previousFrame = 0;  // as for ObjectTex
  double drawnScale = 0;
};

// A masked group drawn once and kept while everything it is drawn from stays the same: recipe
// lists every value the drawing depends on (transforms, colours, sizes, revisions, texture ids).
// Its texture may be larger than the picture (sizes go up in steps, so a group that moves or
// grows by a pixel keeps its texture): the picture is its top-left w × h texels.
struct GroupComposite {
  std::weak_ptr<const DisplayObject> owner;
  bool owned = false;
  std::vector<double> recipe;
  Tex tex;
  int w = 0, h = 0;
  uint64_t lastFrame = 0;
};

class TextureCache {
 public:
  explicit TextureCache(SDL_Renderer* r) : r_(r) {}
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The scale the pictures are drawn at, pixels per content unit: chooses the sizes loaded.
  void setContentScale(double scale) { contentScale_ = scale; }
  static constexpr double kMaxMagnification = 2.5;
  // The file loaded for a picture: the path itself, or its smaller size for this size class.
  const std::string& sized(const std::string& path);

  Tex image(const std::string& path);
  // The image's alpha with white colour: what the brightness pass adds.
  Tex silhouette(const std::string& path);
  // The image through the scatter filter of that intensity (engine/core/filters.h).
  Tex scattered(const std::string& path, double intensity);
  // White with alpha = luminance × alpha, so white-on-black and white-on-transparent masks agree.
  Tex mask(const std::string& path);
  // A white anti-aliased disc whose radius suits a shape of about this many pixels.
  Tex disc(double pixelRadius);

  // The composite of a masked picture (its silhouette's, for the brightness pass); the painter
  // checks the key and makes it when it differs.
  CompositeTex& composite(const DisplayObject& o, bool silhouette);
  // Marks a composite as made for the object.
  void own(CompositeTex& c, const DisplayObject& o);

  GroupComposite& groupComposite(const DisplayObject& o);
  void own(GroupComposite& c, const DisplayObject& o);

  // The slot for an object's own texture; check it with current() before use.
  ObjectTex& slot(const DisplayObject& o);
  static bool current(const ObjectTex& s, const DisplayObject& o, double scale);
  // Replaces the slot's texture and stamps it for the object, revision and scale.
  void store(ObjectTex& s, const DisplayObject& o, double scale, Tex t);
  // Drops every texture (the renderer lost their contents); they are made again when drawn.
  void clear();
  // Drops the textures of objects that died or were not drawn for a while, and the files drawn
  // longest ago while the files hold more than their budget.
  void sweep(uint64_t frame);
  size_t objectTextures() const { return objects_.size() + composites_.size() + groups_.size(); }
  // Bytes of texels the loaded files, the objects' own textures (texts, snapshots, composites)
  // and the painter's layers may hold together: past it, loaded files go (a file drawn in the
  // last second always stays).
  static constexpr size_t kFileBudget = size_t{48} << 20;
  void setFileBudget(size_t bytes) { fileBudget_ = bytes; }
  // What the painter's layers hold, counted in the budget.
  void setLayerBytes(size_t bytes) { layerBytes_ = bytes; }
  size_t layerBytes() const { return layerBytes_; }
  size_t fileBytes() const;
  size_t objectBytes() const;
  size_t fileTextures() const;
  // Frames drawn: what the textures' ages and an animation's "the frame before" count in.
  uint64_t frame = 0;
  // Frames gone by, drawn or not (a screen at rest is not drawn again): what a look at a loaded
  // file and a file's age count in, so that a file replaced on disk shows while nothing else
  // changes, and a file drawn a second ago is known as one.
  uint64_t ticks = 0;

  // Frames between two looks at a loaded file.
  static constexpr uint64_t kRecheckFrames = 30;

  // RGBA32 straight pixels to a static texture; an empty image gives no texture.
  Tex upload(const uint8_t* rgba, int w, int h);

 private:
  enum class Variant { Plain, Silhouette, Mask };
  struct FileTex {
    Tex tex;
    platform::FileStamp stamp;
    uint64_t checked = 0;  // tick of the last look at the file
    uint64_t used = 0;     // tick it was last asked for
    bool reported = false;
  };
  static size_t bytesOf(const Tex& t) { return static_cast<size_t>(t.w) * t.h * 4; }
  void sweepFiles(uint64_t now);
  // scatter: the scatter filter's intensity in thousandths, Plain only.
  Tex load(const std::string& path, Variant v, int scatter = 0);
  // A file's pixels go to the texture a band of rows at a time (PNG files straight from the
  // decoder), never as a second whole copy; a scattered picture is held whole for its filter.
  Tex decode(const std::string& path, Variant v, bool report, int scatter);
  Tex decodeScattered(const std::string& path, bool report, int scatter);
  Tex decodePngBands(PngRows& png, Variant v);
  SDL_Texture* staticTexture(int w, int h);  // RGBA, filled by SDL_UpdateTexture
  Tex finishUpload(SDL_Texture* t, int w, int h, bool opaque);
  SDL_Renderer* r_;
  double contentScale_ = 1;
  size_t fileBudget_ = kFileBudget;
  size_t layerBytes_ = 0;
  // The size wanted (percent of a side) and, per picture, the file chosen for it.
  int sizedFor_ = 100;
  std::unordered_map<std::string, std::string> sized_;
  std::map<std::pair<int, std::string>, FileTex> files_;
  std::map<int, Tex> discs_;
  std::unordered_map<const DisplayObject*, ObjectTex> objects_;
  std::map<std::pair<const DisplayObject*, bool>, CompositeTex> composites_;
  std::unordered_map<const DisplayObject*, GroupComposite> groups_;
  uint64_t nextId_ = 0;
};

}  // namespace velkoro::engine::sdl
