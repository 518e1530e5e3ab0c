#pragma once
// SDL events to the engine's raw events. The mouse is finger 1; real fingers get ids from 2 up,
// stable while they are down. A desktop has no second finger, so a ctrl+drag plays a pinch with
// two made-up fingers (ids 101 and 102) mirrored about the pointer: the game's zoom view sees the
// same touches a phone would send. Made-up fingers end as cancelled, never as a lift, so a
// ctrl+click is never also a tap. The wheel goes on as a wheel event: a list under the pointer
// scrolls, and elsewhere the engine plays it as the same kind of pinch.
#include <SDL.h>

#include <map>
#include <vector>

#include "engine/core/backend.h"

namespace velkoro::engine::sdl {

class InputTranslator {
 public:
  static constexpr int kPinchA = kWheelPinchA, kPinchB = kWheelPinchB;
  // Half the distance between the made-up fingers when a pinch starts, in pixels.
  static constexpr double kPinchSpread = kWheelPinchSpread;

  // Window coordinates to device pixels (a high-dpi or scaled-down window differs), and the
  // pixel size that finger coordinates (0..1) are relative to.
  void setGeometry(double scaleX, double scaleY, int pixelW, int pixelH);
  void translate(const SDL_Event& e, std::vector<RawEvent>& out);

 private:
  void touch(std::vector<RawEvent>& out, TouchPhase phase, int id, double x, double y);
  void quit(std::vector<RawEvent>& out);
  void pinch(std::vector<RawEvent>& out, TouchPhase phase, double cx, double cy, double dx,
             double dy);
  double sx_ = 1, sy_ = 1;
  int pw_ = 1, ph_ = 1;
  bool mouseDown_ = false;
  bool ctrlPinch_ = false;
  double anchorX_ = 0, anchorY_ = 0;
  std::map<SDL_FingerID, int> fingers_;
  bool suspended_ = false;
  bool quitSent_ = false;
  bool ctrlDown_ = false;  // from the key events seen, besides SDL's own modifier state
};

// The engine's name for a key, empty for keys the game does not use.
std::string keyName(SDL_Keycode k);

}  // namespace velkoro::engine::sdl
