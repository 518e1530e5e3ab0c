/*
 * Simulates particle emitters in fixed steps and ties them to the engine's frames. newEmitter
 * reads a description into EmitterParams, resolves its textures and registers a frame listener
 * that calls advance(). That collects elapsed time and runs step() for each whole step, which ages
 * and moves the living particles before spawn() adds new ones. live_ holds what the renderer sees
 * and state_ the hidden motion data; both are indexed alike and must change together. Randomness
 * comes from one seeded generator, so the order of draws is part of the result.
 */
#include "engine/core/particles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/platform/log.h"

namespace velkoro::engine {

namespace {

using platform::Json;

// Steps of 1000/60 ms do not add up exactly: a particle of 1000 ms must die after 60 of them,
// and 10 births a second must give 10 births in 60 steps, not 9.
constexpr double kTimeEpsilon = 1e-6;

// The fallback also replaces infinities and NaN, which would otherwise spread through the
// simulation.
double num(const Json& j, std::string_view key, double fallback) {
  auto v = platform::getNumber(j, key);
  return v && std::isfinite(*v) ? *v : fallback;
}

std::optional<Color> color(const Json& v) {
  // Three components leave alpha at 1. One component that is not a number rejects the whole
  // colour, while numbers out of range are clamped.
  if (!v.is_array() || v.size() < 3 || v.size() > 4) return std::nullopt;
  float c[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < v.size(); ++i) {
    auto n = platform::asNumber(v[i]);
    if (!n) return std::nullopt;
    c[i] = static_cast<float>(std::clamp(*n, 0.0, 1.0));
  }
  return Color{c[0], c[1], c[2], c[3]};
}

Color mix(const Color& a, const Color& b, double t) {
  auto l = [t](float x, float y) { return static_cast<float>(x + (y - x) * t); };
  return {l(a.r, b.r), l(a.g, b.g), l(a.b, b.b), l(a.a, b.a)};
}

}  // namespace

EmitterParams EmitterParams::fromJson(const Json& j) {
  EmitterParams p;
  if (!j.is_object()) return p;
  if (const Json* list = platform::getArray(j, "textures")) {
    std::vector<std::string> names;
    for (const Json& t : *list)
      if (auto s = platform::asString(t)) names.push_back(*s);
    // A list without a single string keeps the default texture. The "texture" key is looked at
    // only when no "textures" array was found.
    if (!names.empty()) p.textures = std::move(names);
  } else if (auto s = platform::getString(j, "texture")) {
    p.textures = {*s};
  }
  // Clamping happens on the double, before the cast, since converting an out-of-range double to
  // int is undefined.
  p.maxParticles =
      static_cast<int>(std::clamp(num(j, "maxParticles", p.maxParticles), 0.0, 10000.0));
  p.emissionRate = std::max(0.0, num(j, "emissionRate", p.emissionRate));
  p.burst = static_cast<int>(std::clamp(num(j, "burst", p.burst), 0.0, 10000.0));
  p.duration = num(j, "duration", p.duration);
  // A life of at least 1 ms keeps the division by life in step() valid; spawn() applies the same
  // floor after the variance.
  p.lifetime = std::max(1.0, num(j, "lifetime", p.lifetime));
  p.lifetimeVariance = std::abs(num(j, "lifetimeVariance", 0));
  p.speed = num(j, "speed", p.speed);
  p.speedVariance = std::abs(num(j, "speedVariance", 0));
  p.angle = num(j, "angle", p.angle);
  p.angleVariance = std::abs(num(j, "angleVariance", 0));
  p.gravityX = num(j, "gravityX", 0);
  p.gravityY = num(j, "gravityY", 0);
  p.damping = std::clamp(num(j, "damping", 0), 0.0, 60.0);
  p.startScale = num(j, "startScale", 1);
  p.startScaleVariance = std::abs(num(j, "startScaleVariance", 0));
  // startScale must be read before this line, as it is the fallback here; endColor depends on
  // startColor in the same way.
  p.endScale = num(j, "endScale", p.startScale);
  p.startAlpha = std::clamp(num(j, "startAlpha", 1), 0.0, 1.0);
  p.endAlpha = std::clamp(num(j, "endAlpha", 0), 0.0, 1.0);
  p.fadeIn = std::clamp(num(j, "fadeIn", 0), 0.0, 1.0);
  if (const Json* c = platform::member(j, "startColor")) p.startColor = color(*c).value_or(Color{});
  p.endColor = p.startColor;
  if (const Json* c = platform::member(j, "endColor"))
    p.endColor = color(*c).value_or(p.startColor);
  if (const Json* list = platform::getArray(j, "palette"))
    for (const Json& c : *list)
      if (auto col = color(c)) p.palette.push_back(*col);
  p.rotation = num(j, "rotation", 0);
  p.rotationVariance = std::abs(num(j, "rotationVariance", 0));
  p.rotationSpeed = num(j, "rotationSpeed", 0);
  p.rotationSpeedVariance = std::abs(num(j, "rotationSpeedVariance", 0));
  if (const Json* area = platform::getObject(j, "area")) {
    if (platform::getString(*area, "type").value_or("point") == "box") {
      p.boxArea = true;
      p.areaWidth = std::max(0.0, num(*area, "width", 0));
      p.areaHeight = std::max(0.0, num(*area, "height", 0));
    }
  }
  p.blend = platform::getString(j, "blend").value_or("normal") == "additive"
                ? ParticleBlend::Additive
                : ParticleBlend::Normal;
  return p;
}

EmitterObject::EmitterObject(EmitterParams params, std::vector<std::string> textureFullPaths,
                             uint32_t seed, bool autoStart)
    : DisplayObject(Kind::Emitter),
      params_(std::move(params)),
      paths_(std::move(textureFullPaths)),
      rng_(seed) {
  live_.reserve(params_.maxParticles);
  state_.reserve(params_.maxParticles);
  if (autoStart) start();
}

// A restart resets the burst, the duration clock and the birth debt, but leaves live particles and
// time not yet simulated alone.
void EmitterObject::start() {
  emitting_ = true;
  burstPending_ = params_.burst > 0;
  emitted_ms_ = 0;
  birthDebt_ = 0;
}

void EmitterObject::stop() {
  emitting_ = false;
}

// A uniform draw in [-1, 1] from the raw generator: the standard distributions are free to differ
// between library versions, and a replay must not.
double EmitterObject::vary(double base, double variance) {
  // Without variance no number is drawn, so giving a fixed value a variance shifts the draws that
  // follow for the same seed.
  if (variance == 0) return base;
  double u = static_cast<double>(rng_()) / 4294967295.0;
  return base + (2 * u - 1) * variance;
}

void EmitterObject::advance(double ms) {
  // Written as a negation so that NaN is turned away too.
  if (!(ms > 0)) return;
  pending_ms_ += ms;
  // A long stall (a suspended app) should not replay minutes of simulation.
  pending_ms_ = std::min(pending_ms_, 120 * kStepMs);
  // Two calls of 10 ms give one step and leave about 3.33 ms for later. The small tolerance stops
  // rounding from delaying a step that is due.
  while (pending_ms_ >= kStepMs - 1e-9) {
    pending_ms_ -= kStepMs;
    step(kStepMs);
  }
}

void EmitterObject::spawn() {
  // A birth refused here draws no random numbers. Below, reordering the draws would change the
  // particles a given seed produces.
  if (static_cast<int>(live_.size()) >= params_.maxParticles) return;
  const EmitterParams& p = params_;
  Particle q;
  State s{};
  if (p.boxArea) {
    q.x = vary(0, p.areaWidth / 2);
    q.y = vary(0, p.areaHeight / 2);
  }
  double a = vary(p.angle, p.angleVariance) * M_PI / 180.0;
  double v = vary(p.speed, p.speedVariance);
  s.vx = std::cos(a) * v;
  s.vy = std::sin(a) * v;
  s.life = std::max(1.0, vary(p.lifetime, p.lifetimeVariance));
  s.scale0 = std::max(0.0, vary(p.startScale, p.startScaleVariance));
  // Keeps the ratio of the description: with startScale 2 and endScale 1, a particle born at 3
  // ends at 1.5. A startScale of 0 has no ratio, so endScale is used as it is.
  s.scale1 = p.startScale != 0 ? s.scale0 * p.endScale / p.startScale : p.endScale;
  s.rotSpeed = vary(p.rotationSpeed, p.rotationSpeedVariance);
  q.rotation = vary(p.rotation, p.rotationVariance);
  if (!p.palette.empty()) {
    // Both ends get the same tint, so a palette colour does not change over the life.
    s.c0 = s.c1 = p.palette[rng_() % p.palette.size()];
  } else {
    s.c0 = p.startColor;
    s.c1 = p.endColor;
  }
  q.texture = paths_.size() > 1 ? static_cast<int>(rng_() % paths_.size()) : 0;
  q.scale = s.scale0;
  q.color = s.c0;
  // Must match what step() gives at age 0, because a newborn is shown before its first ageing.
  q.alpha = p.fadeIn > 0 ? 0 : p.startAlpha;
  live_.push_back(q);
  state_.push_back(s);
}

void EmitterObject::step(double dt) {
  const EmitterParams& p = params_;
  const double sec = dt / 1000.0;
  // Age and move the living first, so a particle born in this step starts where it was born.
  size_t keep = 0;
  // Survivors are copied down over the dead in both arrays, which keeps their order and pairing;
  // the resizes after the loop cut off the tail.
  for (size_t i = 0; i < live_.size(); ++i) {
    Particle& q = live_[i];
    State& s = state_[i];
    s.age += dt;
    if (s.age >= s.life - kTimeEpsilon) continue;
    s.vx += p.gravityX * sec;
    s.vy += p.gravityY * sec;
    // Damping 6 keeps 0.9 of the velocity per step, and 60, the largest fromJson allows, stops the
    // particle at once. The floor prevents a reversal for larger values.
    double drag = std::max(0.0, 1 - p.damping * sec);
    s.vx *= drag;
    s.vy *= drag;
    q.x += s.vx * sec;
    q.y += s.vy * sec;
    q.rotation += s.rotSpeed * sec;
    double t = s.age / s.life;
    q.scale = s.scale0 + (s.scale1 - s.scale0) * t;
    q.color = mix(s.c0, s.c1, t);
    // With fadeIn 0.2, startAlpha 1 and endAlpha 0, opacity is 0.5 at t = 0.1, peaks at t = 0.2
    // and is back to 0.5 at t = 0.6. A fadeIn of 1 would divide by zero in the second branch,
    // hence its guard.
    if (p.fadeIn > 0 && t < p.fadeIn)
      q.alpha = p.startAlpha * t / p.fadeIn;
    else
      q.alpha = p.startAlpha +
                (p.endAlpha - p.startAlpha) * (p.fadeIn < 1 ? (t - p.fadeIn) / (1 - p.fadeIn) : 1);
    if (keep != i) {
      live_[keep] = q;
      state_[keep] = s;
    }
    ++keep;
  }
  live_.resize(keep);
  state_.resize(keep);

  // Returning only after the ageing lets a stopped emitter's particles live out their lives.
  if (!emitting_) return;
  if (burstPending_) {
    burstPending_ = false;
    for (int i = 0; i < p.burst; ++i) spawn();
  }
  // At 10 births a second each step adds a sixth, so a particle is born on every sixth step.
  birthDebt_ += p.emissionRate * sec;
  while (birthDebt_ >= 1 - 1e-9) {
    birthDebt_ -= 1;
    spawn();
  }
  // A full emitter does not save births up for later.
  if (static_cast<int>(live_.size()) >= p.maxParticles) birthDebt_ = std::min(birthDebt_, 1.0);
  emitted_ms_ += dt;
  // Checked after the births, so a duration of 0 still releases the burst in its one step. A
  // negative duration never ends emission.
  if (p.duration >= 0 && emitted_ms_ >= p.duration - kTimeEpsilon) emitting_ = false;
}

Bounds EmitterObject::localBounds() const {
  Bounds b;
  b.add(Point{-params_.areaWidth / 2, -params_.areaHeight / 2});
  b.add(Point{params_.areaWidth / 2, params_.areaHeight / 2});
  for (const Particle& q : live_) b.add(Point{q.x, q.y});
  return b;
}

std::shared_ptr<EmitterObject> newEmitter(Engine& engine, Group* parent, EmitterParams params,
                                          double x, double y, std::optional<uint32_t> seed) {
  // An unresolved name becomes an empty path rather than being skipped, so that texture indices
  // still match params.textures.
  std::vector<std::string> paths;
  for (const std::string& name : params.textures)
    paths.push_back(engine.files().path(name, platform::Folder::Resource).value_or(""));
  uint32_t s = seed ? *seed : static_cast<uint32_t>(engine.random()());
  auto e = std::make_shared<EmitterObject>(std::move(params), std::move(paths), s);
  e->x = x;
  e->y = y;
  (parent ? parent : &engine.display().stage())->insert(e);
  // Driven by the frames: the listener goes when the emitter does.
  auto id = std::make_shared<uint64_t>(0);
  // The weak pointer keeps the listener from holding the emitter alive. The id is shared because
  // the listener is built before addFrameListener returns the number it needs to unregister
  // itself.
  std::weak_ptr<EmitterObject> weak = e;
  Engine* eng = &engine;
  *id = engine.addFrameListener([weak, id, eng](int64_t dt) {
    auto live = weak.lock();
    if (!live || live->removed()) {
      eng->removeListener(*id);
      return;
    }
    live->advance(static_cast<double>(dt));
  });
  return e;
}

std::shared_ptr<EmitterObject> newEmitter(Engine& engine, Group* parent, std::string_view name,
                                          double x, double y, std::optional<uint32_t> seed) {
  auto text = engine.files().read(name, platform::Folder::Resource);
  auto desc = text ? platform::parse(*text) : std::nullopt;
  if (!desc || !desc->is_object()) {
    // A string_view need not end in a null, so the length is passed along.
    platform::log::warning("WARNING: could not load particle description '%.*s'",
                           static_cast<int>(name.size()), name.data());
    return nullptr;
  }
  return newEmitter(engine, parent, EmitterParams::fromJson(*desc), x, y, seed);
}

}  // namespace velkoro::engine
