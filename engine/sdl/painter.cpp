/*
 * Walks a tree of display objects and turns it into SDL render calls. Drawing starts at draw(),
 * which sets up a stack of render targets; each object then passes through a brightness step and a
 * filter step that picks one of three routes: straight onto the current target, through a cached
 * masked composite, or through a pair of scratch layers. The last step switches on the object's
 * kind. signature() goes over the same kind of tree without painting and lists the numbers that
 * decide its look, as masked groups do to tell whether their cached picture still holds. The
 * target stack, the running brightness and the scratch vectors are shared by all these calls, so
 * nested drawing must leave the stack and brightness as it found them.
 */
#include "engine/sdl/painter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/particles.h"
#include "engine/sdl/texture_release.h"

namespace velkoro::engine::sdl {

namespace {

uint8_t byte(double v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

SDL_Color tint(const Color& c, double alpha) {
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a * alpha)};
}

// Looks at the off-diagonal terms alone: a mirrored matrix still counts as aligned, while a
// quarter turn does not, although its edges are upright too.
bool axisAligned(const Affine& m) {
  return std::abs(m.b) < 1e-9 && std::abs(m.c) < 1e-9;
}

// Rounds outwards so that partly covered pixels stay inside: x from 10.2 to 20.1 gives a rectangle
// at 10 that is 11 wide. Empty bounds give nothing.
std::optional<SDL_Rect> toRect(const Bounds& b) {
  if (b.empty()) return std::nullopt;
  int x0 = static_cast<int>(std::floor(b.xMin)), y0 = static_cast<int>(std::floor(b.yMin));
  int x1 = static_cast<int>(std::ceil(b.xMax)), y1 = static_cast<int>(std::ceil(b.yMax));
  if (x1 <= x0 || y1 <= y0) return std::nullopt;
  return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

// Nothing means an empty area here and carries through a chain of calls. In a target's clip the
// same empty optional means no limit at all, so callers must test the result before handing it to
// setClip.
std::optional<SDL_Rect> intersect(const std::optional<SDL_Rect>& a, const SDL_Rect& b) {
  if (!a) return std::nullopt;
  SDL_Rect out;
  if (!SDL_IntersectRect(&*a, &b, &out)) return std::nullopt;
  return out;
}

// Texels of a masked picture's composite along a side of the given units at s pixels a unit: the
// whole number nearest to its pixel length, at least one.
int compositeTexels(double units, double s) {
  return std::max(1, static_cast<int>(std::lround(units * s)));
}

// Render targets are made in sizes that go up in steps of this many pixels, so that a composite
// whose picture grows or moves by a pixel (a block dragged about) keeps its texture.
constexpr int kTargetStep = 32;
// Rounds up to the next multiple of the step: 32 stays 32 and 33 becomes 64.
int stepUp(int v) {
  return (v + kTargetStep - 1) / kTargetStep * kTargetStep;
}

// Whether two keys differ in nothing but the scale the composite is made at.
bool sameButScale(CompositeKey a, const CompositeKey& b) {
  // The first key is taken by value, so overwriting its scale leaves the caller's key alone and
  // lets the ordinary comparison judge the other fields.
  a.scale = b.scale;
  return a == b;
}

Bounds box(double x0, double y0, double x1, double y1) {
  Bounds b;
  b.xMin = x0;
  b.yMin = y0;
  b.xMax = x1;
  b.yMax = y1;
  return b;
}

// A picture made at s pixels a unit (a text's image, a composite) and drawn at that size is put
// with its texels on whole pixels, so that it keeps its own anti-aliasing instead of being
// filtered once more.
Affine onWholePixels(const Affine& m, const Bounds& b, double s) {
  // Turned, mirrored or rescaled pictures are filtered in any case, so their matrix comes back
  // unchanged. Otherwise the corner decides the nudge: a corner that lands at 10.3 moves the whole
  // picture by -0.3. The shift stands on the left of the product, so it is applied last, in
  // pixels.
  if (!axisAligned(m) || std::abs(m.a - s) > 1e-9 || std::abs(m.d - s) > 1e-9) return m;
  Point p = m.apply({b.xMin, b.yMin});
  return Affine{1, 0, 0, 1, std::round(p.x) - p.x, std::round(p.y) - p.y} * m;
}

}  // namespace

// The custom blend modes are composed once here and then put on textures just before they are
// drawn.
Painter::Painter(SDL_Renderer* r, TextureCache& cache, bool masks)
    : r_(r), cache_(cache), masks_(masks) {
  // Source colour is added as it is, over the destination times one minus source alpha. Ordinary
  // blending onto a transparent black target leaves colour already multiplied by its alpha, so
  // laying such a target down must not multiply it again.
  premultiplied_ = SDL_ComposeCustomBlendMode(
      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
  // Multiplies the whole destination pixel (premultiplied colour and alpha) by the source's alpha.
  multiply_ = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA,
                                         SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
                                         SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
  // drawSnapshot tints according to masks_ as well, so this choice and the tint there must change
  // together.
  composite_ = masks_ ? premultiplied_ : SDL_BLENDMODE_BLEND;
  // Replaces the destination's colour but multiplies its alpha by the source's: coverage 0.5 under
  // a picture alpha of 0.8 leaves 0.4. The coverage must therefore be in the target before the
  // picture is drawn.
  underMask_ = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ZERO,
                                          SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_DST_ALPHA,
                                          SDL_BLENDFACTOR_ZERO, SDL_BLENDOPERATION_ADD);
}

Painter::~Painter() {
  dropLayers();
}

// The map holds bare texture pointers, so the textures are destroyed before the entries go. A
// later call of layer() makes what it needs again.
void Painter::dropLayers() {
  for (auto& [size, set] : layers_)
    for (SDL_Texture* t : set.list) destroyTexture(r_, t);
  layers_.clear();
}

// The lengths of the transformed unit axes, so a rotation does not change the result. Under uneven
// scaling the larger wins, 3 for a scale of 2 by 3, so that a picture made at this scale has
// enough pixels along both axes. It can be 0, which callers test for.
double Painter::pixelScale(const Affine& m) {
  return std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
}

// A null target means SDL's default one. Width and height bound the areas that masks and clips
// work on, so they must be the target's real size in pixels.
void Painter::draw(const DisplayObject& root, const Affine& toPixels, SDL_Texture* target,
                   int width, int height) {
  ++draws_;
  // Kept for drawText, which uses the screen's own scale as the least size when it rasterises a
  // growing text.
  rootScale_ = pixelScale(toPixels);
  targets_.clear();
  pushTarget(target, width, height);
  drawObject(root, toPixels, 1.0, 0);
  // The stack is emptied without popTarget, so the renderer is still set to the given target when
  // this returns.
  targets_.clear();
  releaseLayers();
}

// Runs after the tree is drawn, when each layer set used in this draw carries the current tick.
// Sets left unused for longer than the limit are destroyed, and the size of the rest is reported
// to the cache.
void Painter::releaseLayers() {
  size_t bytes = 0;
  for (auto it = layers_.begin(); it != layers_.end();) {
    if (cache_.ticks - it->second.lastUse > kLayerKeepTicks) {
      for (SDL_Texture* t : it->second.list) destroyTexture(r_, t);
      it = layers_.erase(it);
    } else {
      // Four bytes a pixel: a set of two layers at 1920 by 1080 counts 16,588,800 bytes.
      bytes += it->second.list.size() * static_cast<size_t>(it->first.first) * it->first.second * 4;
      ++it;
    }
  }
  cache_.setLayerBytes(bytes);
}

// A new target starts with no clip, because the outer clip is in the outer target's pixels and
// those need not match. A caller that wants a limit calls setClip afterwards. Each push needs its
// popTarget, apart from the base one made by draw().
void Painter::pushTarget(SDL_Texture* t, int w, int h) {
  targets_.push_back({t, w, h, std::nullopt});
  SDL_SetRenderTarget(r_, t);
  SDL_RenderSetClipRect(r_, nullptr);
}

// Puts back both the outer target and the clip recorded for it, since pushTarget cleared the
// renderer's clip.
void Painter::popTarget() {
  targets_.pop_back();
  if (targets_.empty()) return;
  const Target& t = targets_.back();
  SDL_SetRenderTarget(r_, t.tex);
  SDL_RenderSetClipRect(r_, t.clip ? &*t.clip : nullptr);
}

// The record and the renderer's state change together: pixelBox reads the record and popTarget
// restores from it, so setting the clip directly in SDL would put the two out of step.
void Painter::setClip(std::optional<SDL_Rect> clip) {
  targets_.back().clip = clip;
  SDL_RenderSetClipRect(r_, clip ? &*clip : nullptr);
}

// A new texture's contents are undefined, so whoever draws into one clears it first. Null means
// SDL could not make it.
SDL_Texture* Painter::makeTarget(int w, int h) {
  ++targetsMade_;
  return SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
}

// Layers are grouped by exact size and indexed by nesting depth: 2 × depth holds content and 2 ×
// depth + 1 holds coverage. The loop fills the list up to the index, so asking for index 3 of an
// empty set makes four textures.
SDL_Texture* Painter::layer(int w, int h, int index) {
  Layers& set = layers_[{w, h}];
  set.lastUse = cache_.ticks;
  auto& list = set.list;
  while (static_cast<int>(list.size()) <= index) {
    SDL_Texture* t = makeTarget(w, h);
    if (!t) return nullptr;
    // Layers are copied pixel for pixel, so no filtering is wanted.
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    list.push_back(t);
  }
  return list[index];
}

namespace {
// Bounds of an object and its children under m; sprites of emitters included.
void addPixelBounds(const DisplayObject& o, const Affine& m, TextureCache& cache, Bounds& out) {
  // The matrix must already include this object's own transform; children add theirs on the way
  // down. Clips and masks of the children are not looked at, so the box may be larger than what
  // shows.
  if (!o.isVisible) return;
  switch (o.kind()) {
    case Kind::Group:
      for (const auto& c : static_cast<const Group&>(o).children())
        addPixelBounds(*c, m * c->localTransform(), cache, out);
      break;
    case Kind::Emitter: {
      const auto& e = static_cast<const EmitterObject&>(o);
      for (const Particle& p : e.particles()) {
        Tex t = p.texture < static_cast<int>(e.texturePaths().size())
                    ? cache.image(e.texturePaths()[p.texture])
                    : Tex{};
        // Half the diagonal reaches the corners at any rotation, so the particle's angle is not
        // needed: a 30 by 40 texture at scale 2 gives a radius of 50.
        double r = std::hypot(t.w, t.h) / 2 * std::abs(p.scale);
        out.add(m.map(box(p.x - r, p.y - r, p.x + r, p.y + r)));
      }
      break;
    }
    default:
      out.add(m.map(o.localBounds()));
  }
}
}  // namespace

// The answer is in the current target's pixels and is cut to its size and clip, so work on layers
// is limited to what can reach the target.
std::optional<SDL_Rect> Painter::pixelBox(const DisplayObject& o, const Affine& m) const {
  Bounds b;
  addPixelBounds(o, m, cache_, b);
  const Target& t = targets_.back();
  auto r = intersect(toRect(b), SDL_Rect{0, 0, t.w, t.h});
  if (t.clip) r = intersect(r, *t.clip);
  return r;
}

// Used for drawing and for keys and recipes alike, so the id they record belongs to the very
// texture that is drawn.
Tex Painter::imageOf(const ImageObject& o) {
  return o.scatter > 0 ? cache_.scattered(o.path(), o.scatter) : cache_.image(o.path());
}

// A group's brightness reaches its whole subtree through brightness_. Nested groups add up and
// stop at 1, so 0.7 inside 0.6 gives 1. The old value is put back afterwards, so that siblings do
// not inherit it.
void Painter::drawObject(const DisplayObject& o, const Affine& parent, double alpha, int depth) {
  if (o.kind() != Kind::Group || !(o.brightness > 0)) {
    drawObjectFiltered(o, parent, alpha, depth);
    return;
  }
  const double outer = brightness_;
  brightness_ = std::min(1.0, brightness_ + o.brightness);
  drawObjectFiltered(o, parent, alpha, depth);
  brightness_ = outer;
}

void Painter::drawObjectFiltered(const DisplayObject& o, const Affine& parent, double alpha,
                                 int depth) {
  if (!o.isVisible) return;
  // Alpha multiplies down the tree: 0.5 inside 0.5 draws at 0.25. Each object carries the product
  // itself, so overlapping children of a half-transparent group show through one another.
  double a = alpha * o.alpha;
  if (a <= 0) return;
  Affine m = parent * o.localTransform();
  std::optional<Bounds> clip;
  if (o.kind() == Kind::Group) clip = static_cast<const Group&>(o).clip;
  bool rotatedClip = clip && !axisAligned(m);
  // The cached routes are tried first. They return true when the object is dealt with, even if
  // nothing showed, and false to let the layers below take over.
  if (masks_ && o.mask && o.kind() == Kind::Image &&
      drawMaskedImage(static_cast<const ImageObject&>(o), m, a))
    return;
  if (masks_ && o.mask && o.kind() == Kind::Group && !rotatedClip &&
      drawMaskedGroup(static_cast<const Group&>(o), m, a, depth))
    return;
  if (masks_ && (o.mask || rotatedClip)) {
    // Only a rotated clip is handed on as a coverage. An upright one is applied inside drawLayered
    // by narrowing the area.
    drawLayered(o, m, a, depth, rotatedClip ? clip : std::nullopt);
    return;
  }
  if (!clip) {
    drawContent(o, m, a, depth);
    return;
  }
  // Without layers a rotated clip falls back to its bounding box.
  std::optional<SDL_Rect> old = targets_.back().clip;
  std::optional<SDL_Rect> r = toRect(m.map(*clip));
  if (!r) return;
  if (old) r = intersect(r, *old);
  if (!r) return;
  setClip(r);
  drawContent(o, m, a, depth);
  // Restores the earlier limit for the siblings; an empty optional here lifts the clip altogether.
  setClip(old);
}

// Draws the object into one layer, multiplies that layer by each coverage, then lays it on the
// outer target. Layers have the outer target's size, so the same matrices serve for all of them
// without a shift.
void Painter::drawLayered(const DisplayObject& o, const Affine& m, double alpha, int depth,
                          const std::optional<Bounds>& rotatedClip) {
  std::optional<SDL_Rect> area = pixelBox(o, m);
  Tex maskTex;
  Affine maskM;
  Bounds maskBox;
  if (o.mask) {
    // When the mask image cannot be had, the texture stays empty: the area is not narrowed by it
    // and the coverage step is skipped, so the object shows unmasked.
    maskTex = cache_.mask(o.mask->path);
    const Mask& k = *o.mask;
    // A mask without a size of its own takes that of its texture. It is centred on its position,
    // in the object's own coordinates.
    double w = k.width > 0 ? k.width : maskTex.w, h = k.height > 0 ? k.height : maskTex.h;
    maskM = m * Affine::trs(k.x, k.y, k.rotation, k.xScale, k.yScale);
    maskBox = box(-w / 2, -h / 2, w / 2, h / 2);
    // Outside the mask image nothing shows.
    if (maskTex) {
      auto r = toRect(maskM.map(maskBox));
      area = r ? intersect(area, *r) : std::nullopt;
    }
  }
  // For an upright clip this narrowing is the whole clipping. For a rotated one it gives the
  // bounding box, and the exact shape comes from a coverage further down.
  if (o.kind() == Kind::Group && static_cast<const Group&>(o).clip) {
    auto r = toRect(m.map(*static_cast<const Group&>(o).clip));
    area = r ? intersect(area, *r) : std::nullopt;
  }
  if (!area) return;
  // A copy and not a reference, because pushTarget appends to the same vector and may move its
  // elements.
  const Target outer = targets_.back();
  SDL_Texture* content = layer(outer.w, outer.h, 2 * depth);
  SDL_Texture* coverage = layer(outer.w, outer.h, 2 * depth + 1);
  if (!content || !coverage) {
    drawContent(o, m, alpha, depth);
    return;
  }
  auto clearArea = [&] {
    // Writing zeros with blending off erases what an earlier use left behind. SDL_RenderClear
    // would ignore the clip and wipe the whole layer, though nothing outside the area is read.
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
    SDL_RenderFillRect(r_, &*area);
  };
  pushTarget(content, outer.w, outer.h);
  setClip(area);
  clearArea();
  // The deeper level makes masks nested inside use the next pair of layers, while this pair is
  // still in use. Siblings can share a pair because each is finished before the next begins.
  drawContent(o, m, alpha, depth + 1);

  // Each coverage (the mask image, a rotated clip box) is drawn alone into the second layer and
  // multiplied into the first.
  auto applyCoverage = [&](auto&& drawCoverage) {
    // The coverage is cleared first, so pixels its shape does not reach keep alpha 0 and erase the
    // content there. Two coverages multiply: 0.5 and 0.5 leave a quarter.
    pushTarget(coverage, outer.w, outer.h);
    setClip(area);
    clearArea();
    drawCoverage();
    popTarget();
    SDL_SetTextureBlendMode(coverage, multiply_);
    SDL_RenderCopy(r_, coverage, &*area, &*area);
  };
  if (maskTex) {
    applyCoverage([&] {
      // With blending off the mask's texels are written as they are, alpha included. The texture
      // belongs to the cache and quad() sets no blend mode, so each user must put back the
      // ordinary mode for the next one.
      SDL_SetTextureBlendMode(maskTex.tex, SDL_BLENDMODE_NONE);
      quad(maskTex.tex, maskM, maskBox, 0, 0, 1, 1, SDL_Color{255, 255, 255, 255});
      SDL_SetTextureBlendMode(maskTex.tex, SDL_BLENDMODE_BLEND);
    });
  }
  if (rotatedClip) {
    applyCoverage([&] {
      flat(m, *rotatedClip, SDL_Color{255, 255, 255, 255}, SDL_BLENDMODE_NONE);
    });
  }
  popTarget();
  SDL_SetTextureBlendMode(content, composite_);
  SDL_RenderCopy(r_, content, &*area, &*area);
}

// Keeps the masked group as a ready picture and repaints it when its recipe changes. False sends
// the caller to the layers; true with nothing drawn means that no part of the group lies under the
// mask.
bool Painter::drawMaskedGroup(const Group& g, const Affine& m, double alpha, int depth) {
  const Mask& k = *g.mask;
  Tex maskTex = cache_.mask(k.path);
  if (!maskTex || g.clip) return false;
  double mw = k.width > 0 ? k.width : maskTex.w, mh = k.height > 0 ? k.height : maskTex.h;
  const Affine maskM = m * Affine::trs(k.x, k.y, k.rotation, k.xScale, k.yScale);
  const Bounds maskBox = box(-mw / 2, -mh / 2, mw / 2, mh / 2);
  Bounds content;
  addPixelBounds(g, m, cache_, content);
  std::optional<SDL_Rect> area = toRect(content);
  std::optional<SDL_Rect> covered = toRect(maskM.map(maskBox));
  area = covered ? intersect(area, *covered) : std::nullopt;
  if (!area) return true;  // nothing shows
  if (area->w > 4096 || area->h > 4096) return false;

  // The composite's pixels are the screen's, moved by whole pixels: the same picture the layers
  // would give, and still the same after a move by whole pixels.
  const Affine shift{1, 0, 0, 1, -static_cast<double>(area->x), -static_cast<double>(area->y)};
  // Both matrices are taken relative to the area's corner. A group at 100.25 with its area at 100
  // has offset 0.25, and still has it after moving to 103.25, so the recipe matches and nothing is
  // repainted. A move by a fraction of a pixel changes it.
  const Affine cm = shift * m, cmask = shift * maskM;
  std::vector<double>& r = recipe_;
  r.clear();
  for (double v : {cm.a, cm.b, cm.c, cm.d, cm.tx, cm.ty, cmask.a, cmask.b, cmask.c, cmask.d,
                   cmask.tx, cmask.ty, mw, mh, alpha})
    r.push_back(v);
  r.push_back(static_cast<double>(area->w));
  r.push_back(static_cast<double>(area->h));
  r.push_back(static_cast<double>(maskTex.id));
  r.push_back(brightness_);
  // The children are listed and not the group itself: its place and alpha are already in the
  // numbers above, and its raw position would make each move look like a change.
  for (const auto& c : g.children()) recipe(*c, r);

  GroupComposite& c = cache_.groupComposite(g);
  if (!c.tex || c.recipe != r) {
    // Kept before drawing: a masked group inside this one builds its recipe in the same vector.
    c.recipe = r;
    ++compositesMade_;
    const int w = area->w, h = area->h;
    // An area of 70 by 40 gets a texture of 96 by 64. If the group shrinks to 20 wide, the step is
    // 32, and 96 is more than twice that, so the texture is replaced by a smaller one.
    const int tw = stepUp(w), th = stepUp(h);
    // A texture too small is made anew; one much too large (the group shrank) too.
    if (!c.tex || c.tex.w < w || c.tex.h < h || c.tex.w > 2 * tw || c.tex.h > 2 * th) {
      if (c.tex.tex) destroyTexture(r_, c.tex.tex);
      c.tex = {};
      SDL_Texture* t = makeTarget(tw, th);
      if (!t) return false;
      SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
      c.tex = {t, tw, th};
    }
    c.w = w;
    c.h = h;
    // The coverage matches the texture's size and not the area's, so the same rectangle addresses
    // both. The content is drawn one level deeper and leaves this layer free.
    SDL_Texture* coverage = layer(c.tex.w, c.tex.h, 2 * depth + 1);
    if (!coverage) return false;
    const SDL_Rect part{0, 0, w, h};
    pushTarget(c.tex.tex, c.tex.w, c.tex.h);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
    SDL_RenderClear(r_);
    drawContent(g, cm, alpha, depth + 1);
    pushTarget(coverage, c.tex.w, c.tex.h);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
    SDL_RenderClear(r_);
    SDL_SetTextureBlendMode(maskTex.tex, SDL_BLENDMODE_NONE);
    quad(maskTex.tex, cmask, maskBox, 0, 0, 1, 1, SDL_Color{255, 255, 255, 255});
    SDL_SetTextureBlendMode(maskTex.tex, SDL_BLENDMODE_BLEND);
    popTarget();
    SDL_SetTextureBlendMode(coverage, multiply_);
    SDL_RenderCopy(r_, coverage, &part, &part);
    popTarget();
    cache_.own(c, g);
  }
  // Width and height are part of the recipe, so the stored size equals the area's and the copy is
  // pixel for pixel.
  const SDL_Rect part{0, 0, c.w, c.h};
  SDL_SetTextureBlendMode(c.tex.tex, composite_);
  SDL_RenderCopy(r_, c.tex.tex, &part, &*area);
  return true;
}

// Numbers are appended; neither vector is cleared here. Without an ambient list everything goes
// into the main one. The member is reset at the end, so recipes built while drawing are not split.
void Painter::signature(const DisplayObject& root, std::vector<double>& out,
                        std::vector<double>* ambient) {
  ambient_ = ambient;
  recipe(root, out);
  ambient_ = nullptr;
}

void Painter::recipe(const DisplayObject& o, std::vector<double>& out) {
  if (o.ambient && ambient_) {
    // Its place in the tree stays in the main list, what it draws goes to the ambient one.
    out.push_back(-2);
    // Clearing the member during the call stops the same object from being diverted again without
    // end, and keeps its whole subtree together in the ambient list.
    std::vector<double>* into = ambient_;
    ambient_ = nullptr;
    recipe(o, *into);
    ambient_ = into;
    return;
  }
  auto push = [&out](auto... v) { (out.push_back(static_cast<double>(v)), ...); };
  push(static_cast<int>(o.kind()), o.isVisible, o.alpha > 0);
  // Hidden or transparent, nothing of it is drawn.
  if (!o.isVisible || !(o.alpha > 0)) return;
  push(o.x, o.y, o.rotation, o.xScale, o.yScale, o.alpha, o.anchorX, o.anchorY, o.fill.r, o.fill.g,
       o.fill.b, o.fill.a, o.brightness, o.strokeColor.r, o.strokeColor.g, o.strokeColor.b,
       o.strokeColor.a, o.strokeWidth, o.scatter, o.revision());
  if (o.mask) {
    const Mask& k = *o.mask;
    push(cache_.mask(k.path).id, k.x, k.y, k.xScale, k.yScale, k.rotation, k.width, k.height);
  } else {
    push(-1);
  }
  switch (o.kind()) {
    case Kind::Group: {
      const auto& g = static_cast<const Group&>(o);
      if (g.clip)
        push(g.clip->xMin, g.clip->yMin, g.clip->xMax, g.clip->yMax);
      else
        push(-1);
      // The count marks where a nested group ends, so moving a child from an inner group to its
      // parent changes the list even if the child's own numbers stay the same.
      push(g.numChildren());
      for (const auto& c : g.children()) recipe(*c, out);
      break;
    }
    case Kind::Image: {
      const auto& img = static_cast<const ImageObject&>(o);
      SheetFrame src = img.source();
      push(imageOf(img).id, o.width(), o.height(), src.x, src.y, src.width, src.height,
           img.naturalWidth(), img.naturalHeight());
      // The silhouette is asked for only when it will be drawn, so an unlit picture does not need
      // one.
      if (bright(o) > 0) push(cache_.silhouette(img.path()).id);
      break;
    }
    case Kind::RoundedRect:
      push(o.width(), o.height(), static_cast<const RoundedRectObject&>(o).radius);
      break;
    case Kind::Emitter: {
      const auto& e = static_cast<const EmitterObject&>(o);
      for (const std::string& path : e.texturePaths()) push(cache_.image(path).id);
      push(e.serial(), e.particles().size());
      for (const Particle& q : e.particles())
        push(q.x, q.y, q.scale, q.rotation, q.alpha, q.color.r, q.color.g, q.color.b, q.color.a,
             q.texture);
      break;
    }
    case Kind::Text:
    case Kind::Snapshot:  // their serial and revision cover what they show
      push(o.width(), o.height(), o.serial());
      break;
    default:  // rects and circles
      push(o.width(), o.height());
  }
}

// Matrix and alpha already include the object's own, and its mask and clip are the caller's
// concern. Calling this directly for an object leaves those out.
void Painter::drawContent(const DisplayObject& o, const Affine& m, double alpha, int depth) {
  switch (o.kind()) {
    case Kind::Group:
      drawGroupChildren(static_cast<const Group&>(o), m, alpha, depth);
      break;
    case Kind::Image:
      drawImage(static_cast<const ImageObject&>(o), m, alpha);
      break;
    case Kind::Text:
      drawText(static_cast<const TextObject&>(o), m, alpha);
      break;
    case Kind::Rect:
      drawRect(o, m, alpha, 0);
      break;
    case Kind::RoundedRect:
      drawRect(o, m, alpha, static_cast<const RoundedRectObject&>(o).radius);
      break;
    case Kind::Circle:
      // A circle is a rounded box whose radius is half its width.
      drawRect(o, m, alpha, o.width() / 2);
      break;
    case Kind::Snapshot:
      drawSnapshot(static_cast<const SnapshotObject&>(o), m, alpha, depth);
      break;
    case Kind::Emitter:
      drawEmitter(o, m, alpha);
      break;
  }
}

// Children are painted in list order, so later ones lie over earlier ones.
void Painter::drawGroupChildren(const Group& g, const Affine& m, double alpha, int depth) {
  for (const auto& c : g.children()) drawObject(*c, m, alpha, depth);
}

// Corners run round the box from its minimum corner, and the two triangles share the diagonal from
// 0 to 2. SDL blends by the texture's mode, or by the renderer's draw mode when the texture is
// null, so callers set the right one first.
void Painter::quad(SDL_Texture* tex, const Affine& m, const Bounds& b, double u0, double v0,
                   double u1, double v1, SDL_Color c) {
  const Point corners[4] = {{b.xMin, b.yMin}, {b.xMax, b.yMin}, {b.xMax, b.yMax}, {b.xMin, b.yMax}};
  const double us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    Point p = m.apply(corners[i]);
    v[i].position = {static_cast<float>(p.x), static_cast<float>(p.y)};
    v[i].color = c;
    v[i].tex_coord = {static_cast<float>(us[i]), static_cast<float>(vs[i])};
  }
  static const int kIdx[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(r_, tex, v, 4, kIdx, 6);
}

// Additive blending adds the grey times the texture's alpha and leaves the target's alpha alone.
// An amount of 0.2 adds 51 to each channel inside the shape and about half that on a half-covered
// edge.
void Painter::brighten(SDL_Texture* white, const Affine& m, const Bounds& b, double u0, double v0,
                       double u1, double v1, double amount, double alpha) {
  if (!white || amount <= 0) return;
  uint8_t k = byte(amount);
  SDL_SetTextureBlendMode(white, SDL_BLENDMODE_ADD);
  quad(white, m, b, u0, v0, u1, v1, SDL_Color{k, k, k, byte(alpha)});
  SDL_SetTextureBlendMode(white, SDL_BLENDMODE_BLEND);
}

void Painter::flat(const Affine& m, const Bounds& b, SDL_Color c, SDL_BlendMode mode) {
  SDL_SetRenderDrawBlendMode(r_, mode);
  quad(nullptr, m, b, 0, 0, 0, 0, c);
}

void Painter::drawImage(const ImageObject& o, const Affine& m, double alpha) {
  Tex t = imageOf(o);
  if (!t) return;
  SheetFrame src = o.source();
  // The source frame is measured in the picture's natural units, not in texels. A frame at 100, 50
  // wide, in a picture 200 wide maps to 0.5 to 0.75 whatever size the texture was loaded at.
  double nw = o.naturalWidth() > 0 ? o.naturalWidth() : t.w;
  double nh = o.naturalHeight() > 0 ? o.naturalHeight() : t.h;
  double u0 = src.x / nw, v0 = src.y / nh;
  double u1 = (src.x + src.width) / nw, v1 = (src.y + src.height) / nh;
  Bounds b = o.localBounds();
  SDL_Color c = tint(o.fill, alpha);
  // An opaque picture at full alpha replaces what is under it: the same pixels without reading
  // the target (a full-screen background is a third of a frame's fill).
  bool replace = t.opaque && c.a == 255;
  if (replace) SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_NONE);
  quad(t.tex, m, b, u0, v0, u1, v1, c);
  if (replace) SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
  if (bright(o) > 0)
    brighten(cache_.silhouette(o.path()).tex, m, b, u0, v0, u1, v1, bright(o), alpha * o.fill.a);
}

// Caches the picture multiplied by its mask in the object's own coordinates. False means an image
// or the composite could not be had, and the caller goes on to the layers; an empty box or zero
// scale counts as done.
bool Painter::drawMaskedImage(const ImageObject& o, const Affine& m, double alpha) {
  const Mask& k = *o.mask;
  Tex image = imageOf(o);
  Tex mask = cache_.mask(k.path);
  if (!image || !mask) return false;
  Bounds lb = o.localBounds();
  double s = pixelScale(m);
  if (lb.empty() || lb.width() <= 0 || lb.height() <= 0 || !(s > 0)) return true;
  double big = std::max(lb.width(), lb.height()) * s;
  // Holds the longer side to 4096 texels: 1000 units at scale 8 would need 8000, so the scale
  // drops to 4.096 and the quad stretches the result.
  if (big > 4096) s *= 4096 / big;
  SheetFrame src = o.source();
  // Position, rotation, tint and alpha are left out because they are applied when the composite is
  // drawn, so changing them does not remake it.
  CompositeKey key{image.id,   mask.id,     src.x,   src.y,   src.width, src.height,
                   lb.width(), lb.height(), s,       k.x,     k.y,       k.xScale,
                   k.yScale,   k.rotation,  k.width, k.height};
  Tex c = composite(o, key, image, mask, false);
  if (!c) return false;
  // The composite's texels stand for the picture's own box, edge to edge.
  Affine at = m;
  if (axisAligned(m) && m.a > 0 && m.d > 0) {
    // Unturned, each edge goes to its nearest whole pixel on its own: pieces of a picture that
    // share an edge share that pixel boundary, so they close up with no seam and no overlap,
    // wherever the zoom puts them.
    const Point p0 = m.apply({lb.xMin, lb.yMin}), p1 = m.apply({lb.xMax, lb.yMax});
    const double x0 = std::round(p0.x), y0 = std::round(p0.y);
    const double sx = (std::round(p1.x) - x0) / lb.width();
    const double sy = (std::round(p1.y) - y0) / lb.height();
    // The offset is chosen so that xMin lands exactly on x0 and yMin on y0. Two pieces that meet
    // at 100.4 both round that edge to 100.
    at = Affine{sx, 0, 0, sy, x0 - lb.xMin * sx, y0 - lb.yMin * sy};
  }
  quad(c.tex, at, lb, 0, 0, 1, 1, tint(o.fill, alpha));
  if (bright(o) > 0) {
    Tex white = cache_.silhouette(o.path());
    // The same key with the silhouette's id serves for the lit copy, which has its own slot in the
    // cache, so the two do not overwrite each other.
    key.image = white.id;
    if (Tex w = white ? composite(o, key, white, mask, true) : Tex{})
      brighten(w.tex, at, lb, 0, 0, 1, 1, bright(o), alpha * o.fill.a);
  }
  return true;
}

Tex Painter::composite(const ImageObject& o, const CompositeKey& key, Tex image, Tex mask,
                       bool silhouette) {
  CompositeTex& c = cache_.composite(o, silhouette);
  const bool animated = c.tex && c.previousFrame + 1 == cache_.frame &&
                        std::abs(c.drawnScale - key.scale) > 1e-9 && sameButScale(c.key, key);
  // Must follow the test above, which compares with the scale drawn last. With scales 1.0, 1.1,
  // 1.2, 1.2 the second and third frames stretch the old composite and the fourth remakes it at
  // 1.2.
  c.drawnScale = key.scale;
  if (c.tex && c.key == key) return c.tex;
  // Scaled from one frame to the next (a lifted piece, a pinch): the composite made before is
  // drawn scaled until the scale holds still for a frame, and made again at it then.
  if (animated) return c.tex;
  const double s = key.scale;
  const int w = compositeTexels(key.width, s), h = compositeTexels(key.height, s);
  // A changed key with the same texel size repaints the texture it has. If no new one can be made,
  // the empty result sends the masked picture to the layers.
  if (!c.tex || c.tex.w != w || c.tex.h != h) {
    if (c.tex.tex) destroyTexture(r_, c.tex.tex);
    c.tex = {};
    SDL_Texture* t = makeTarget(w, h);
    if (!t) return {};
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    c.tex = {t, w, h};
  }
  ++compositesMade_;
  pushTarget(c.tex.tex, w, h);
  SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
  SDL_RenderClear(r_);
  Bounds lb = o.localBounds();
  // The picture's box fills cw × ch whole texels, so that the drawing can lay them on whole
  // pixels without a partly covered row or column at its edges.
  const int cw = compositeTexels(key.width, s), ch = compositeTexels(key.height, s);
  // Stretches the box to whole texels: a width of 10.3 at scale 2 is 20.6, which becomes 21 texels
  // at about 2.04 a unit.
  const double sx = cw / key.width, sy = ch / key.height;
  const Affine toTex{sx, 0, 0, sy, -lb.xMin * sx, -lb.yMin * sy};
  // The mask's coverage first, only on the picture's texels...
  const Mask& k = *o.mask;
  double mw = k.width > 0 ? k.width : mask.w, mh = k.height > 0 ? k.height : mask.h;
  setClip(SDL_Rect{0, 0, cw, ch});
  SDL_SetTextureBlendMode(mask.tex, SDL_BLENDMODE_NONE);
  quad(mask.tex, toTex * Affine::trs(k.x, k.y, k.rotation, k.xScale, k.yScale),
       box(-mw / 2, -mh / 2, mw / 2, mh / 2), 0, 0, 1, 1, SDL_Color{255, 255, 255, 255});
  SDL_SetTextureBlendMode(mask.tex, SDL_BLENDMODE_BLEND);
  // ...then the picture: its own colour, its alpha times the coverage.
  const SheetFrame src{key.srcX, key.srcY, key.srcW, key.srcH};
  double nw = o.naturalWidth() > 0 ? o.naturalWidth() : image.w;
  double nh = o.naturalHeight() > 0 ? o.naturalHeight() : image.h;
  // The result keeps plain colour with alpha beside it, not premultiplied, which is why this
  // texture is drawn with SDL's ordinary blending and the usual tint.
  SDL_SetTextureBlendMode(image.tex, underMask_);
  quad(image.tex, toTex, lb, src.x / nw, src.y / nh, (src.x + src.width) / nw,
       (src.y + src.height) / nh, SDL_Color{255, 255, 255, 255});
  SDL_SetTextureBlendMode(image.tex, SDL_BLENDMODE_BLEND);
  popTarget();
  // The key is recorded once the picture is complete, so a texture that could not be made does not
  // pass for a finished composite.
  c.key = key;
  cache_.own(c, o);
  return c.tex;
}

void Painter::drawText(const TextObject& o, const Affine& m, double alpha) {
  if (!o.engine()) return;
  double s = pixelScale(m);
  if (!(s > 0)) return;
  // Keep the image within what any renderer can hold.
  const double cap = 4096 / std::max(1e-9, std::max(o.width(), o.height()));
  s = std::min(s, cap);
  ObjectTex& slot = cache_.slot(o);
  if (!TextureCache::current(slot, o, s)) {
    // A text whose scale changes from frame to frame (a dialog popping in) is drawn from the
    // picture it has, scaled; it is rasterised again only when it outgrows that picture (then
    // with room to grow, and at least at the screen's own scale) and once when it holds still.
    const bool animated = slot.tex && slot.revision == o.revision() &&
                          slot.previousFrame + 1 == cache_.frame &&
                          std::abs(slot.drawnScale - s) > 1e-6;
    if (!animated || s > slot.scale * (1 + 1e-6)) {
      // With a screen scale of 2, a text growing from 0.5 to 0.6 is rasterised at 2, the larger of
      // 0.66 and 2, and later frames up to that scale reuse it.
      const double at = animated ? std::min(cap, std::max(s * 1.1, rootScale_)) : s;
      text::Bitmap bmp = o.engine()->rasterize(o.layout(), at);
      ++textRasters_;
      cache_.store(slot, o, at, cache_.upload(bmp.rgba.data(), bmp.width, bmp.height));
    }
  }
  slot.drawnScale = s;
  if (!slot.tex) return;
  const double rs = slot.scale;
  Bounds lb = o.localBounds();
  // The box is worked out from the bitmap's whole pixels, not from the text's own size, so the
  // texels keep their proportions: 101 pixels at scale 2 cover 50.5 units.
  Bounds b = box(lb.xMin, lb.yMin, lb.xMin + slot.tex.w / rs, lb.yMin + slot.tex.h / rs);
  Affine at = onWholePixels(m, b, rs);
  quad(slot.tex.tex, at, b, 0, 0, 1, 1, tint(o.fill, alpha));
  if (bright(o) > 0) brighten(slot.tex.tex, at, b, 0, 0, 1, 1, bright(o), alpha * o.fill.a);
}

void Painter::roundedBox(const Affine& m, const Bounds& b, double radius, SDL_Color c,
                         SDL_BlendMode mode) {
  // The radius cannot exceed half the shorter side, or opposite corners would overlap: 30 on a box
  // of 100 by 40 becomes 20.
  double r = std::clamp(radius, 0.0, std::min(b.width(), b.height()) / 2);
  Tex disc = cache_.disc(r * pixelScale(m));
  if (!disc) return;
  // Nine patches of the disc: its quarters in the corners, its middle row and column stretched.
  const double xs[4] = {b.xMin, b.xMin + r, b.xMax - r, b.xMax};
  const double ys[4] = {b.yMin, b.yMin + r, b.yMax - r, b.yMax};
  // Both inner lines sample the disc's middle, so the stretched patches repeat its centre row and
  // column. For a circle the inner lines coincide and those patches have no area.
  const float uv[4] = {0, 0.5f, 0.5f, 1};
  SDL_Vertex v[16];
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) {
      Point p = m.apply({xs[i], ys[j]});
      v[j * 4 + i] = {{static_cast<float>(p.x), static_cast<float>(p.y)}, c, {uv[i], uv[j]}};
    }
  int idx[54];
  int n = 0;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      int k = j * 4 + i;
      // Vertices lie four to a row, so the cell at k has corners k, k + 1, k + 5 and k + 4. Nine
      // cells of two triangles fill the 54 indices.
      for (int q : {k, k + 1, k + 5, k, k + 5, k + 4}) idx[n++] = q;
    }
  SDL_SetTextureBlendMode(disc.tex, mode);
  SDL_RenderGeometry(r_, disc.tex, v, 16, idx, n);
  SDL_SetTextureBlendMode(disc.tex, SDL_BLENDMODE_BLEND);
}

void Painter::ring(const Affine& m, const Bounds& b, double radius, double width, SDL_Color c) {
  double r = std::clamp(radius, 0.0, std::min(b.width(), b.height()) / 2);
  // The stroke is centred on the edge. Radius 3 with width 10 gives an outer radius of 8, and the
  // inner one stops at 0 instead of turning negative.
  double ro = r + width / 2, ri = std::max(0.0, r - width / 2);
  // About one segment for every two pixels of outer radius in each quarter: 40 pixels give 20,
  // held between 4 and 48.
  int n = std::clamp(static_cast<int>(std::ceil(ro * pixelScale(m) / 2)), 4, 48);
  const Point centres[4] = {{b.xMin + r, b.yMin + r},
                            {b.xMax - r, b.yMin + r},
                            {b.xMax - r, b.yMax - r},
                            {b.xMin + r, b.yMax - r}};
  verts_.clear();
  idx_.clear();
  for (int k = 0; k < 4; ++k) {
    // Each quarter begins at the angle where the one before ended, starting on the left of the
    // first corner. The points therefore run round the outline in order, and the gaps between arcs
    // become the straight sides.
    double start = M_PI + k * M_PI / 2;
    for (int i = 0; i <= n; ++i) {
      double t = start + (M_PI / 2) * i / n;
      double cs = std::cos(t), sn = std::sin(t);
      for (double rad : {ro, ri}) {
        Point p = m.apply({centres[k].x + rad * cs, centres[k].y + rad * sn});
        verts_.push_back({{static_cast<float>(p.x), static_cast<float>(p.y)}, c, {0, 0}});
      }
    }
  }
  int count = static_cast<int>(verts_.size()) / 2;
  for (int i = 0; i < count; ++i) {
    // Outer points have even indices and the inner partner follows. The remainder joins the last
    // pair to the first and closes the ring.
    int a = 2 * i, bnext = 2 * ((i + 1) % count);
    for (int q : {a, a + 1, bnext, a + 1, bnext + 1, bnext}) idx_.push_back(q);
  }
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(r_, nullptr, verts_.data(), static_cast<int>(verts_.size()), idx_.data(),
                     static_cast<int>(idx_.size()));
}

void Painter::drawRect(const DisplayObject& o, const Affine& m, double alpha, double radius) {
  Bounds b = o.localBounds();
  if (b.empty()) return;
  auto fillWith = [&](SDL_Color c, SDL_BlendMode mode) {
    if (radius > 0)
      roundedBox(m, b, radius, c, mode);
    else
      flat(m, b, c, mode);
  };
  if (o.fill.a * alpha > 0) fillWith(tint(o.fill, alpha), SDL_BLENDMODE_BLEND);
  if (bright(o) > 0) {
    uint8_t k = byte(bright(o));
    // The additive pass goes through the same shape as the fill, so the light keeps the rounded
    // edge.
    fillWith(SDL_Color{k, k, k, byte(alpha * o.fill.a)}, SDL_BLENDMODE_ADD);
  }
  if (o.strokeWidth > 0 && o.strokeColor.a * alpha > 0) {
    SDL_Color c = tint(o.strokeColor, alpha);
    if (radius > 0) {
      ring(m, b, radius, o.strokeWidth, c);
    } else {
      // Four bands centred on the edges, the corners covered once.
      double h = o.strokeWidth / 2;
      // On a box of 100 by 100 with a stroke of 4, this band spans -2 to 102 and the side bands
      // run from 2 to 98. With no overlap, a translucent stroke is not darker at its corners.
      flat(m, box(b.xMin - h, b.yMin - h, b.xMax + h, b.yMin + h), c, SDL_BLENDMODE_BLEND);
      flat(m, box(b.xMin - h, b.yMax - h, b.xMax + h, b.yMax + h), c, SDL_BLENDMODE_BLEND);
      flat(m, box(b.xMin - h, b.yMin + h, b.xMin + h, b.yMax - h), c, SDL_BLENDMODE_BLEND);
      flat(m, box(b.xMax - h, b.yMin + h, b.xMax + h, b.yMax - h), c, SDL_BLENDMODE_BLEND);
    }
  }
}

void Painter::drawSnapshot(const SnapshotObject& o, const Affine& m, double alpha, int depth) {
  double s = pixelScale(m);
  int w = static_cast<int>(std::ceil(o.width() * s)),
      h = static_cast<int>(std::ceil(o.height() * s));
  // A size of zero or beyond 8192 on either side draws nothing, not even the picture made before.
  if (w <= 0 || h <= 0 || w > 8192 || h > 8192) return;
  ObjectTex& slot = cache_.slot(o);
  // A snapshot's brightness goes into its picture: the group is drawn with it.
  const double lit = bright(o);
  if (!TextureCache::current(slot, o, s) || slot.brightness != lit) {
    Tex t = slot.tex;
    if (!t || t.w != w || t.h != h) {
      SDL_Texture* tex = makeTarget(w, h);
      if (!tex) return;
      SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
      t = {tex, w, h};
    }
    pushTarget(t.tex, w, h);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
    SDL_RenderClear(r_);
    // The group's origin is the picture's centre.
    const double outer = brightness_;
    brightness_ = lit;
    // The group is drawn at alpha 1 because the snapshot's own alpha goes into the final quad, so
    // fading it does not redraw the group.
    drawObject(o.group(), Affine{s, 0, 0, s, w / 2.0, h / 2.0}, 1.0, depth + 1);
    brightness_ = outer;
    popTarget();
    cache_.store(slot, o, s, t);
    slot.brightness = lit;
  }
  // White at alpha 0.5 gives a tint of 128 in all four channels when premultiplied; without masks_
  // the colour stays at 255 and only the alpha is 128.
  double k = alpha * o.fill.a;
  // The picture is premultiplied, so is its tint where the renderer composites premultiplied.
  double c = masks_ ? k : 1;
  SDL_SetTextureBlendMode(slot.tex.tex, composite_);
  quad(slot.tex.tex, m, o.localBounds(), 0, 0, 1, 1,
       SDL_Color{byte(o.fill.r * c), byte(o.fill.g * c), byte(o.fill.b * c), byte(k)});
}

void Painter::drawEmitter(const DisplayObject& obj, const Affine& m, double alpha) {
  const auto& e = static_cast<const EmitterObject&>(obj);
  auto parts = e.particles();
  if (parts.empty()) return;
  SDL_BlendMode mode =
      e.params().blend == ParticleBlend::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
  const auto& paths = e.texturePaths();
  // One batch per texture: an emitter is drawn in a handful of calls however many particles live.
  for (size_t ti = 0; ti < paths.size(); ++ti) {
    Tex t = cache_.image(paths[ti]);
    if (!t) continue;
    // The vectors are shared with ring() and keep their capacity from one batch to the next.
    // Clearing them per texture keeps one batch's particles out of the next.
    verts_.clear();
    idx_.clear();
    for (const Particle& p : parts) {
      // A particle whose texture index matches no path is drawn in no batch. Batching also means
      // that particles overlap in texture order first, then in list order.
      if (p.texture != static_cast<int>(ti)) continue;
      Affine pm = m * Affine::trs(p.x, p.y, p.rotation, p.scale, p.scale);
      SDL_Color c = tint(p.color, alpha * p.alpha);
      const Point corners[4] = {{-t.w / 2.0, -t.h / 2.0},
                                {t.w / 2.0, -t.h / 2.0},
                                {t.w / 2.0, t.h / 2.0},
                                {-t.w / 2.0, t.h / 2.0}};
      const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      // Indices are relative to the whole batch, so each particle's six are offset by the vertices
      // already there: the third particle starts at 8.
      int base = static_cast<int>(verts_.size());
      for (int i = 0; i < 4; ++i) {
        Point q = pm.apply(corners[i]);
        verts_.push_back(
            {{static_cast<float>(q.x), static_cast<float>(q.y)}, c, {uv[i][0], uv[i][1]}});
      }
      for (int q : {0, 1, 2, 0, 2, 3}) idx_.push_back(base + q);
    }
    if (verts_.empty()) continue;
    SDL_SetTextureBlendMode(t.tex, mode);
    SDL_RenderGeometry(r_, t.tex, verts_.data(), static_cast<int>(verts_.size()), idx_.data(),
                       static_cast<int>(idx_.size()));
    SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
  }
}

}  // namespace velkoro::engine::sdl
