#include "engine/sdl/sdl_sound.h"

#include <cstdio>
#include <fstream>

namespace velkoro::engine::sdl {

SdlSound::SdlSound() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "velkoro: no audio (%s); playing silent\n", SDL_GetError());
    return;
  }
  Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    std::fprintf(stderr, "velkoro: no audio device (%s); playing silent\n", Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  Mix_AllocateChannels(16);
  open_ = true;
}

SdlSound::~SdlSound() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  for (auto& [path, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlSound::load(const std::string& fullPath) {
  auto it = chunks_.find(fullPath);
  if (it != chunks_.end()) return it->second != nullptr || !open_;
  // Decoding needs an open device; silent, a sound counts as loaded when the file is there.
  if (!open_) return std::ifstream(fullPath).good();
  Mix_Chunk* chunk = Mix_LoadWAV(fullPath.c_str());
  if (!chunk)
    std::fprintf(stderr, "velkoro: cannot load sound %s: %s\n", fullPath.c_str(), Mix_GetError());
  chunks_[fullPath] = chunk;
  return chunk != nullptr;
}

void SdlSound::play(const std::string& fullPath) {
  if (!open_ || !load(fullPath)) return;
  // With every channel busy the effect is dropped rather than cutting another short.
  if (Mix_PlayChannel(-1, chunks_[fullPath], 0) >= 0) ++plays_;
}

}  // namespace velkoro::engine::sdl
