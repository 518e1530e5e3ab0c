#pragma once
// Sound effects on SDL2_mixer. Every effect is a decoded chunk, so the same effect can overlap
// itself (a run of tile clicks); a machine with no audio device leaves the game silent.
#include <SDL.h>
#include <SDL_mixer.h>

#include <string>
#include <unordered_map>

#include "engine/core/backend.h"

namespace velkoro::engine::sdl {

class SdlSound : public SoundPlayer {
 public:
  // Opens the default device; failing that the player stays silent.
  SdlSound();
  ~SdlSound() override;
  SdlSound(const SdlSound&) = delete;
  SdlSound& operator=(const SdlSound&) = delete;

  bool load(const std::string& fullPath) override;
  void play(const std::string& fullPath) override;
  bool open() const { return open_; }
  int plays() const { return plays_; }  // effects handed to the mixer

 private:
  bool open_ = false;
  int plays_ = 0;
  // A failed load stays remembered as null, so a missing file costs one line, not one per play.
  std::unordered_map<std::string, Mix_Chunk*> chunks_;
};

}  // namespace velkoro::engine::sdl
