#pragma once
// Sound effects on an SDL audio device. Every effect is decoded whole once (sound_clip) and played
// on the mixer's channels (sound_mixer), so the same effect can overlap itself (a run of tile
// clicks); a machine with no audio device leaves the game silent, with no word on the console
// from the sound libraries.
//
// Opening a device can take a tenth of a second (more where there is none and every driver is
// tried), so the backend opens it on a thread of its own while the first frames are drawn:
// effects asked for before it is open are not played, and nothing waits for it. Effects loaded
// meanwhile are decoded all the same, in the format the device is opened with.
//
// The effects are a handful of short MP3s; a general-purpose mixing library would bring a decoder
// for every format there is (and their libraries) into every start, so the channels are ours and
// the decoding is libmpg123's.
#include <SDL.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/core/backend.h"
#include "engine/sdl/sound_mixer.h"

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
  int plays() const { return plays_; }      // effects handed to the mixer
  int decodes() const { return decodes_; }  // decodings tried (each file once for the run)

 private:
  void openDevice();
  bool ready() const { return settled() && open_; }

  bool open_ = false;  // written before settled_, read after it
  std::atomic<bool> settled_{false};
  // An SDL thread, not a std::thread: SDL frees what it keeps per thread (its error text) only
  // for the threads it started.
  SDL_Thread* opener_ = nullptr;
  void join();
  SDL_AudioDeviceID device_ = 0;
  SDL_AudioSpec spec_{};
  std::optional<SoundMixer> mixer_;  // made with the device, in its format
  int plays_ = 0;
  int decodes_ = 0;
  // A failed load stays remembered as null, so a missing file costs one line, not one per play.
  std::unordered_map<std::string, std::shared_ptr<const Clip>> clips_;
};

}  // namespace velkoro::engine::sdl
