/*
 * Checks the sharing bridge from outside: each test calls it, then looks at what it left in the
 * documents folder, on the headless clipboard or among the opened links. The fixture gives every
 * test its own folder tree and an Android bridge, while the uptime test builds further bridges for
 * other devices. The installed-apps variable belongs to the whole process, so it is cleared before
 * and after each test.
 */
#include "comm/systemshare.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/native_headless.h"
#include "tests/core/engine_fixture.h"

using namespace velkoro;
using comm::SystemShare;
using platform::Folder;

namespace {

app::Device deviceFor(const std::string& model, const std::string& env = "device") {
  app::DeviceFacts f;
  f.model = model;
  f.environment = env;
  return app::Device(f);
}

class SystemShareTest : public ::testing::Test {
 protected:
  void SetUp() override { unsetenv(SystemShare::kInstalledEnv); }
  void TearDown() override {
    unsetenv(SystemShare::kInstalledEnv);
    std::filesystem::remove_all(dir_);
  }
  std::string doc(const std::string& name) { return files.read(name, Folder::Documents).value(); }

  // Members are built in this order: the folders need the directory, and the bridge needs the
  // files, the native layer and the device.
  std::filesystem::path dir_ = velkoro::testing::freshDir("share");
  platform::Files files{(dir_ / "res").string(), (dir_ / "docs").string(), (dir_ / "tmp").string()};
  engine::HeadlessNative native;
  app::Device android = deviceFor("Pixel 7");
  SystemShare bridge{files, native, android};
};

}  // namespace

TEST_F(SystemShareTest, InstalledAppsComeFromTheEnvironmentOrTheOverride) {
  for (const char* n : {"facebook", "twitter", "instagram", "whatsapp"}) {
    EXPECT_FALSE(bridge.isServiceInstalled(n)) << n;
  }
  // Set after the bridge was built, so the list has to be read at the query. The space, the
  // capitals and the empty entry are deliberate: " WhatsApp" must match "whatsapp".
  setenv(SystemShare::kInstalledEnv, "instagram, WhatsApp,,telegram", 1);
  EXPECT_TRUE(bridge.isServiceInstalled("instagram"));
  EXPECT_TRUE(bridge.isServiceInstalled("whatsapp"));
  EXPECT_FALSE(bridge.isServiceInstalled("facebook"));
  EXPECT_FALSE(bridge.isServiceInstalled("telegram"));  // not one of the game's networks
  EXPECT_FALSE(bridge.isServiceInstalled(""));
  // An override replaces the environment's list instead of adding to it; nullopt brings that list
  // back.
  bridge.setInstalledApps("twitter");
  EXPECT_TRUE(bridge.isServiceInstalled("twitter"));
  EXPECT_FALSE(bridge.isServiceInstalled("instagram"));
  bridge.setInstalledApps(std::nullopt);
  EXPECT_TRUE(bridge.isServiceInstalled("instagram"));
}

TEST_F(SystemShareTest, ShareLeavesThePictureAndTextAndFillsTheClipboard) {
  // The explicit length of 9 keeps the bytes after the NUL; without it the string would end after
  // "PNG".
  ASSERT_TRUE(files.write("share_icon.png", Folder::Documents, std::string("\x89PNG\0data", 9)));
  const std::string picture = *files.path("share_icon.png", Folder::Documents);
  bridge.share("twitter", "انضم إلى #برنقوز", picture);
  EXPECT_EQ(doc("shared/twitter.png"), std::string("\x89PNG\0data", 9));
  EXPECT_EQ(doc("shared/twitter.txt"), "انضم إلى #برنقوز");
  EXPECT_EQ(native.clipboardText(), "انضم إلى #برنقوز");

  bridge.systemSharePanel("لا تفوتكم هذه اللعبة الرائعة", picture);
  EXPECT_EQ(doc("shared/panel.txt"), "لا تفوتكم هذه اللعبة الرائعة");
  EXPECT_TRUE(files.exists("shared/panel.png", Folder::Documents));
  EXPECT_EQ(native.clipboardText(), "لا تفوتكم هذه اللعبة الرائعة");

  // A later share without its picture does not keep the old one.
  bridge.share("twitter", "again", *files.path("missing.png", Folder::Documents));
  EXPECT_FALSE(files.exists("shared/twitter.png", Folder::Documents));
  EXPECT_EQ(doc("shared/twitter.txt"), "again");
}

TEST_F(SystemShareTest, OnlyTheGamesOwnPicturesAndNetworksAreUsed) {
  const std::string outside = (dir_ / "secret.png").string();
  std::filesystem::create_directories(dir_);
  files.write("x.png", Folder::Documents, "pic");
  {
    std::FILE* f = std::fopen(outside.c_str(), "wb");
    std::fputs("secret", f);
    std::fclose(f);
  }
  bridge.share("facebook", "t", outside);
  EXPECT_FALSE(files.exists("shared/facebook.png", Folder::Documents));
  // This path begins with the documents root but resolves to the same outside file, so comparing
  // prefixes would not be enough. The text is still written when the picture is refused.
  bridge.share("facebook", "t", files.root(Folder::Documents) + "/../secret.png");
  EXPECT_FALSE(files.exists("shared/facebook.png", Folder::Documents));
  EXPECT_EQ(doc("shared/facebook.txt"), "t");

  // From docs/shared, two steps up would put evil.txt directly in the test's directory, where the
  // last check looks. The picture is a valid one, so only the name can stop these shares.
  bridge.share("../../evil", "t", *files.path("x.png", Folder::Documents));
  bridge.share("other", "t", *files.path("x.png", Folder::Documents));
  EXPECT_FALSE(files.exists("shared/other.txt", Folder::Documents));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "evil.txt"));
}

TEST_F(SystemShareTest, OpenAppAndUptime) {
  EXPECT_TRUE(bridge.openApp("instagram://user?username=maker"));
  EXPECT_FALSE(bridge.openApp("javascript:alert(1)"));
  EXPECT_EQ(native.openedUrls, (std::vector<std::string>{"instagram://user?username=maker"}));

  double ms = 123456;
  // The source captures the local by reference, so it may only be called while this test body
  // runs.
  bridge.setUptimeSource([&] { return ms; });
  EXPECT_EQ(bridge.getUpTime(), 123456);
  SystemShare iphone(files, native, deviceFor("iPhone14,2"));
  iphone.setUptimeSource([&] { return ms; });
  EXPECT_EQ(iphone.getUpTime(), 123.456);  // seconds on iOS
  // An iPhone model in the simulator keeps milliseconds: 123456 stays whole, where the device
  // gives 123456 / 1000 = 123.456.
  SystemShare simulatedIphone(files, native, deviceFor("iPhone14,2", "simulator"));
  simulatedIphone.setUptimeSource([&] { return ms; });
  EXPECT_EQ(simulatedIphone.getUpTime(), 123456);

  // The real source never goes back.
  SystemShare real(files, native, android);
  // Two quick readings may be equal, hence GE for the second.
  double a = real.getUpTime(), b = real.getUpTime();
  EXPECT_GT(a, 0);
  EXPECT_GE(b, a);
}
