#pragma once
// What the engine needs from a platform backend: events in, frames out, sound. The SDL backend
// draws into a window or offscreen; the null backend draws nothing and is what unit tests use.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/content_area.h"
#include "engine/core/display.h"
#include "engine/core/image_decoder.h"
#include "engine/core/input_events.h"

namespace velkoro::engine {

enum class AppEventType { Start, Resume, Suspend, Exit };
const char* toString(AppEventType t);  // "applicationStart", ...

// A native event after translation; positions are device pixels.
struct RawEvent {
  enum class Type { Touch, Key, App, Quit, Resize, Wheel, Text };
  Type type = Type::Touch;
  TouchPhase phase = TouchPhase::Began;
  int id = 1;
  double px = 0, py = 0;
  std::string key;
  KeyPhase keyPhase = KeyPhase::Down;
  AppEventType app = AppEventType::Start;
  int width = 0, height = 0;  // Resize
  double notches = 0;         // Wheel: positive away from the user, at (px, py)
  TextEvent text;             // Text
};

// A wheel notch that no list takes plays a pinch with two made-up fingers (ids 101 and 102)
// mirrored about the pointer, so that a desktop without a second finger can still zoom: they
// start kWheelPinchSpread pixels either side of it, each notch scales that distance by
// kWheelPinchStep, and they end as cancelled, never as a lift, so a notch is never also a tap.
inline constexpr int kWheelPinchA = 101, kWheelPinchB = 102;
inline constexpr double kWheelPinchSpread = 100;
inline constexpr double kWheelPinchStep = 1.1;

class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;
  // Loads once and keeps the sound for the rest of the run; false when it cannot be loaded.
  virtual bool load(const std::string& fullPath) = 0;
  virtual void play(const std::string& fullPath) = 0;
};

struct BackendOptions {
  bool headless = true;
  int pixelWidth = 900, pixelHeight = 1600;
  std::string title = "velkoro";
  std::string iconFile;  // a PNG the window shows as its icon; none when empty
  std::string renderer;  // empty: the best available ("opengles2", "opengl", "software")
  // Whether sounds go to the sound device; without, SDL's dummy driver takes them (headless runs
  // unless asked), so a run opens no device and nothing waits for one.
  bool sound = true;
};

class Backend {
 public:
  virtual ~Backend() = default;
  // A window paces frames on the wall clock; headless backends run as fast as they are stepped.
  virtual bool realtime() const = 0;
  virtual void poll(std::vector<RawEvent>& out) = 0;
  // Draws the stage and presents it (a backend may leave out a frame that shows what the last one
  // showed).
  virtual void render(const Group& stage, const ContentArea& area) = 0;
  // The next frame rendered is kept for saveScreenshot() (a window may otherwise draw its frames
  // where they cannot be read back).
  virtual void keepNextFrame() {}
  // Writes the last rendered frame as a PNG; false when nothing can be drawn.
  virtual bool saveScreenshot(const std::string& path) = 0;
  // Draws one object (with its children, off-screen parts included) into a PNG at the content
  // scale; false when nothing can be drawn.
  virtual bool capture(const DisplayObject& obj, const ContentArea& area,
                       const std::string& path) = 0;
  virtual SoundPlayer& sound() = 0;
  virtual int pixelWidth() const = 0;
  virtual int pixelHeight() const = 0;
  // Waits until the renderer has finished the last frame (a renderer may queue frames).
  virtual void finish() {}
  // The backend's own picture decoding, as it decodes what it draws; null for a backend that
  // draws nothing (and so decodes nothing either).
  virtual const ImageDecoder* imageDecoder() const { return nullptr; }
};

// Draws nothing; remembers the sounds it was asked to load and to play. Unit tests use it.
class NullSound : public SoundPlayer {
 public:
  bool load(const std::string& path) override;
  void play(const std::string& path) override { played.push_back(path); }
  std::vector<std::string> loaded, played;
};

class NullBackend : public Backend {
 public:
  explicit NullBackend(int pw = 900, int ph = 1600) : pw_(pw), ph_(ph) {}
  bool realtime() const override { return false; }
  void poll(std::vector<RawEvent>& out) override;
  void render(const Group&, const ContentArea&) override { ++frames; }
  bool saveScreenshot(const std::string&) override { return false; }
  bool capture(const DisplayObject&, const ContentArea&, const std::string&) override {
    return false;
  }
  SoundPlayer& sound() override { return sound_; }
  int pixelWidth() const override { return pw_; }
  int pixelHeight() const override { return ph_; }

  // Events handed to the engine at its next poll.
  void push(RawEvent e) { queue.push_back(std::move(e)); }
  std::vector<RawEvent> queue;
  int frames = 0;
  NullSound sound_;

 private:
  int pw_, ph_;
};

}  // namespace velkoro::engine
