#include "engine/sdl/sdl_backend.h"

#include <SDL_image.h>
#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#include <link.h>
#endif
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/sdl/texture_release.h"

namespace velkoro::engine::sdl {

namespace {
const char* const kPreferred[] = {"opengles2", "opengl", "software"};

// Graphics drivers stay loaded once they are: Mesa keeps its allocations in the driver's own
// globals, so unloading it at SDL_Quit shows them as leaks, and a process that makes a second
// renderer (a test, a renderer retry) would load and parse the driver again.
void keepDriversLoaded() {
#ifndef __EMSCRIPTEN__  // a browser's WebGL is no library of the process
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        const char* path = info->dlpi_name;
        if (!path || !*path) return 0;
        const char* base = std::strrchr(path, '/');
        base = base ? base + 1 : path;
        bool gl = std::strstr(path, "/dri/") || std::strncmp(base, "libEGL", 6) == 0 ||
                  std::strncmp(base, "libGL", 5) == 0 || std::strncmp(base, "libglapi", 8) == 0;
        if (gl) dlopen(path, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
#endif
}

// Pictures, composites and render targets live in the process's own memory on a software
// rasteriser, megabytes each. glibc serves blocks above its mapping threshold with mmap and gives
// them back on free, but raises that threshold to the size of each such block freed: after the
// first few pictures every later one comes from the heap, and the holes they leave between small
// blocks stay resident (about a quarter of the memory after twenty levels). A fixed threshold
// keeps every large block mapped on its own.
void keepLargeBlocksMapped() {
#ifdef __GLIBC__
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

RawEvent resizeEvent(int w, int h) {
  RawEvent r;
  r.type = RawEvent::Type::Resize;
  r.width = w;
  r.height = h;
  return r;
}
}  // namespace

SdlBackend::SdlBackend(const BackendOptions& o)
    : headless_(o.headless), pw_(o.pixelWidth), ph_(o.pixelHeight) {
  keepLargeBlocksMapped();
  if (headless_ && !std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // Without sound asked for, SDL's dummy driver takes the sounds: the game plays them as always
  // (loaded, mixed), no device is opened. SDL_AUDIODRIVER in the environment still wins.
  if (o.sound)
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  else
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  // Naming a renderer turns SDL's batching off unless it is asked for; the tree is drawn as many
  // small geometry calls and needs it.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    platform::log::error("velkoro: cannot start video: %s", SDL_GetError());
  } else {
    const char* driver = SDL_GetCurrentVideoDriver();
    // Without a display SDL settles for drawing offscreen: the game runs, but nobody sees it.
    if (!headless_ && driver && !std::getenv("SDL_VIDEODRIVER") &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0))
      platform::log::warning("velkoro: no display found; drawing offscreen, nothing is shown");
    int ww = pw_, wh = ph_;
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (!headless_) {
      flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
      SDL_Rect usable;
      if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        double f = std::min({1.0, 0.95 * usable.w / pw_, 0.95 * usable.h / ph_});
        ww = static_cast<int>(pw_ * f);
        wh = static_cast<int>(ph_ * f);
      }
    }
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww,
                               wh, flags);
    if (!window_) platform::log::error("velkoro: cannot open a window: %s", SDL_GetError());
    if (window_ && !o.iconFile.empty()) {
      if (SDL_Surface* icon = IMG_Load(o.iconFile.c_str())) {
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
      } else {
        platform::log::warning("velkoro: cannot load the window's icon %s: %s", o.iconFile.c_str(),
                               IMG_GetError());
      }
    }
    if (window_ && createRenderer(o.renderer)) {
      if (!headless_) updateGeometry();
      cache_ = std::make_unique<TextureCache>(renderer_);
      // Composed blend modes are what masks are made of; the software renderer refuses them.
      SDL_BlendMode probe = SDL_ComposeCustomBlendMode(
          SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
          SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
      SDL_Texture* t =
          SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
      bool masks = t && SDL_SetTextureBlendMode(t, probe) == 0;
      if (t) SDL_DestroyTexture(t);
      if (!masks)
        platform::log::warning("velkoro: the %s renderer draws no masks", rendererName_.c_str());
      painter_ = std::make_unique<Painter>(renderer_, *cache_, masks);
    }
  }
  input_.setGeometry(1, 1, pw_, ph_);
  if (!headless_) updateGeometry();
  sound_ = std::make_unique<SdlSound>(SdlSound::Opening::InBackground);
}

SdlBackend::~SdlBackend() {
  sound_.reset();
  painter_.reset();
  cache_.reset();
  if (frame_) SDL_DestroyTexture(frame_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

bool SdlBackend::createRenderer(const std::string& forced) {
  // A forced renderer comes first; when it cannot start the others are tried, so the game stays
  // playable (a warning says so).
  std::vector<std::string> order;
  if (!forced.empty()) order.push_back(forced);
  for (const char* name : kPreferred)
    if (forced != name) order.push_back(name);
  for (const std::string& name : order) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
      SDL_RendererInfo info;
      if (SDL_GetRenderDriverInfo(i, &info) != 0 || name != info.name) continue;
      Uint32 flags = SDL_RENDERER_TARGETTEXTURE |
                     (name == "software" ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED);
      if (!headless_) flags |= SDL_RENDERER_PRESENTVSYNC;
      renderer_ = SDL_CreateRenderer(window_, i, flags);
      if (renderer_) {
        rendererName_ = name;
        if (!forced.empty() && forced != name)
          platform::log::warning("velkoro: renderer %s unavailable, using %s", forced.c_str(),
                                 name.c_str());
        keepDriversLoaded();
        return true;
      }
      platform::log::info("velkoro: no %s renderer: %s", name.c_str(), SDL_GetError());
    }
  }
  return false;
}

void SdlBackend::updateGeometry() {
  if (!window_) return;
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &pw_, &ph_);
  if (ww > 0 && wh > 0) input_.setGeometry(double(pw_) / ww, double(ph_) / wh, pw_, ph_);
}

void SdlBackend::poll(std::vector<RawEvent>& out) {
  if (!started_) {
    started_ = true;
    RawEvent s;
    s.type = RawEvent::Type::App;
    s.app = AppEventType::Start;
    out.push_back(s);
    // The window may have been made smaller than asked to fit the desktop.
    if (!headless_) out.push_back(resizeEvent(pw_, ph_));
  }
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !headless_) {
      updateGeometry();
      out.push_back(resizeEvent(pw_, ph_));
      mustDraw_ = true;
      continue;
    }
    // What the window showed may be gone (uncovered, shown again): the next frame is drawn.
    if (e.type == SDL_WINDOWEVENT &&
        (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
         e.window.event == SDL_WINDOWEVENT_RESTORED))
      mustDraw_ = true;
    if ((e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) && cache_) {
      // The renderer lost what its textures held: everything is made again as it is drawn.
      cache_->clear();
      if (painter_) painter_->dropLayers();
      if (frame_) destroyTexture(renderer_, frame_);
      frame_ = nullptr;
      haveFrame_ = false;
      mustDraw_ = true;
      continue;
    }
    // F11 and Alt+Enter are the window's own keys, as in any desktop program: the game never
    // sees them.
    if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
      const SDL_Keycode sym = e.key.keysym.sym;
      const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
      if (sym == SDLK_F11 || ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && alt)) {
        if (e.type == SDL_KEYDOWN && !e.key.repeat) toggleFullscreen();
        continue;
      }
    }
    input_.translate(e, out);
  }
}

bool SdlBackend::fullscreen() const {
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlBackend::toggleFullscreen() {
  if (!window_ || headless_) return;
  if (SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    platform::log::warning("velkoro: cannot change to or from full screen: %s", SDL_GetError());
}

bool SdlBackend::ensureFrame() {
  if (!renderer_ || pw_ <= 0 || ph_ <= 0) return false;
  if (frame_ && frameW_ == pw_ && frameH_ == ph_) return true;
  if (frame_) destroyTexture(renderer_, frame_);
  frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, pw_, ph_);
  if (!frame_) {
    platform::log::error("velkoro: cannot create the frame: %s", SDL_GetError());
    return false;
  }
  SDL_SetTextureScaleMode(frame_, SDL_ScaleModeNearest);
  frameW_ = pw_;
  frameH_ = ph_;
  return true;
}

void SdlBackend::render(const Group& stage, const ContentArea& area) {
  if (!renderer_ || pw_ <= 0 || ph_ <= 0) return;
  // A window draws straight into itself; headless, and for a screenshot, the frame goes into a
  // texture that stays readable.
  const bool toFrame = headless_ || keepNext_;
  keepNext_ = false;
  ++cache_->ticks;
  cache_->setContentScale(area.scale);
  signature_.clear();
  for (double v :
       {area.scale, area.offsetX, area.offsetY, static_cast<double>(pw_), static_cast<double>(ph_)})
    signature_.push_back(v);
  ambient_.clear();
  painter_->signature(stage, signature_, &ambient_);
  // The same tree draws the same pixels: a screen at rest is not drawn again. One frame more is
  // drawn once it holds still, since the painter makes a text or a composite again at its exact
  // size only once its scale has stopped changing. A frame that must be readable is drawn into
  // the frame texture unless that already holds it. In a window, a change of nothing but ambient
  // animations waits until kAmbientTicks frames have gone by since the last one drawn.
  const bool still = drawnOnce_ && !mustDraw_ && signature_ == lastSignature_;
  const bool readable = !toFrame || haveFrame_;
  if (still && settled_ && readable) {
    const bool ambientWaits =
        ambient_ == lastAmbient_ || (!headless_ && cache_->ticks - drawnTick_ < kAmbientTicks);
    if (ambientWaits) {
      if (cache_->ticks % 60 == 0) {
        painter_->releaseLayers();
        cache_->sweep(cache_->frame);
      }
      return;
    }
  }
  settled_ = still;
  mustDraw_ = false;
  drawnOnce_ = true;
  drawnTick_ = cache_->ticks;
  std::swap(signature_, lastSignature_);
  std::swap(ambient_, lastAmbient_);
  if (toFrame && !ensureFrame()) return;
  SDL_Texture* target = toFrame ? frame_ : nullptr;
  SDL_SetRenderTarget(renderer_, target);
  SDL_RenderSetClipRect(renderer_, nullptr);
  // The letterbox bars are the clear colour.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  ++cache_->frame;
  ++framesDrawn_;
  painter_->draw(stage, Affine{area.scale, 0, 0, area.scale, area.offsetX, area.offsetY}, target,
                 pw_, ph_);
  if (cache_->ticks % 60 == 0) cache_->sweep(cache_->frame);
  haveFrame_ = toFrame;
  if (!headless_) {
    if (toFrame) {
      SDL_SetRenderTarget(renderer_, nullptr);
      SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
      SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    }
    SDL_RenderPresent(renderer_);
  } else {
    finish();
  }
}

std::vector<uint8_t> SdlBackend::readFrame() {
  std::vector<uint8_t> px;
  if (!haveFrame_ || !frame_) return px;
  // The frame as it was drawn: a resize since then changes the size only at the next frame.
  px.resize(static_cast<size_t>(frameW_) * frameH_ * 4);
  SDL_SetRenderTarget(renderer_, frame_);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), frameW_ * 4) != 0)
    px.clear();
  return px;
}

void SdlBackend::finish() {
  if (!drawnOnce_) return;
  uint8_t px[4];
  SDL_Rect one{0, 0, 1, 1};
  SDL_SetRenderTarget(renderer_, haveFrame_ ? frame_ : nullptr);
  SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_RGBA32, px, 4);
}

bool SdlBackend::saveScreenshot(const std::string& path) {
  std::vector<uint8_t> px = readFrame();
  if (px.empty()) return false;
  return writePng(path, px.data(), frameW_, frameH_);
}

bool SdlBackend::capture(const DisplayObject& obj, const ContentArea& area,
                         const std::string& path) {
  if (!renderer_) return false;
  Bounds b = obj.contentBounds();
  if (b.empty()) return false;
  SDL_RendererInfo info;
  SDL_GetRendererInfo(renderer_, &info);
  int maxSide =
      info.max_texture_width > 0 ? std::min(info.max_texture_width, info.max_texture_height) : 4096;
  double s = area.scale;
  // A capture larger than a texture can hold comes out smaller rather than not at all.
  double big = std::max(b.width(), b.height()) * s;
  if (big > maxSide) s *= maxSide / big;
  int w = std::max(1, static_cast<int>(std::ceil(b.width() * s)));
  int h = std::max(1, static_cast<int>(std::ceil(b.height() * s)));
  SDL_Texture* t =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!t) return false;
  SDL_SetRenderTarget(renderer_, t);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  cache_->setContentScale(area.scale);
  Affine parent = obj.parent() ? obj.parent()->contentTransform() : Affine{};
  Affine toPixels = Affine{s, 0, 0, s, -b.xMin * s, -b.yMin * s} * parent;
  painter_->draw(obj, toPixels, t, w, h);
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  SDL_SetRenderTarget(renderer_, t);
  bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), w * 4) == 0;
  destroyTexture(renderer_, t);
  if (!ok) return false;
  // What was drawn over transparency is premultiplied; a PNG holds straight colour.
  for (size_t i = 0; i < px.size(); i += 4) {
    int a = px[i + 3];
    if (a == 0 || a == 255) continue;
    for (int c = 0; c < 3; ++c)
      px[i + c] = static_cast<uint8_t>(std::min(255, (px[i + c] * 255 + a / 2) / a));
  }
  return writePng(path, px.data(), w, h);
}

namespace {
// An SDL_RWops that appends to a string, so a PNG is encoded in memory and written atomically.
size_t appendToString(SDL_RWops* ctx, const void* data, size_t size, size_t num) {
  auto* out = static_cast<std::string*>(ctx->hidden.unknown.data1);
  out->append(static_cast<const char*>(data), size * num);
  return num;
}
int closeStringOps(SDL_RWops* ctx) {
  SDL_FreeRW(ctx);
  return 0;
}
}  // namespace

std::string encodePng(const uint8_t* rgba, int w, int h) {
  std::string png;
  if (w <= 0 || h <= 0) return png;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), w, h, 32, w * 4,
                                                      SDL_PIXELFORMAT_RGBA32);
  SDL_RWops* ops = s ? SDL_AllocRW() : nullptr;
  if (ops) {
    ops->type = SDL_RWOPS_UNKNOWN;
    ops->size = [](SDL_RWops*) -> Sint64 { return -1; };
    ops->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
    ops->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    ops->write = appendToString;
    ops->close = closeStringOps;
    ops->hidden.unknown.data1 = &png;
    if (IMG_SavePNG_RW(s, ops, /*freedst=*/1) != 0) png.clear();
  }
  if (s) SDL_FreeSurface(s);
  return png;
}

bool writePng(const std::string& path, const uint8_t* rgba, int w, int h) {
  std::string png = encodePng(rgba, w, h);
  if (png.empty() || !platform::writeFileAtomic(path, png)) {
    platform::log::error("velkoro: cannot write %s", path.c_str());
    return false;
  }
  return true;
}

}  // namespace velkoro::engine::sdl
