#include "engine/sdl/sdl_sound.h"

#ifndef __EMSCRIPTEN__
#include <alsa/asoundlib.h>
#endif

#include <cstdio>
#include <fstream>

#include "engine/platform/log.h"
#include "engine/sdl/sound_clip.h"

namespace velkoro::engine::sdl {

namespace {
// ALSA writes its own lines to the console when a machine has no sound card ("cannot find card
// '0'" and the like), from inside SDL's attempt to open it; the game already says nothing and
// plays on silent, so those lines are dropped.
#ifndef __EMSCRIPTEN__
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}
#endif

// CD-quality stereo. The device is opened with no changes allowed (SDL converts for a device
// that wants something else), so this is the format every effect is decoded to, also before the
// device is open.
SDL_AudioSpec wantedSpec() {
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  return want;
}
}  // namespace

SdlSound::SdlSound(Opening opening) {
  if (opening == Opening::Now) {
    openDevice();
  } else {
    opener_ = SDL_CreateThread(
        [](void* self) {
          static_cast<SdlSound*>(self)->openDevice();
          return 0;
        },
        "velkoro-sound", this);
    if (!opener_) openDevice();
  }
}

void SdlSound::join() {
  if (!opener_) return;
  SDL_WaitThread(opener_, nullptr);
  opener_ = nullptr;
}

void SdlSound::openDevice() {
#ifndef __EMSCRIPTEN__
  snd_lib_error_set_handler(quietAlsa);
#endif
  bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (ok) {
    SDL_AudioSpec want = wantedSpec();
    want.callback = SoundMixer::callback;
    mixer_.emplace(want.format);
    want.userdata = &*mixer_;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &spec_, 0);
    ok = device_ != 0;
    if (ok) {
      SDL_PauseAudioDevice(device_, 0);
    } else {
      mixer_.reset();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  }
  open_ = ok;
  settled_.store(true, std::memory_order_release);
}

SdlSound::~SdlSound() {
  join();
  if (!open_) return;
  SDL_CloseAudioDevice(device_);  // the callback has stopped once this returns
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlSound::open() {
  join();
  return open_;
}

bool SdlSound::load(const std::string& fullPath) {
  auto it = clips_.find(fullPath);
  if (it != clips_.end()) return it->second != nullptr;
  // Without a device (for good, silent) a sound counts as loaded when its file is there, and
  // nothing is decoded. While the device is still being opened the sound is decoded all the same,
  // in the format the device is opened with, so that a sound loaded early (a level's, before the
  // level starts) costs nothing when it is first played.
  if (settled() && !open_) return std::ifstream(fullPath).good();
  std::optional<Clip> clip = decodeClip(fullPath, wantedSpec());
  ++decodes_;
  if (!clip) platform::log::warning("velkoro: cannot load sound %s", fullPath.c_str());
  auto& slot = clips_[fullPath];
  if (clip) slot = std::make_shared<const Clip>(std::move(*clip));
  return slot != nullptr;
}

void SdlSound::play(const std::string& fullPath) {
  if (!ready() || !load(fullPath)) return;
  SDL_LockAudioDevice(device_);
  const bool started = mixer_->start(clips_[fullPath]);
  SDL_UnlockAudioDevice(device_);
  if (started) ++plays_;
}

}  // namespace velkoro::engine::sdl
