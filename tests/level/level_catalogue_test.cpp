// What the catalogue is built with in a running game: the player's last level and the pictures
// a pack was given from the settings, the device, and the configuration's values by key.
#include "level/level_catalogue.h"

#include <gtest/gtest.h>

#include "app/configuration.h"
#include "app/device.h"
#include "tests/level/framing_fixture.h"

namespace velkoro::level::testing {
namespace {

class CatalogueInputsTest : public FramingTest {};

TEST_F(CatalogueInputsTest, ComeFromTheSettingsTheDeviceAndTheConfiguration) {
  presetSettings({{"lastPlayedLevel", 7}, {"packImages", {{"3", 1}, {"5", "many"}}}});
  start();
  const puzzle::CatalogueInputs in = catalogueInputs(ctx());
  EXPECT_EQ(in.isiOS, ctx().device->isiOS);
  EXPECT_EQ(in.lastPlayedLevel, 7);
  ASSERT_TRUE(in.packImages);
  EXPECT_EQ(in.packImages(3), 1.0);
  EXPECT_EQ(in.packImages(4), std::nullopt) << "a pack without an entry";
  EXPECT_EQ(in.packImages(5), std::nullopt) << "an entry that is no number";
  ASSERT_TRUE(in.config);
  for (const char* key : {"imagesInPack", "defTimer"}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(in.config(key).is_null());
    EXPECT_EQ(in.config(key), ctx().config->get(key));
  }
  EXPECT_TRUE(in.config("noSuchKey").is_null());
}

}  // namespace
}  // namespace velkoro::level::testing
