#pragma once
// Draws a display tree into the renderer's current target. Everything goes through
// SDL_RenderGeometry with the full affine transform of each object, so rotations and
// non-uniform scales of parent groups come out exactly. Masks and rotated clips are drawn
// through layers: the object is drawn into a transparent target-sized layer, its coverage
// multiplied in, and the layer composited back premultiplied. A masked picture (a picture tile of
// a picture puzzle) is cheaper: the picture with its mask applied is kept as a texture of its
// own, made again only when the picture, the mask or the mask's place changes. A masked group is
// drawn through its layers once and the result kept while nothing it shows changes (a block's
// edge bars); moved by whole pixels it is still the same picture.
#include <SDL.h>

#include <algorithm>

#include <map>
#include <optional>
#include <vector>

#include "engine/core/display.h"
#include "engine/sdl/textures.h"

namespace velkoro::engine::sdl {

class Painter {
 public:
  // masks: whether the renderer takes composed blend modes (the software one does not; there
  // masks are ignored and rotated clips become their bounding boxes).
  Painter(SDL_Renderer* r, TextureCache& cache, bool masks);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // Draws root with toPixels mapping its parent's coordinates to the target's pixels.
  void draw(const DisplayObject& root, const Affine& toPixels, SDL_Texture* target, int width,
            int height);

  // Every value drawing root depends on, appended to out: two trees with the same signature draw
  // the same pixels (a screen at rest need not be drawn again). Loads the pictures it names, as
  // drawing would.
  // With ambient given, what ambient objects (and everything in them) draw goes there instead.
  void signature(const DisplayObject& root, std::vector<double>& out,
                 std::vector<double>* ambient = nullptr);

  bool masks() const { return masks_; }
  // Lets go of the layers (the renderer lost them); they are made again when needed.
  void dropLayers();
  // Lets go of the layers not drawn into for kLayerKeepTicks (an animation through them has
  // ended), and tells the texture cache what the rest hold.
  void releaseLayers();
  // How many composites (masked pictures and groups) have been made: a scene that does not
  // change makes none after its first frame.
  uint64_t compositesMade() const { return compositesMade_; }
  // How many render targets (layers, composites, snapshots) have been made, and how many times
  // a text has been rasterised: a block dragged about, or a dialog popping in, makes few.
  uint64_t targetsMade() const { return targetsMade_; }
  uint64_t textRasters() const { return textRasters_; }

 private:
  struct Target {
    SDL_Texture* tex;
    int w, h;
    std::optional<SDL_Rect> clip;
  };
  void drawObject(const DisplayObject& o, const Affine& parent, double alpha, int depth);
  void drawObjectFiltered(const DisplayObject& o, const Affine& parent, double alpha, int depth);
  // The brightness an object is drawn with: its own and its groups'.
  double bright(const DisplayObject& o) const { return std::min(1.0, o.brightness + brightness_); }
  // What the object's image is drawn from: the file, or its scattered pixels.
  Tex imageOf(const ImageObject& o);
  void drawContent(const DisplayObject& o, const Affine& m, double alpha, int depth);
  void drawLayered(const DisplayObject& o, const Affine& m, double alpha, int depth,
                   const std::optional<Bounds>& rotatedClip);
  void drawGroupChildren(const Group& g, const Affine& m, double alpha, int depth);
  void drawImage(const ImageObject& o, const Affine& m, double alpha);
  // False when the composite cannot be made (the layers are used then).
  bool drawMaskedImage(const ImageObject& o, const Affine& m, double alpha);
  bool drawMaskedGroup(const Group& g, const Affine& m, double alpha, int depth);
  // Every value that drawing o depends on, appended to out.
  void recipe(const DisplayObject& o, std::vector<double>& out);
  Tex composite(const ImageObject& o, const CompositeKey& key, Tex image, Tex mask,
                bool silhouette);
  void drawText(const TextObject& o, const Affine& m, double alpha);
  void drawRect(const DisplayObject& o, const Affine& m, double alpha, double radius);
  void drawSnapshot(const SnapshotObject& o, const Affine& m, double alpha, int depth);
  void drawEmitter(const DisplayObject& o, const Affine& m, double alpha);

  // A textured (tex) or flat quad over the local box, uv over the texture's unit square.
  void quad(SDL_Texture* tex, const Affine& m, const Bounds& box, double u0, double v0, double u1,
            double v1, SDL_Color c);
  void brighten(SDL_Texture* white, const Affine& m, const Bounds& box, double u0, double v0,
                double u1, double v1, double amount, double alpha);
  void flat(const Affine& m, const Bounds& box, SDL_Color c, SDL_BlendMode mode);
  void roundedBox(const Affine& m, const Bounds& box, double radius, SDL_Color c,
                  SDL_BlendMode mode);
  void ring(const Affine& m, const Bounds& box, double radius, double width, SDL_Color c);

  void pushTarget(SDL_Texture* t, int w, int h);
  void popTarget();
  void setClip(std::optional<SDL_Rect> clip);
  SDL_Texture* layer(int w, int h, int depth);
  SDL_Texture* makeTarget(int w, int h);
  // The pixel box an object covers under m, clipped to the current target and clip.
  std::optional<SDL_Rect> pixelBox(const DisplayObject& o, const Affine& m) const;
  static double pixelScale(const Affine& m);

  SDL_Renderer* r_;
  TextureCache& cache_;
  bool masks_;
  // composite_: how a picture drawn over transparency (a layer, a snapshot) goes back; the
  // premultiplied mode where the renderer has it, plain blending (slightly dark edges) where not.
  SDL_BlendMode premultiplied_, multiply_, composite_;
  SDL_BlendMode underMask_;  // colour from the source, alpha the source's times the target's
  std::vector<Target> targets_;
  // Layers by size; a size not used for a second (an animation's that ended, a one-off
  // capture's) is let go.
  struct Layers {
    std::vector<SDL_Texture*> list;
    uint64_t lastUse = 0;  // the texture cache's tick
  };
  static constexpr uint64_t kLayerKeepTicks = 30;
  std::map<std::pair<int, int>, Layers> layers_;
  uint64_t draws_ = 0;
  uint64_t compositesMade_ = 0;
  uint64_t targetsMade_ = 0;
  uint64_t textRasters_ = 0;
  double rootScale_ = 1;  // pixels per unit of the tree being drawn
  std::vector<double> recipe_;
  std::vector<double>* ambient_ = nullptr;  // where signature() puts the ambient objects
  // The brightness of the groups being drawn, added to every object in them.
  double brightness_ = 0;
  std::vector<SDL_Vertex> verts_;
  std::vector<int> idx_;
};

}  // namespace velkoro::engine::sdl
