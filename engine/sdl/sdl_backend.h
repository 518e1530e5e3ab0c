#pragma once
// The desktop backend: a window (or, headless, an offscreen surface) drawn with an SDL renderer,
// the mouse and keyboard as touches and keys, sound on an SDL audio device. A frame is drawn only
// when what the tree shows has changed. A window draws straight into itself; headless runs, and a
// window's frame asked for with keepNextFrame(), draw into a texture of the device's pixel size,
// so that a screenshot reads exactly what was shown.
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/backend.h"
#include "engine/sdl/painter.h"
#include "engine/sdl/sdl_image_decoder.h"
#include "engine/sdl/sdl_input.h"
#include "engine/sdl/sdl_sound.h"
#include "engine/sdl/textures.h"

namespace velkoro::engine::sdl {

class SdlBackend : public Backend {
 public:
  explicit SdlBackend(const BackendOptions& options);
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  // Whether a renderer could be created; without one nothing is drawn.
  bool ok() const { return renderer_ != nullptr; }
  // The renderer in use: "opengles2", "opengl", "software", or empty.
  const std::string& rendererName() const { return rendererName_; }
  bool masksSupported() const { return painter_ && painter_->masks(); }
  uint64_t compositesMade() const { return painter_ ? painter_->compositesMade() : 0; }
  uint64_t targetsMade() const { return painter_ ? painter_->targetsMade() : 0; }
  uint64_t textRasters() const { return painter_ ? painter_->textRasters() : 0; }
  // Frames drawn: a render of a tree that shows what the last frame showed draws none.
  uint64_t framesDrawn() const { return framesDrawn_; }
  // A window at rest but for its ambient animations draws one frame in this many (5 a second).
  static constexpr uint64_t kAmbientTicks = 6;

  bool realtime() const override { return !headless_; }
  void poll(std::vector<RawEvent>& out) override;
  void render(const Group& stage, const ContentArea& area) override;
  void keepNextFrame() override { keepNext_ = true; }
  // The next render draws its frame even if the tree shows what the last one showed (a
  // benchmark timing the drawing of one screen).
  void drawNextFrame() { mustDraw_ = true; }
  bool saveScreenshot(const std::string& path) override;
  bool capture(const DisplayObject& obj, const ContentArea& area, const std::string& path) override;
  SoundPlayer& sound() override { return *sound_; }
  int pixelWidth() const override { return pw_; }
  int pixelHeight() const override { return ph_; }

  // Waits for the renderer to finish the frame (reads back one pixel). Headless, every frame is
  // waited for: the rasteriser would otherwise pile up unfinished frames (memory without bound)
  // and a headless run's speed would leave the drawing out.
  void finish() override;
  const ImageDecoder* imageDecoder() const override { return &images_; }
  // The last frame's pixels, RGBA, top row first, frameWidth() × frameHeight(); empty before the
  // first frame, and in a window unless that frame was kept (keepNextFrame()).
  std::vector<uint8_t> readFrame();
  int frameWidth() const { return frameW_; }
  int frameHeight() const { return frameH_; }
  SDL_Renderer* renderer() const { return renderer_; }
  SDL_Window* window() const { return window_; }
  // The window over the whole screen, or back (F11, Alt+Enter); a headless run has no such thing.
  bool fullscreen() const;
  void toggleFullscreen();
  TextureCache& textures() { return *cache_; }

 private:
  bool createRenderer(const std::string& forced);
  bool ensureFrame();
  void updateGeometry();

  bool headless_;
  bool started_ = false;
  bool haveFrame_ = false;  // the frame texture holds the last frame drawn
  bool drawnOnce_ = false;
  bool keepNext_ = false;
  bool mustDraw_ = false;  // the window lost its pixels, or the renderer its textures
  bool settled_ = false;   // the last frame drawn showed what the one before it showed
  uint64_t framesDrawn_ = 0;
  uint64_t drawnTick_ = 0;  // the texture cache's tick of the last frame drawn
  std::vector<double> signature_, lastSignature_, ambient_, lastAmbient_;
  int pw_, ph_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* frame_ = nullptr;
  int frameW_ = 0, frameH_ = 0;
  std::string rendererName_;
  std::unique_ptr<TextureCache> cache_;
  std::unique_ptr<Painter> painter_;
  std::unique_ptr<SdlSound> sound_;
  SdlImageDecoder images_;
  InputTranslator input_;
};

// Straight RGBA pixels as PNG bytes; empty on failure.
std::string encodePng(const uint8_t* rgba, int w, int h);
// Writes straight RGBA pixels as a PNG, atomically (a temp file renamed over the target).
bool writePng(const std::string& path, const uint8_t* rgba, int w, int h);

}  // namespace velkoro::engine::sdl
