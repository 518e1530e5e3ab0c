// The ask-a-friend view: the board moved into a framed snapshot and given back exactly as it
// was, the ways it closes, and a share through the share bridge with the saved picture.
#include "level/ask_friend_view.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/configuration.h"
#include "comm/systemshare.h"
#include "tests/doubles/frame_doubles.h"
#include "tests/level/chrome_parts.h"

namespace velkoro::level {
namespace {

// Opens the ask-a-friend view with the footer's send-question button and follows the question area
// on its loan: opening moves it into the snapshot's group at a new scale, and the closing tests
// expect it back in the host exactly as build() made it. SetUp leaves a built, shown footer, and
// openView() goes on from there by tapping and letting time pass. Tests share the fixture's qArea,
// blocks, header and footer, and read saved pictures and shares back from the docs folder.
class AskFriendTest : public testing::LevelChromeTest {
 protected:
  void SetUp() override {
    LevelChromeTest::SetUp();
    build();
    footer->show(0, 0);
    eng().advance(50);
  }
  // Asked of the current footer on every call, since build() and restartGame() replace the footer
  // and a kept reference could outlive it.
  AskFriendView& view() { return footer->askFriend(); }
  void openView() {
    tap(*footer->sendQuestion);
    // A fatal assertion leaves only this helper; the calling test goes on after it.
    ASSERT_TRUE(view().showing());
    eng().advance(1000);  // the share buttons have grown in
  }
  // Looks two levels down, in the dialog's "shareIcons" group and then for "share_" plus the
  // network. Gives null when that network has no button, so callers assert the result before
  // tapping.
  std::shared_ptr<engine::Group> shareButton(const std::string& network) {
    for (const auto& c : view().dialog()->children())
      if (c->name == "shareIcons")
        for (const auto& b : static_cast<engine::Group&>(*c).children())
          if (b->name == "share_" + network) return std::static_pointer_cast<engine::Group>(b);
    return nullptr;
  }
  // The documents folder as another program sees it once the game has put away what it saves.
  std::string readDoc(const std::string& name) {
    // Writes may still be queued, so without the flush an older file or none would be read. A file
    // that cannot be opened gives an empty string, not an error.
    eng().files().flushWrites();
    std::ifstream in(dir_ / "docs" / name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // Needed beside readDoc(), which gives the same empty string for a missing file and an empty
  // one.
  bool docExists(const std::string& name) {
    eng().files().flushWrites();
    return std::filesystem::exists(dir_ / "docs" / name);
  }
  // Signed out, an unlocked achievement waits in the store "aches" under its iOS identifier.
  bool askFriendUnlocked() {
    // A plain text search, so it depends on the store being written with no space after the colon.
    return readDoc("aches").find("\"velkoro_askFriend\":true") != std::string::npos;
  }
  // The question area is back where it was, at its scale, behind everything.
  void expectRestored() {
    // The numbers below are those build() sets with no banner (y is 711 - 0); a change there has
    // to be made here too.
    EXPECT_EQ(qArea->parent(), &host());
    EXPECT_EQ(host().indexOf(qArea.get()), 0);
    EXPECT_EQ(qArea->x, 400);
    EXPECT_EQ(qArea->y, 711);
    EXPECT_EQ(qArea->xScale, 1.2);
    EXPECT_EQ(qArea->yScale, 1.2);
    EXPECT_EQ(blocks->x, -36);
    EXPECT_EQ(blocks->y, 10);
    EXPECT_FALSE(qArea->removed());
  }
};

TEST_F(AskFriendTest, TheBoardGoesIntoAFramedSnapshot) {
  // k is 520 / 276, about 1.884, the scale at which the 276 square fills the snapshot. S is the
  // smaller of 680 and 520, and T comes to about 70.4.
  openView();
  // A box of 216 x 72 makes a square of side 276, fitted into 680 x 520.
  const double side = 276, k = 520 / side, S = 520, T = 72 * S / 532;
  EXPECT_NEAR(view().side(), S, 1e-9);
  ASSERT_TRUE(view().shareSnap());
  EXPECT_EQ(view().shareSnap()->width(), S);
  EXPECT_EQ(view().shareSnap()->height(), S);
  EXPECT_EQ(qArea->parent(), &view().shareSnap()->group());
  EXPECT_NEAR(qArea->xScale, k, 1e-9);
  EXPECT_EQ(qArea->x, 0);
  EXPECT_EQ(qArea->y, 0);
  // The tiles stand at 0, 72 and 144, so their middle is at 72; blocks at -72 brings that middle
  // to the area's origin.
  EXPECT_EQ(blocks->x, -72);
  EXPECT_EQ(blocks->y, 0);
  const auto& mask = view().maskedGroup()->mask;
  ASSERT_TRUE(mask);
  EXPECT_NEAR(mask->xScale, S / 531, 1e-9);
  EXPECT_NEAR(mask->yScale, (S + T) / 532, 1e-9);
  EXPECT_NEAR(mask->y, -T / 2, 1e-9);
  EXPECT_EQ(view().dialog()->x, 400);
  EXPECT_EQ(view().dialog()->y, 711);
  // Stacking: the background copy, then header and footer, then the view over everything.
  EXPECT_EQ(host().children().at(0)->name, "shareBackground") << "standing in for the board";
  EXPECT_LT(host().indexOf(header->headerGroup.get()), host().indexOf(view().shareGroup().get()));
  EXPECT_LT(host().indexOf(footer->footerGroup.get()), host().indexOf(view().shareGroup().get()));
  EXPECT_EQ(host().children().back(), view().shareGroup());
  EXPECT_TRUE(eng().scenes().backKeys().has(engine::BackLayer::Overlay));
}

TEST_F(AskFriendTest, TheBackKeyClosesTheViewAndGivesTheBoardBack) {
  openView();
  // The test's own pointer, so that removed() can still be asked after the view has closed.
  auto group = view().shareGroup();
  backKey();
  EXPECT_FALSE(view().showing());
  // Checked before any time passes: the board returns at once, while the view's group may take up
  // to the 1500 ms below to go.
  expectRestored();
  EXPECT_FALSE(eng().scenes().backKeys().has(engine::BackLayer::Overlay));
  eng().advance(1500);
  EXPECT_TRUE(group->removed());
  for (const auto& c : host().children()) EXPECT_NE(c->name, "shareBackground");
  EXPECT_EQ(eng().scenes().currentName(), "host") << "the key went no further";
  EXPECT_EQ(native_.exitRequests, 0);
}

TEST_F(AskFriendTest, TheCrossClosesTheView) {
  openView();
  // The frame's cross is its first image after the corners: find it by its place, top left.
  const engine::Bounds d = view().dialog()->contentBounds();
  // Counted from bounds read after openView() has let the dialog settle; a change to the frame's
  // layout moves this point.
  tap(d.xMin + 44 + 5, d.yMin + 44);
  EXPECT_FALSE(view().showing());
  expectRestored();
}

TEST_F(AskFriendTest, TheHeadersBackClosesTheViewAndStaysOnTheLevel) {
  openView();
  // True means the press was used up in closing the view. The second press returns false and leads
  // to scene_levels.
  EXPECT_TRUE(header->backPressed());
  EXPECT_FALSE(view().showing());
  expectRestored();
  eng().advance(500);
  EXPECT_EQ(eng().scenes().currentName(), "host");
  EXPECT_FALSE(header->backPressed()) << "with the view shut, back leaves";
  eng().advance(500);
  EXPECT_EQ(eng().scenes().currentName(), "scene_levels");
}

TEST_F(AskFriendTest, ShareTextPerNetwork) {
  const std::string links = ctx().config->getString(app::conf::socialPostLinks);
  const std::string noLink = ctx().config->getString(app::conf::socialTextNoLink);
  ASSERT_FALSE(links.empty());
  // Were the two texts equal, the checks below could not tell Instagram's text from the others'.
  ASSERT_NE(links, noLink);
  EXPECT_EQ(view().shareText("instagram"), std::string(AskFriendView::kShareText) + noLink);
  for (const char* n : {"facebook", "twitter", "whatsapp", "other"})
    EXPECT_EQ(view().shareText(n), std::string(AskFriendView::kShareText) + links) << n;
}

TEST_F(AskFriendTest, ChoosingANetworkSavesThePictureAndShares) {
  restartGame("iPhone14,2", "device");  // where the view stays open after sharing
  // restartGame() has dropped the parts SetUp built, so they are made and shown again before
  // openView() uses the footer.
  build();
  footer->show(0, 0);
  eng().advance(50);
  ctx().share->setInstalledApps("whatsapp");
  openView();
  auto whatsapp = shareButton("whatsapp");
  ASSERT_TRUE(whatsapp);
  ASSERT_TRUE(shareButton("other"));
  tap(*whatsapp);
  ASSERT_EQ(backend_->captures.size(), 1u);
  EXPECT_EQ(backend_->captures[0].path, (dir_ / "docs" / "sharefile.png").string());
  const auto& held = backend_->captures[0].children;
  EXPECT_NE(std::find(held.begin(), held.end(), "makerTag"), held.end())
      << "the maker's tag is in the saved picture";
  // The tag joins the group for the capture only, so the player's open view does not keep it.
  for (const auto& c : view().maskedGroup()->children()) EXPECT_NE(c->name, "makerTag");
  EXPECT_EQ(readDoc("sharefile.png"), "picture");

  // Brackets the wait of about 1000 ms: nothing at 990, the achievement by 1010, the shared files
  // by 1210.
  eng().advance(990);
  EXPECT_FALSE(askFriendUnlocked());
  EXPECT_FALSE(docExists("shared/whatsapp.txt"));
  eng().advance(20);
  EXPECT_TRUE(askFriendUnlocked());
  eng().advance(200);
  EXPECT_EQ(readDoc("shared/whatsapp.txt"), view().shareText("whatsapp"));
  EXPECT_EQ(readDoc("shared/whatsapp.png"), "picture");
  EXPECT_TRUE(view().showing()) << "iOS keeps the view open";
}

TEST_F(AskFriendTest, OtherOpensTheSharePanelAndAndroidClosesTheView) {
  // With no app listed as installed, "other" must still have its button.
  ctx().share->setInstalledApps("");
  openView();
  auto other = shareButton("other");
  ASSERT_TRUE(other);
  tap(*other);
  eng().advance(1250);
  EXPECT_EQ(readDoc("shared/panel.txt"), view().shareText("other"));
  EXPECT_FALSE(view().showing()) << "on Android the view closes after the share";
  expectRestored();
}

TEST_F(AskFriendTest, APictureClueStandsBehindTheBlocksWhileTheViewIsOpen) {
  // Works after build() because the shareSubject callback reads the flag when it is called, not
  // when the footer is made.
  pictureClue = true;
  openView();
  std::shared_ptr<engine::DisplayObject> picture;
  for (const auto& c : qArea->children())
    if (c->name == "shareCluePicture") picture = c;
  ASSERT_TRUE(picture);
  // Children are drawn in index order, so one place before the blocks is directly behind them.
  EXPECT_EQ(qArea->indexOf(picture.get()) + 1, qArea->indexOf(blocks.get()));
  EXPECT_EQ(picture->alpha, 0.75);
  // In the question area's own units: the same 276 square that the area's scale takes to 520.
  EXPECT_EQ(picture->width(), 276);
  backKey();
  eng().advance(1000);
  EXPECT_TRUE(picture->removed());
  for (const auto& c : qArea->children()) EXPECT_NE(c->name, "shareCluePicture");
}

}  // namespace
}  // namespace velkoro::level
