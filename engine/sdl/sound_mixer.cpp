/*
 * Holds each started clip in a channel with a shared reference and a byte position, which mix()
 * advances by what it adds to the output until the clip runs out.
 */
#include "engine/sdl/sound_mixer.h"

#include <algorithm>
#include <cstring>

namespace velkoro::engine::sdl {

bool SoundMixer::start(std::shared_ptr<const Clip> clip) {
  if (!clip || clip->empty()) return false;
  for (Channel& c : channels_) {
    if (c.clip) continue;
    c.clip = std::move(clip);
    c.at = 0;
    return true;
  }
  return false;
}

void SoundMixer::mix(uint8_t* out, int len) {
  if (len <= 0) return;
  std::memset(out, silence_, static_cast<size_t>(len));
  for (Channel& c : channels_) {
    if (!c.clip) continue;
    // The last stretch may be shorter than the buffer: with 100 bytes left and len 4096, this clip
    // adds 100 bytes and leaves the rest alone.
    const size_t n = std::min(static_cast<size_t>(len), c.clip->size() - c.at);
    SDL_MixAudioFormat(out, c.clip->data() + c.at, format_, static_cast<Uint32>(n),
                       SDL_MIX_MAXVOLUME);
    c.at += n;
    // An empty Channel releases the clip and lets start() take the slot again.
    if (c.at >= c.clip->size()) c = {};
  }
}

int SoundMixer::playing() const {
  return static_cast<int>(
      std::count_if(channels_.begin(), channels_.end(), [](const Channel& c) { return c.clip; }));
}

void SoundMixer::callback(void* mixer, Uint8* out, int len) {
  static_cast<SoundMixer*>(mixer)->mix(out, len);
}

}  // namespace velkoro::engine::sdl
