#include "app/sounds.h"

namespace velkoro::app {

Sounds::Sounds(const Settings& settings, engine::SoundPlayer& player, std::string resourceRoot)
    : settings_(settings), player_(player), root_(std::move(resourceRoot)) {}

void Sounds::play(std::string_view path) {
  if (!settings_.getBool(settings::soundOn)) return;
  std::string full = root_.empty() ? std::string(path) : root_ + "/" + std::string(path);
  auto it = loaded_.find(full);
  if (it == loaded_.end()) it = loaded_.emplace(full, player_.load(full)).first;
  if (it->second) player_.play(full);
}

void Sounds::setTapSound(engine::DisplayObject& object) {
  object.addTapListener([this](engine::TapEvent&) {
    play(sounds::tap);
    return false;
  });
}

}  // namespace velkoro::app
