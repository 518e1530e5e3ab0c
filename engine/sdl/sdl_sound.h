#pragma once
// Sound effects on SDL2_mixer. Every effect is a decoded chunk, so the same effect can overlap
// itself (a run of tile clicks); a machine with no audio device leaves the game silent, with no
// word on the console from the sound libraries.
//
// Opening a device can take a tenth of a second (more where there is none and every driver is
// tried), so the backend opens it on a thread of its own while the first frames are drawn:
// effects asked for before it is open are not played, and nothing waits for it.
#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <string>
#include <unordered_map>

#include "engine/core/backend.h"

namespace velkoro::engine::sdl {

class SdlSound : public SoundPlayer {
 public:
  enum class Opening { Now, InBackground };
  // Opens the default device (SDL_AUDIODRIVER or the hint chooses the driver); failing that the
  // player stays silent.
  explicit SdlSound(Opening opening = Opening::Now);
  ~SdlSound() override;
  SdlSound(const SdlSound&) = delete;
  SdlSound& operator=(const SdlSound&) = delete;

  bool load(const std::string& fullPath) override;
  void play(const std::string& fullPath) override;
  // Whether a device is open, once the opening is over (this waits for it).
  bool open();
  // Whether the opening is over, with or without a device.
  bool settled() const { return settled_.load(std::memory_order_acquire); }
  int plays() const { return plays_; }  // effects handed to the mixer

 private:
  void openDevice();
  bool ready() const { return settled() && open_; }

  bool open_ = false;  // written before settled_, read after it
  std::atomic<bool> settled_{false};
  // An SDL thread, not a std::thread: SDL frees what it keeps per thread (its error text) only
  // for the threads it started.
  SDL_Thread* opener_ = nullptr;
  void join();
  int plays_ = 0;
  // A failed load stays remembered as null, so a missing file costs one line, not one per play.
  std::unordered_map<std::string, Mix_Chunk*> chunks_;
};

}  // namespace velkoro::engine::sdl
