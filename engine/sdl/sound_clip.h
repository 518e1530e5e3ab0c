#pragma once
// A sound effect's file decoded whole into the device's format, ready for the mixer: MP3 through
// libmpg123, WAV through SDL; SDL's audio conversion changes the rate, channels and sample
// format.
#include <SDL.h>

#include <optional>
#include <string>

#include "engine/sdl/sound_mixer.h"

namespace velkoro::engine::sdl {

// Empty when the file is missing, is neither format, or decodes to nothing.
std::optional<Clip> decodeClip(const std::string& path, const SDL_AudioSpec& device);

}  // namespace velkoro::engine::sdl
