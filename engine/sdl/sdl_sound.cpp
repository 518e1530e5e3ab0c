#include "engine/sdl/sdl_sound.h"

#include <alsa/asoundlib.h>

#include <cstdio>
#include <fstream>

namespace velkoro::engine::sdl {

namespace {
// ALSA writes its own lines to the console when a machine has no sound card ("cannot find card
// '0'" and the like), from inside SDL's attempt to open it; the game already says nothing and
// plays on silent, so those lines are dropped.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}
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
  snd_lib_error_set_handler(quietAlsa);
  bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (ok) {
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    ok = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
    if (ok) {
      Mix_AllocateChannels(16);
    } else {
      Mix_Quit();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  }
  open_ = ok;
  settled_.store(true, std::memory_order_release);
}

SdlSound::~SdlSound() {
  join();
  if (!open_) return;
  Mix_HaltChannel(-1);
  for (auto& [path, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlSound::open() {
  join();
  return open_;
}

bool SdlSound::load(const std::string& fullPath) {
  // Decoding needs an open device; until then (and for good, silent) a sound counts as loaded
  // when its file is there, and nothing is remembered, so it is decoded once a device is open.
  if (!ready()) {
    auto it = chunks_.find(fullPath);
    return it != chunks_.end() ? it->second != nullptr : std::ifstream(fullPath).good();
  }
  auto it = chunks_.find(fullPath);
  if (it != chunks_.end()) return it->second != nullptr;
  Mix_Chunk* chunk = Mix_LoadWAV(fullPath.c_str());
  if (!chunk)
    std::fprintf(stderr, "velkoro: cannot load sound %s: %s\n", fullPath.c_str(), Mix_GetError());
  chunks_[fullPath] = chunk;
  return chunk != nullptr;
}

void SdlSound::play(const std::string& fullPath) {
  if (!ready() || !load(fullPath)) return;
  // With every channel busy the effect is dropped rather than cutting another short.
  if (Mix_PlayChannel(-1, chunks_[fullPath], 0) >= 0) ++plays_;
}

}  // namespace velkoro::engine::sdl
