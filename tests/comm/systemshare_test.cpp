#include "comm/systemshare.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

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
  setenv(SystemShare::kInstalledEnv, "instagram, WhatsApp,,telegram", 1);
  EXPECT_TRUE(bridge.isServiceInstalled("instagram"));
  EXPECT_TRUE(bridge.isServiceInstalled("whatsapp"));
  EXPECT_FALSE(bridge.isServiceInstalled("facebook"));
  EXPECT_FALSE(bridge.isServiceInstalled("telegram"));  // not one of the game's networks
  EXPECT_FALSE(bridge.isServiceInstalled(""));
  bridge.setInstalledApps("twitter");
  EXPECT_TRUE(bridge.isServiceInstalled("twitter"));
  EXPECT_FALSE(bridge.isServiceInstalled("instagram"));
  bridge.setInstalledApps(std::nullopt);
  EXPECT_TRUE(bridge.isServiceInstalled("instagram"));
}

TEST_F(SystemShareTest, ShareLeavesThePictureAndTextAndFillsTheClipboard) {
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

// A platform with a share sheet, as the browser's: it takes the share or declines it.
class SheetNative : public engine::HeadlessNative {
 public:
  bool takes = true;
  std::vector<std::pair<std::string, std::string>> shown;  // text, picture path
  bool shareSheet(const std::string& text, const std::string& picturePath) override {
    shown.emplace_back(text, picturePath);
    return takes;
  }
};

TEST_F(SystemShareTest, TheShareSheetGetsTheTextAndTheKeptPictureOrTheClipboardGetsTheText) {
  ASSERT_TRUE(files.write("share_icon.png", Folder::Documents, "png"));
  const std::string picture = *files.path("share_icon.png", Folder::Documents);
  const std::string missing = *files.path("missing.png", Folder::Documents);
  struct Case {
    const char* what;
    bool sheetTakes;
    const char* network;  // "" for the system panel
    std::string picture;
    std::string keptAs;  // the picture the sheet is given, "" for none
  };
  const Case cases[] = {
      {"panel, taken", true, "", picture, "shared/panel.png"},
      {"network, taken", true, "whatsapp", picture, "shared/whatsapp.png"},
      {"no picture, taken", true, "", missing, ""},
      {"declined", false, "", picture, "shared/panel.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SheetNative sheet;
    sheet.takes = c.sheetTakes;
    SystemShare withSheet(files, sheet, android);
    const std::string text = std::string("نص ") + c.what;
    if (*c.network) {
      withSheet.share(c.network, text, c.picture);
    } else {
      withSheet.systemSharePanel(text, c.picture);
    }
    ASSERT_EQ(sheet.shown.size(), 1u);
    EXPECT_EQ(sheet.shown[0].first, text);
    // The copy in the share folder, not the caller's file, which may change or go meanwhile.
    EXPECT_EQ(sheet.shown[0].second,
              c.keptAs.empty() ? std::string() : *files.path(c.keptAs, Folder::Documents));
    if (c.sheetTakes) {
      EXPECT_EQ(sheet.clipboardText(), std::nullopt);
    } else {
      EXPECT_EQ(sheet.clipboardText(), text);
    }
  }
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
  bridge.share("facebook", "t", files.root(Folder::Documents) + "/../secret.png");
  EXPECT_FALSE(files.exists("shared/facebook.png", Folder::Documents));
  EXPECT_EQ(doc("shared/facebook.txt"), "t");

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
  bridge.setUptimeSource([&] { return ms; });
  EXPECT_EQ(bridge.getUpTime(), 123456);
  SystemShare iphone(files, native, deviceFor("iPhone14,2"));
  iphone.setUptimeSource([&] { return ms; });
  EXPECT_EQ(iphone.getUpTime(), 123.456);  // seconds on iOS
  SystemShare simulatedIphone(files, native, deviceFor("iPhone14,2", "simulator"));
  simulatedIphone.setUptimeSource([&] { return ms; });
  EXPECT_EQ(simulatedIphone.getUpTime(), 123456);

  // The real source never goes back.
  SystemShare real(files, native, android);
  double a = real.getUpTime(), b = real.getUpTime();
  EXPECT_GT(a, 0);
  EXPECT_GE(b, a);
}
