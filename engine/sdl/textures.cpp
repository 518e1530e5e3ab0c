/*
 * Turns picture files into SDL textures and holds them, with the discs and the textures made for
 * display objects, until they are swept or cleared. A request for a picture first picks a file
 * size, then looks in files_; only a new or changed file is decoded, band by band where possible,
 * and given a fresh id. Object textures and composites are keyed by the object's address, so each
 * lookup first checks that the owner is still alive. The caller advances frame and ticks: object
 * textures age by the first, files by the second. Returned handles are borrowed, as a later
 * reload, sweep() or clear() may destroy the texture behind them.
 */
#include "engine/sdl/textures.h"

#include "engine/platform/log.h"
#include "engine/sdl/png_rows.h"
#include "engine/sdl/texture_release.h"

#include <SDL_image.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/filters.h"

namespace velkoro::engine::sdl {

// The renderer must still exist here, since destroying a texture may switch its render target.
TextureCache::~TextureCache() {
  clear();
}

// nextId_ is not reset, so a picture loaded again gets an id that no earlier composite key or
// recipe holds.
void TextureCache::clear() {
  for (auto& [k, f] : files_)
    if (f.tex.tex) destroyTexture(r_, f.tex.tex);
  for (auto& [k, t] : discs_) destroyTexture(r_, t.tex);
  for (auto& [k, s] : objects_)
    if (s.tex.tex) destroyTexture(r_, s.tex.tex);
  for (auto& [k, c] : composites_)
    if (c.tex.tex) destroyTexture(r_, c.tex.tex);
  for (auto& [k, g] : groups_)
    if (g.tex.tex) destroyTexture(r_, g.tex.tex);
  files_.clear();
  discs_.clear();
  objects_.clear();
  composites_.clear();
  groups_.clear();
}

// Rows must be tightly packed, w * 4 bytes each. The result counts as not opaque unless the caller
// sets that itself. Ids start at 1, which leaves 0 for no texture.
Tex TextureCache::upload(const uint8_t* rgba, int w, int h) {
  if (w <= 0 || h <= 0) return {};
  SDL_Texture* t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!t) {
    platform::log::error("velkoro: cannot create a %dx%d texture: %s", w, h, SDL_GetError());
    return {};
  }
  SDL_UpdateTexture(t, nullptr, rgba, w * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  Tex out{t, w, h};
  out.id = ++nextId_;
  return out;
}

Tex TextureCache::load(const std::string& path, Variant v, int scatter) {
  // The three variants take 0 to 2, so steps of 4 keep each scatter strength apart: Plain at 250
  // thousandths gives 1000, and plain Mask gives 2.
  auto key = std::make_pair(static_cast<int>(v) + 4 * scatter, path);
  auto it = files_.find(key);
  if (it != files_.end()) {
    FileTex& f = it->second;
    f.used = ticks;
    // Between looks the disk is not touched, even for a file that failed, so drawing a picture
    // every frame stays cheap.
    if (ticks - f.checked < kRecheckFrames) return f.tex;
    f.checked = ticks;
    platform::FileStamp now = platform::fileStamp(path);
    // An unchanged stamp also ends the matter for a file that could not be decoded: it is tried
    // again only once it changes on disk.
    if (now == f.stamp) return f.tex;
    if (f.tex.tex) destroyTexture(r_, f.tex.tex);
    f.stamp = now;
    f.tex = now.exists() ? decode(path, v, !f.reported, scatter) : Tex{};
    // Once set this stays set, so a file that keeps changing and failing is reported once while
    // its entry lives.
    f.reported |= !f.tex && v == Variant::Plain;
    return f.tex;
  }
  FileTex f;
  f.checked = f.used = ticks;
  f.stamp = platform::fileStamp(path);
  // The first attempt is made even when the stamp says the file is missing, so that the decoder's
  // failure gets its console line. The empty result is stored too, which prevents a new attempt on
  // each draw.
  f.tex = decode(path, v, true, scatter);
  f.reported = !f.tex && v == Variant::Plain;
  files_[key] = f;
  return f.tex;
}

namespace {
// Rows converted and uploaded at a time: a picture's pixels are held once, as the decoder gave
// them, and go to the texture through this small band instead of a second whole copy.
constexpr int kBandRows = 64;

// The variant's pixels from straight RGBA, in place; whether every texel stays fully opaque.
bool applyVariant(uint8_t* px, size_t n, bool silhouette, bool mask) {
  bool opaque = true;
  for (size_t i = 0; i < n; i += 4) {
    uint8_t& r = px[i];
    uint8_t& g = px[i + 1];
    uint8_t& b = px[i + 2];
    uint8_t& a = px[i + 3];
    if (silhouette) {
      r = g = b = 255;
    } else if (mask) {
      // The weights add up to 256, so white keeps 255. This has to be read before the colours are
      // overwritten below. Grey 128 with alpha 128 gives lum 128 and an alpha of (16384 + 127) /
      // 255 = 64.
      int lum = (r * 54 + g * 183 + b * 19) >> 8;  // Rec. 709 weights in 1/256
      a = static_cast<uint8_t>((lum * a + 127) / 255);
      r = g = b = 255;
    }
    // Tested after the variant has changed the alpha, so a dark mask texel counts as not opaque.
    opaque &= a == 255;
  }
  return opaque;
}
}  // namespace

// The texture has no defined contents yet; the callers fill every band before handing it out.
SDL_Texture* TextureCache::staticTexture(int w, int h) {
  SDL_Texture* t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!t) platform::log::error("velkoro: cannot create a %dx%d texture: %s", w, h, SDL_GetError());
  return t;
}

Tex TextureCache::finishUpload(SDL_Texture* t, int w, int h, bool opaque) {
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  Tex out{t, w, h};
  out.id = ++nextId_;
  out.opaque = opaque;
  return out;
}

// Rows come from the decoder in order, top to bottom. A picture 150 rows high is read as bands of
// 64, 64 and 22.
Tex TextureCache::decodePngBands(PngRows& png, Variant v) {
  const int w = png.width(), h = png.height();
  SDL_Texture* t = staticTexture(w, h);
  if (!t) return {};
  std::vector<uint8_t> band(static_cast<size_t>(w) * 4 * std::min(h, kBandRows));
  bool opaque = true;
  for (int y = 0; y < h; y += kBandRows) {
    const int rows = std::min(kBandRows, h - y);
    if (!png.read(band.data(), rows)) {
      // A half-filled texture is never returned; the empty result makes decode() try SDL_image
      // instead.
      destroyTexture(r_, t);
      return {};
    }
    // Kept as a statement of its own: inside the && below it would be skipped after the first
    // translucent band, leaving later bands unconverted.
    const bool bandOpaque = applyVariant(band.data(), static_cast<size_t>(w) * rows * 4,
                                         v == Variant::Silhouette, v == Variant::Mask);
    opaque = opaque && bandOpaque;
    const SDL_Rect rect{0, y, w, rows};
    SDL_UpdateTexture(t, &rect, band.data(), w * 4);
  }
  return finishUpload(t, w, h, v == Variant::Plain && opaque);
}

Tex TextureCache::decodeScattered(const std::string& path, bool report, int scatter) {
  // The filter moves pixels about the whole picture, so this one is held whole once.
  SDL_Surface* raw = IMG_Load(path.c_str());
  if (!raw) {
    if (report) platform::log::warning("velkoro: cannot load %s: %s", path.c_str(), IMG_GetError());
    return {};
  }
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!s) return {};
  SDL_LockSurface(s);
  std::vector<uint8_t> px(static_cast<size_t>(s->w) * s->h * 4);
  // Copied row by row because a surface's pitch may include padding, while the filter and upload()
  // take packed rows.
  for (int y = 0; y < s->h; ++y) {
    const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    std::copy(row, row + static_cast<size_t>(s->w) * 4,
              px.data() + static_cast<size_t>(y) * s->w * 4);
  }
  SDL_UnlockSurface(s);
  filters::scatter(px, s->w, s->h, scatter / 1000.0);
  Tex out = upload(px.data(), s->w, s->h);
  out.opaque = true;
  // Looked at after the filter has run, and stopped at the first texel without full alpha.
  for (size_t i = 3; out.opaque && i < px.size(); i += 4) out.opaque = px[i] == 255;
  SDL_FreeSurface(s);
  return out;
}

Tex TextureCache::decode(const std::string& path, Variant v, bool report, int scatter) {
  if (scatter > 0) return decodeScattered(path, report, scatter);
  Tex out;
  {
    PngRows png;
    // A file this reader cannot open, or fails on partway, falls through to SDL_image below, which
    // also supplies the text of the warning.
    if (png.open(path)) {
      out = decodePngBands(png, v);
      if (out) return out;
    }
  }
  SDL_Surface* s = IMG_Load(path.c_str());
  if (!s) {
    if (report && v == Variant::Plain)
      platform::log::warning("velkoro: cannot load %s: %s", path.c_str(), IMG_GetError());
    return out;
  }
  // Palettes, grey levels and colour keys go through SDL's whole conversion (small pictures);
  // true-colour pictures, the large ones, are converted a band of rows at a time.
  const Uint32 format = s->format->format;
  // SDL_ConvertPixels is given only a format code and knows nothing of a surface's palette or
  // colour key, so these have to be resolved while the surface is still at hand.
  if (SDL_ISPIXELFORMAT_INDEXED(format) || s->format->BytesPerPixel < 3 || SDL_HasColorKey(s)) {
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!c) return out;
    s = c;
  }
  const int w = s->w, h = s->h;
  SDL_Texture* t = w > 0 && h > 0 ? staticTexture(w, h) : nullptr;
  if (!t) {
    SDL_FreeSurface(s);
    return out;
  }
  SDL_LockSurface(s);
  // Pixels already in the texture's layout and needing no variant are uploaded from the surface
  // itself, without a band buffer.
  const bool direct = s->format->format == SDL_PIXELFORMAT_RGBA32 && v == Variant::Plain;
  bool opaque = true;
  std::vector<uint8_t> band;
  if (!direct) band.resize(static_cast<size_t>(w) * 4 * std::min(h, kBandRows));
  for (int y = 0; y < h; y += kBandRows) {
    const int rows = std::min(kBandRows, h - y);
    uint8_t* src = static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
    const SDL_Rect rect{0, y, w, rows};
    if (direct) {
      // Straight from the decoder's pixels; only the alpha is looked at.
      for (int row = 0; row < rows && opaque; ++row)
        for (int x = 3; x < w * 4 && opaque; x += 4) opaque = src[row * s->pitch + x] == 255;
      SDL_UpdateTexture(t, &rect, src, s->pitch);
      continue;
    }
    SDL_ConvertPixels(w, rows, s->format->format, src, s->pitch, SDL_PIXELFORMAT_RGBA32,
                      band.data(), w * 4);
    // The &= evaluates its right side for every band, which matters because the call also rewrites
    // the pixels.
    opaque &= applyVariant(band.data(), static_cast<size_t>(w) * rows * 4, v == Variant::Silhouette,
                           v == Variant::Mask);
    SDL_UpdateTexture(t, &rect, band.data(), w * 4);
  }
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  return finishUpload(t, w, h, v == Variant::Plain && opaque);
}

// The reference is either to the argument itself or into sized_, so it must not be kept past the
// argument's life or a change of size class.
const std::string& TextureCache::sized(const std::string& path) {
  // The smaller sizes, in percent of a side, smallest first.
  static constexpr int kSizes[] = {50, 75};
  int wanted = 100;
  for (int p : kSizes)
    if (contentScale_ * 100 / p <= kMaxMagnification) {
      // A scale up to 1.25 takes the 50 percent size and up to 1.875 the 75 percent one. At 1.5,
      // half size would be magnified 3 times, three quarters only 2 times.
      wanted = p;
      break;
    }
  if (wanted != sizedFor_) {
    // The choices remembered were made for another size class and would name the wrong files.
    sized_.clear();
    sizedFor_ = wanted;
  }
  if (wanted == 100) return path;
  if (auto it = sized_.find(path); it != sized_.end()) return it->second;
  std::string chosen = path;
  const size_t dot = path.rfind('.');
  if (dot != std::string::npos && path.compare(dot, std::string::npos, ".png") == 0) {
    // The wanted size, or failing that the next larger one there is.
    for (int p : kSizes) {
      if (p < wanted) continue;
      std::string candidate = path.substr(0, dot) + "@" + std::to_string(p) + ".png";
      struct stat st;
      if (::stat(candidate.c_str(), &st) == 0) {
        chosen = std::move(candidate);
        break;
      }
    }
  }
  // A picture without smaller files is remembered as its own path, so the disk is asked once per
  // picture and size class.
  return sized_.emplace(path, std::move(chosen)).first->second;
}

Tex TextureCache::image(const std::string& path) {
  return load(sized(path), Variant::Plain);
}
Tex TextureCache::scattered(const std::string& path, double intensity) {
  const int k = static_cast<int>(std::lround(intensity * 1000));
  // Strengths that round to zero thousandths share the plain image. A scattered picture is always
  // made from the whole-size file.
  return k > 0 ? load(path, Variant::Plain, k) : image(path);
}
Tex TextureCache::silhouette(const std::string& path) {
  return load(sized(path), Variant::Silhouette);
}
Tex TextureCache::mask(const std::string& path) {
  return load(sized(path), Variant::Mask);
}

Tex TextureCache::disc(double pixelRadius) {
  // Sizes a factor of two apart keep the sampling within 2:1 of the drawn size, where linear
  // filtering still gives a smooth edge.
  int size = 16;
  while (size < 1024 && size / 2 < pixelRadius) size *= 2;
  // A radius of 20 goes from 16 through 32 to 64, whose half, 32, covers it; beyond 512 the size
  // stays at 1024.
  auto it = discs_.find(size);
  if (it != discs_.end()) return it->second;
  std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4, 255);
  double c = size / 2.0, radius = size / 2.0 - 0.5;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      double d = std::hypot(x + 0.5 - c, y + 0.5 - c);
      // Coverage falls from 1 to 0 across one texel around the radius, measured from texel
      // centres. At size 16 the radius is 7.5, so a distance of 7.5 gives 0.5, an alpha of 128.
      double cover = std::clamp(radius - d + 0.5, 0.0, 1.0);
      px[(static_cast<size_t>(y) * size + x) * 4 + 3] =
          static_cast<uint8_t>(std::lround(cover * 255));
    }
  Tex t = upload(px.data(), size, size);
  discs_[size] = t;
  return t;
}

ObjectTex& TextureCache::slot(const DisplayObject& o) {
  ObjectTex& s = objects_[&o];
  // An address reused by a new object after the old one died must not show the old texture.
  if (s.owned && s.owner.expired() && s.tex.tex) {
    destroyTexture(r_, s.tex.tex);
    s = ObjectTex{};
  }
  // Only the first request in a frame moves the history on. Drawn in frames 7 and 9 and asked for
  // twice in 9, the slot still has 7 as its previous frame.
  if (s.lastFrame != frame) s.previousFrame = s.lastFrame;
  s.lastFrame = frame;
  return s;
}

// The owner is not checked here, so the slot must come from slot(), which discards a dead object's
// texture. The small tolerance absorbs rounding in the scale.
bool TextureCache::current(const ObjectTex& s, const DisplayObject& o, double scale) {
  return s.tex.tex && s.revision == o.revision() && std::abs(s.scale - scale) < 1e-6;
}

void TextureCache::store(ObjectTex& s, const DisplayObject& o, double scale, Tex t) {
  // A texture that was redrawn in place may be stored again; it must not be destroyed then.
  if (s.tex.tex && s.tex.tex != t.tex) destroyTexture(r_, s.tex.tex);
  s.owner = o.weak_from_this();
  // The object is alive here, so an expired pointer means that no shared_ptr holds it. Such a slot
  // cannot notice its object's death and goes by age alone.
  s.owned = !s.owner.expired();
  s.revision = o.revision();
  s.scale = scale;
  s.tex = t;
  s.lastFrame = frame;
}

CompositeTex& TextureCache::composite(const DisplayObject& o, bool silhouette) {
  CompositeTex& c = composites_[{&o, silhouette}];
  // As for slot(): a new object at a dead one's address starts afresh.
  if (c.owned && c.owner.expired()) {
    if (c.tex.tex) destroyTexture(r_, c.tex.tex);
    c = CompositeTex{};
  }
  if (c.lastFrame != frame) c.previousFrame = c.lastFrame;
  c.lastFrame = frame;
  return c;
}

// Call this once the composite has been made: until then its owner is unset and a reused address
// would not be noticed.
void TextureCache::own(CompositeTex& c, const DisplayObject& o) {
  c.owner = o.weak_from_this();
  c.owned = !c.owner.expired();
  c.lastFrame = frame;
}

GroupComposite& TextureCache::groupComposite(const DisplayObject& o) {
  GroupComposite& c = groups_[&o];
  if (c.owned && c.owner.expired()) {
    if (c.tex.tex) destroyTexture(r_, c.tex.tex);
    c = GroupComposite{};
  }
  c.lastFrame = frame;
  return c;
}

void TextureCache::own(GroupComposite& c, const DisplayObject& o) {
  c.owner = o.weak_from_this();
  c.owned = !c.owner.expired();
  c.lastFrame = frame;
}

// Here now counts in frames, like lastFrame. Something last drawn in frame 100 goes at frame 221,
// or sooner if its owner died.
void TextureCache::sweep(uint64_t now) {
  for (auto it = groups_.begin(); it != groups_.end();) {
    GroupComposite& c = it->second;
    if ((c.owned && c.owner.expired()) || now - c.lastFrame > 120) {
      if (c.tex.tex) destroyTexture(r_, c.tex.tex);
      it = groups_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = composites_.begin(); it != composites_.end();) {
    CompositeTex& c = it->second;
    if ((c.owned && c.owner.expired()) || now - c.lastFrame > 120) {
      if (c.tex.tex) destroyTexture(r_, c.tex.tex);
      it = composites_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = objects_.begin(); it != objects_.end();) {
    ObjectTex& s = it->second;
    bool dead = s.owned && s.owner.expired();
    if (dead || now - s.lastFrame > 120) {
      if (s.tex.tex) destroyTexture(r_, s.tex.tex);
      it = objects_.erase(it);
    } else {
      ++it;
    }
  }
  // Last, so that what was freed above no longer weighs on the budget and fewer files have to go.
  sweepFiles(ticks);
}

size_t TextureCache::fileBytes() const {
  size_t total = 0;
  for (const auto& [k, f] : files_)
    if (f.tex) total += bytesOf(f.tex);
  return total;
}

size_t TextureCache::fileTextures() const {
  return static_cast<size_t>(std::count_if(files_.begin(), files_.end(),
                                           [](const auto& e) { return bool(e.second.tex); }));
}

size_t TextureCache::objectBytes() const {
  size_t total = 0;
  for (const auto& [k, s] : objects_) total += bytesOf(s.tex);
  for (const auto& [k, c] : composites_) total += bytesOf(c.tex);
  for (const auto& [k, g] : groups_) total += bytesOf(g.tex);
  return total;
}

void TextureCache::sweepFiles(uint64_t now) {
  // Object textures and layers use up the same budget but are not dropped here; when they grow,
  // files make room.
  size_t total = fileBytes() + objectBytes() + layerBytes_;
  if (total <= fileBudget_) return;
  // Drawn longest ago first; a file drawn within the last second is in use and stays.
  std::vector<decltype(files_)::iterator> old;
  // Entries without a texture are passed over: they free nothing, and they remember that a file
  // failed and was reported.
  for (auto it = files_.begin(); it != files_.end(); ++it)
    if (it->second.tex && now - it->second.used > kRecheckFrames) old.push_back(it);
  std::sort(old.begin(), old.end(),
            [](const auto& a, const auto& b) { return a->second.used < b->second.used; });
  for (auto it : old) {
    if (total <= fileBudget_) break;
    total -= bytesOf(it->second.tex);
    destroyTexture(r_, it->second.tex.tex);
    // Erasing from a std::map leaves the other iterators in the list valid.
    files_.erase(it);
  }
}

}  // namespace velkoro::engine::sdl
