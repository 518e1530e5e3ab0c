// The scene names: every screen the game leads to is registered by the game's own registration
// (game/scenes.cpp), so a name without a screen behind it fails here instead of leaving a player
// on a screen that logs and does nothing.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/scene_names.h"
#include "tests/level/framing_fixture.h"

namespace velkoro::level::testing {
namespace {

// Screens still being built elsewhere (the main menu and the packs screen come with the menus, the
// hint shop with the hints). Each name comes off this list when its screen is registered: the
// test fails until it does, so the list never hides a screen that exists.
const std::set<std::string> kNotYetRegistered = {};

TEST_F(FramingTest, EveryScreenTheGameLeadsToIsRegistered) {
  for (const char* name : app::scene::ledTo) keepGameScene(name);
  start();
  for (const char* name : app::scene::ledTo) {
    const bool registered = eng().scenes().registered(name);
    if (kNotYetRegistered.count(name)) {
      EXPECT_FALSE(registered) << name << " is registered now: take it off kNotYetRegistered";
    } else {
      EXPECT_TRUE(registered) << name << " is led to but no screen is registered under it";
    }
  }
}

}  // namespace
}  // namespace velkoro::level::testing
