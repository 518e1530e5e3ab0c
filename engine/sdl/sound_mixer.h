#pragma once
// The channels sound effects are mixed on: each plays one decoded clip from its start to its end,
// and the device's callback sums whatever is playing into its buffer. Sixteen channels, as a run
// of tile clicks overlaps itself; with all of them busy a new effect is dropped rather than
// cutting another one short.
//
// The mixer knows nothing of devices: the caller hands it buffers (the audio callback, or a test)
// and keeps starts and mixes from running at once (the device's lock).
#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace velkoro::engine::sdl {

// Samples already in the device's format.
using Clip = std::vector<uint8_t>;

class SoundMixer {
 public:
  static constexpr int kChannels = 16;
  // format: the device's sample format (AUDIO_S16SYS and the like); silence: its silence byte.
  explicit SoundMixer(SDL_AudioFormat format, uint8_t silence = 0)
      : format_(format), silence_(silence) {}

  // Starts the clip on a free channel; false when every channel is busy or the clip is empty.
  bool start(std::shared_ptr<const Clip> clip);
  // Fills out with the sum of what is playing (silence when nothing is), clipped to the format's
  // range, and moves every channel on by len bytes; channels whose clip ended are free again.
  void mix(uint8_t* out, int len);
  int playing() const;

  // An SDL audio callback over a mixer passed as its user data.
  static void callback(void* mixer, Uint8* out, int len);

 private:
  struct Channel {
    std::shared_ptr<const Clip> clip;
    size_t at = 0;
  };
  SDL_AudioFormat format_;
  uint8_t silence_;
  std::array<Channel, kChannels> channels_;
};

}  // namespace velkoro::engine::sdl
