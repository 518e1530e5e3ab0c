#pragma once
// The layer in front of every screen and behind the dialogs: what outlives a change of screen
// (the maker's tag, a banner or a picture of a promotion) stands there, so that a screen sliding
// in does not cover it and a dialog still comes on top of it.
#include "engine/core/engine.h"

namespace velkoro::screens {

engine::Group& frontLayer(engine::Engine& engine);

}  // namespace velkoro::screens
