#pragma once
// Particle emitters: a display object whose look is a crowd of small tinted sprites that are born,
// drift and fade. The simulation is ours and knows nothing about drawing; the backend draws each
// live particle as its texture, tinted, centred on the particle's position in the emitter's own
// coordinates (so moving the emitter moves its particles with it).
//
// An emitter is described by a JSON object. Every key is optional; a value of the wrong type is
// the same as a missing one and takes the default shown.
//
//   "textures":            ["res/ui/particle/dot.png"]  sprite names under the resource folder;
//                          each particle picks one at random ("texture": "..." for a single one)
//   "maxParticles":        50     live particles at most; births wait for a free slot
//   "emissionRate":        10     births per second while emitting
//   "burst":               0      births all at once when the emitter starts
//   "duration":            -1     ms of emission after start(); -1 emits until stop()
//   "lifetime":            1000   ms a particle lives
//   "lifetimeVariance":    0      ± ms, uniform
//   "speed":               50     units per second at birth
//   "speedVariance":       0      ± units per second
//   "angle":               -90    direction of travel at birth, degrees clockwise from +x (y down,
//                                 so -90 is up)
//   "angleVariance":       0      ± degrees
//   "gravityX", "gravityY": 0     acceleration in units per second²
//   "damping":             0      fraction of velocity lost per second (air drag)
//   "startScale":          1      sprite scale at birth, ± "startScaleVariance"
//   "endScale":            startScale  sprite scale at death, for a particle born at startScale
//                                 (one born larger by the variance ends larger by the same ratio)
//   "startAlpha":          1      opacity at birth
//   "endAlpha":            0      opacity at death
//   "fadeIn":              0      fraction of the life over which opacity rises from 0 to
//                                 startAlpha first (a glow that appears rather than pops)
//   "startColor":          [1, 1, 1, 1]  tint at birth, components 0..1 (alpha optional)
//   "endColor":            startColor    tint at death
//   "palette":             []     tints to pick from at random, overriding both colours (confetti)
//   "rotation":            0      degrees at birth, ± "rotationVariance"
//   "rotationSpeed":       0      degrees per second, ± "rotationSpeedVariance"
//   "area":                {"type": "point"} or {"type": "box", "width": W, "height": H}: where
//                          particles are born, centred on the emitter's origin
//   "blend":               "normal" or "additive"
//
// The simulation advances in fixed steps, so the same seed and the same total time give the same
// particles however the time is split between advance() calls. newEmitter() below makes one from a
// description file and has the engine's frames advance it, so particles follow the game clock.
#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "engine/core/display.h"
#include "engine/platform/json.h"

namespace velkoro::engine {

class Engine;

enum class ParticleBlend { Normal, Additive };

struct EmitterParams {
  std::vector<std::string> textures{"res/ui/particle/dot.png"};
  int maxParticles = 50;
  double emissionRate = 10;
  int burst = 0;
  double duration = -1;
  double lifetime = 1000, lifetimeVariance = 0;
  double speed = 50, speedVariance = 0;
  double angle = -90, angleVariance = 0;
  double gravityX = 0, gravityY = 0;
  double damping = 0;
  double startScale = 1, startScaleVariance = 0, endScale = 1;
  double startAlpha = 1, endAlpha = 0, fadeIn = 0;
  Color startColor, endColor;
  std::vector<Color> palette;
  double rotation = 0, rotationVariance = 0;
  double rotationSpeed = 0, rotationSpeedVariance = 0;
  bool boxArea = false;
  double areaWidth = 0, areaHeight = 0;
  ParticleBlend blend = ParticleBlend::Normal;

  // Reads a description; anything that is not an object gives the defaults.
  static EmitterParams fromJson(const platform::Json& j);
};

// One live particle as the renderer sees it.
struct Particle {
  double x = 0, y = 0;  // emitter coordinates
  double scale = 1;
  double rotation = 0;  // degrees, clockwise
  double alpha = 1;
  Color color;
  int texture = 0;  // index into the emitter's texture paths
};

class EmitterObject : public DisplayObject {
 public:
  // textureFullPaths matches params.textures one to one (the caller resolves the names). The
  // emitter starts at once unless autoStart is false.
  EmitterObject(EmitterParams params, std::vector<std::string> textureFullPaths, uint32_t seed,
                bool autoStart = true);

  // The fixed simulation step, in ms.
  static constexpr double kStepMs = 1000.0 / 60.0;

  void advance(double ms);
  // Starts (or restarts) emission; the burst is released at the next step.
  void start();
  // Stops births; live particles finish their lives.
  void stop();
  bool emitting() const { return emitting_; }
  // Neither emitting nor showing anything: the owner can remove it.
  bool finished() const { return !emitting_ && live_.empty(); }

  std::span<const Particle> particles() const { return live_; }
  const std::vector<std::string>& texturePaths() const { return paths_; }
  const EmitterParams& params() const { return params_; }

  // The box the birth area and the live particles' centres cover.
  Bounds localBounds() const override;
  // Particles are decoration: they never take a touch from what lies under them.
  bool hitsSelf(Point) const override { return false; }

 private:
  struct State {
    double vx, vy, age, life, scale0, scale1, rotSpeed;
    Color c0, c1;
  };
  void step(double dt);
  void spawn();
  double vary(double base, double variance);

  EmitterParams params_;
  std::vector<std::string> paths_;
  std::mt19937 rng_;
  bool emitting_ = false;
  bool burstPending_ = false;
  double emitted_ms_ = 0;
  double birthDebt_ = 0;
  double pending_ms_ = 0;
  std::vector<Particle> live_;
  std::vector<State> state_;
};

// Reads the description `name` from the resource folder (for example
// "res/ui/particle/firefly.json"), resolves its textures there, puts the emitter into parent (the
// stage when null) at (x, y) and advances it on every frame of the engine until it is removed or
// dropped. Null, with a console line, when the description is missing or not a JSON object. The
// seed comes from the engine's random generator unless given.
std::shared_ptr<EmitterObject> newEmitter(Engine& engine, Group* parent, std::string_view name,
                                          double x = 0, double y = 0,
                                          std::optional<uint32_t> seed = std::nullopt);

// The same from a description already read.
std::shared_ptr<EmitterObject> newEmitter(Engine& engine, Group* parent, EmitterParams params,
                                          double x = 0, double y = 0,
                                          std::optional<uint32_t> seed = std::nullopt);

}  // namespace velkoro::engine
