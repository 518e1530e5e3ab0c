/*
 * Plays effects through a cache of load results. play and preload both check the sound switch
 * first, then build the full path and go through load, which asks the player for each file once
 * and remembers the outcome.
 */
#include "app/sounds.h"

namespace velkoro::app {

Sounds::Sounds(const Settings& settings, engine::SoundPlayer& player, std::string resourceRoot)
    : settings_(settings), player_(player), root_(std::move(resourceRoot)) {}

std::string Sounds::fullPath(std::string_view path) const {
  // With an empty root, adding the slash would turn the relative path into an absolute one.
  return root_.empty() ? std::string(path) : root_ + "/" + std::string(path);
}

bool Sounds::load(const std::string& full) {
  auto it = loaded_.find(full);
  if (it == loaded_.end()) it = loaded_.emplace(full, player_.load(full)).first;
  return it->second;
}

void Sounds::play(std::string_view path) {
  if (!settings_.getBool(settings::soundOn)) return;
  const std::string full = fullPath(path);
  if (load(full)) player_.play(full);
}

void Sounds::preload(std::span<const std::string_view> paths) {
  if (!settings_.getBool(settings::soundOn)) return;
  for (std::string_view p : paths) load(fullPath(p));
}

void Sounds::setTapSound(engine::DisplayObject& object) {
  object.addTapListener([this](engine::TapEvent&) {
    play(sounds::tap);
    return false;
  });
}

}  // namespace velkoro::app
