#pragma once
// Small helpers the backend tests share: a scratch folder, PNGs made on the spot, pixel reads.
#include <SDL_image.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/sdl/sdl_backend.h"

namespace velkoro::engine::sdl::testing {

// A folder of its own for one test, removed with it.
class Scratch {
 public:
  explicit Scratch(const std::string& name)
      : dir_(std::filesystem::temp_directory_path() /
             ("velkoro-sdl-" + name + "-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(dir_);
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  const std::filesystem::path& dir() const { return dir_; }
  std::string file(const std::string& name) const { return (dir_ / name).string(); }

 private:
  std::filesystem::path dir_;
};

// Sets an environment variable for one test and puts the old value back.
class EnvVar {
 public:
  EnvVar(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~EnvVar() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

using Px = std::array<uint8_t, 4>;

// A w × h PNG whose pixels come from f(x, y) -> RGBA; returns its full path.
template <class F>
std::string makePng(const Scratch& s, const std::string& name, int w, int h, F f) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Px c = f(x, y);
      std::memcpy(&px[(static_cast<size_t>(y) * w + x) * 4], c.data(), 4);
    }
  std::string path = s.file(name);
  writePng(path, px.data(), w, h);
  return path;
}

inline std::string solidPng(const Scratch& s, const std::string& name, int w, int h, Px c) {
  return makePng(s, name, w, h, [c](int, int) { return c; });
}

struct Rgba {
  int r, g, b, a;
  bool operator==(const Rgba&) const = default;
};

// Whether two colours agree within tol in every component (drivers round blending by a unit).
inline bool near(Rgba a, Rgba b, int tol = 2) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
         std::abs(a.a - b.a) <= tol;
}

inline std::ostream& operator<<(std::ostream& o, const Rgba& c) {
  return o << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

inline Rgba at(const std::vector<uint8_t>& px, int width, int x, int y) {
  size_t i = (static_cast<size_t>(y) * width + x) * 4;
  return {px[i], px[i + 1], px[i + 2], px[i + 3]};
}

// Reads a PNG back as RGBA; empty when it cannot be read.
inline std::vector<uint8_t> loadPng(const std::string& path, int& w, int& h) {
  std::vector<uint8_t> out;
  SDL_Surface* raw = IMG_Load(path.c_str());
  if (!raw) return out;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!s) return out;
  w = s->w;
  h = s->h;
  out.resize(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    std::memcpy(out.data() + static_cast<size_t>(y) * w * 4,
                static_cast<uint8_t*>(s->pixels) + y * s->pitch, static_cast<size_t>(w) * 4);
  SDL_FreeSurface(s);
  return out;
}

}  // namespace velkoro::engine::sdl::testing
