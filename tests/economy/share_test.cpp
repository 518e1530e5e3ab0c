// Sharing and following in the running game: the network objects, the follow link chosen once a
// run, the share dialog with the player's networks ("other" alone when none is installed), and
// the reward share dialog that pays once whatever the player picks after.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/settings.h"
#include "comm/systemshare.h"
#include "economy/follow.h"
#include "economy/share_dialogs.h"
#include "economy/share_network.h"
#include "economy/shop_leads.h"
#include "screens/share_icons.h"
#include "tests/screens/menus_fixture.h"

namespace velkoro::economy {
namespace {

using platform::Json;

class ShareTest : public screens::testing::MenusTest {
 protected:
  // The context offers the service by its general type; the cast reaches dialog(), which these
  // tests use to look inside the open dialog.
  ShareDialogs& dialogs() { return static_cast<ShareDialogs&>(*ctx().shareDialog); }
  // Gives the names of the row's children in order, with their "share_" prefix. An empty result
  // means that no row was found.
  std::vector<std::string> rowNetworks() {
    std::vector<std::string> out;
    const auto* row = find(dialogs().dialog().get(), "shareIcons");
    if (!row) return out;
    for (const auto& c : static_cast<const engine::Group*>(row)->children()) out.push_back(c->name);
    return out;
  }
  // The assertion ends only this helper, so a missing button is reported without a tap and the
  // test goes on.
  void pick(const std::string& network) {
    const auto* button = find(dialogs().dialog().get(), "share_" + network);
    ASSERT_NE(button, nullptr) << network;
    tap(*button);
  }
  // Reads back the text file that a share leaves in the documents folder. A missing file reads as
  // an empty string, so a search for the expected words then fails.
  std::string sharedText(const std::string& stem) {
    std::ifstream in(dir_ / "docs" / comm::SystemShare::kFolder / (stem + ".txt"));
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
};

TEST_F(ShareTest, NetworksKnowWhetherTheyAreInstalledFromWhenTheyWereMade) {
  model = "iPhone12,1";
  open();
  // Only whatsapp is named here. Facebook and "other" still count as installed in the table below.
  ctx().share->setInstalledApps("whatsapp");
  struct Case {
    const char* name;
    bool installed;
    const char* colour;
  } cases[] = {{"facebook", true, "#3b5998"},  // always on iOS
               {"twitter", false, "#55acee"},
               {"instagram", false, "#3f729b"},
               {"whatsapp", true, "#2db540"},
               {"other", true, "#b65dcf"}};
  for (const Case& c : cases) {
    ShareNetwork n(c.name, *ctx().shareIcons);
    EXPECT_EQ(n.isInstalled(), c.installed) << c.name;
    EXPECT_EQ(n.getColor(), c.colour) << c.name;
    // The icon path is built from the name, such as res/ui/bttn_whatsapp.png, and is absent for a
    // network that is not installed.
    EXPECT_EQ(n.getIcon(), c.installed ? std::optional<std::string>("res/ui/bttn_" +
                                                                    std::string(c.name) + ".png")
                                       : std::nullopt)
        << c.name;
    EXPECT_EQ(n.getCircleIcon().has_value(), c.installed) << c.name;
  }
  // This object was made while twitter was missing and keeps that answer, whereas one made after
  // the change sees it installed.
  ShareNetwork before("twitter", *ctx().shareIcons);
  ctx().share->setInstalledApps("twitter");
  EXPECT_FALSE(before.isInstalled()) << "decided when made";
  EXPECT_TRUE(ShareNetwork("twitter", *ctx().shareIcons).isInstalled());
}

TEST_F(ShareTest, TheFollowLinkIsTheFirstInstalledNetworkWithALinkChosenOnceARun) {
  // Links belong to networks by position: instagram, twitter, facebook. The "xxx" in first place
  // counts as no link, so an installed instagram is passed over. This order decides, not the order
  // of the installed apps.
  const Json links = Json::array({"xxx", "twitter://user?screen_name=maker", "fb://page/1"});
  struct Case {
    const char* what;
    const char* installed;
    Json links;
    std::optional<std::string> link, name;
  } cases[] = {
      {"instagram has no link, twitter is installed", "instagram,twitter", links,
       "twitter://user?screen_name=maker", "تويتر"},
      {"only facebook", "facebook", links, "fb://page/1", "فيسبوك"},
      {"instagram first when it has a link", "twitter,instagram",
       Json::array({"https://www.instagram.com/maker", "t", "f"}),
       "https://www.instagram.com/maker", "إنستغرام"},
      {"nothing installed", "", links, std::nullopt, std::nullopt},
      {"an empty link counts as none", "twitter", Json::array({"i", "", "f"}), std::nullopt,
       std::nullopt},
      {"links of another type", "twitter", Json::array({1, 2, 3}), std::nullopt, std::nullopt},
      // A value that is not a list counts as absent: the built-in links stand.
      {"no list at all", "twitter", Json("x"), "twitter://user?screen_name=velkorogame", "تويتر"},
      // A shorter list leaves the later networks without links; a longer one has no more.
      {"a list of one", "instagram,twitter,facebook", Json::array({"xxx"}), std::nullopt,
       std::nullopt},
      {"a list of two", "instagram,twitter,facebook", Json::array({"xxx", "t://a"}), "t://a",
       "تويتر"},
      {"a fourth link has no network", "instagram,twitter,facebook",
       Json::array({"xxx", "", 7, "x://more"}), std::nullopt, std::nullopt},
      {"an empty list", "instagram,twitter,facebook", Json::array(), std::nullopt, std::nullopt},
  };
  open();
  for (const Case& c : cases) {
    config.set(app::conf::followUsLinks, c.links);
    ctx().share->setInstalledApps(c.installed);
    // Each row needs a new object, because a link once chosen would be kept for the rows after it.
    Follow follow(*ctx().share, *ctx().config);
    EXPECT_EQ(follow.getMyNetworkLink(), c.link) << c.what;
    EXPECT_EQ(follow.getMyNetworkName(), c.name) << c.what;
  }
  // None at first: the next call looks again; once chosen, it stays for the run.
  config.set(app::conf::followUsLinks, links);
  ctx().share->setInstalledApps("");
  Follow follow(*ctx().share, *ctx().config);
  // A search that finds nothing is not remembered, which is why facebook can be chosen after it is
  // installed. From then on the choice holds, even when only twitter is left.
  EXPECT_FALSE(follow.getMyNetworkLink());
  ctx().share->setInstalledApps("facebook");
  EXPECT_EQ(follow.getMyNetworkLink(), "fb://page/1");
  ctx().share->setInstalledApps("twitter");
  EXPECT_EQ(follow.getMyNetworkLink(), "fb://page/1");
  // The hint shop's "follow" leads to the game's own follow link.
  GameShopLeads leads(ctx());
  // The local object above still holds the facebook link. The game's own choice is separate and is
  // made from the apps installed now.
  EXPECT_EQ(leads.followLink(), "twitter://user?screen_name=maker");
}

TEST_F(ShareTest, WithNoAppInstalledTheRowHasOtherAloneAndTheDialogStaysAfterAPick) {
  open();
  ctx().share->setInstalledApps("");
  int cancelled = 0;
  std::vector<std::string> picked;
  ctx().shareDialog->newDialog({.title = "أنشر اللعبة", .onCancelled = [&] { ++cancelled; }},
                               [&](const std::string& n) { picked.push_back(n); });
  eng().advance(1200);
  EXPECT_EQ(rowNetworks(), (std::vector<std::string>{"share_other"}));
  pick("other");
  // The callback receives the plain network name, without the "share_" prefix of the button.
  EXPECT_EQ(picked, (std::vector<std::string>{"other"}));
  ASSERT_TRUE(dialogs().dialog()) << "a pick leaves the dialog open";
  // The glow keeps sweeping.
  const auto* glow = find(dialogs().dialog().get(), "shareGlow");
  ASSERT_NE(glow, nullptr);
  // The position is sampled at two moments, so a glow that stopped after the dialog appeared would
  // be noticed.
  const double x1 = glow->x;
  eng().advance(900);
  EXPECT_NE(glow->x, x1);
  backKey();
  // The dialog is given up at once by the back key, while its layer is looked for only 800 ms
  // later, after the closing has had time to finish.
  EXPECT_FALSE(dialogs().dialog());
  EXPECT_EQ(cancelled, 0) << "only the close cross cancels";
  eng().advance(800);
  EXPECT_EQ(find(&eng().scenes().current()->view(), "shareDialogLayer"), nullptr);
  EXPECT_EQ(current(), "scene_main_menu") << "the back key closed the dialog, not the menu";

  // Two networks at most, then "other".
  ctx().share->setInstalledApps("whatsapp,instagram,twitter");
  // Three networks are installed, but whatsapp is left out. Twitter comes before instagram
  // although the installed list names them the other way round.
  ctx().shareDialog->newDialog({.title = "t"}, nullptr);
  eng().advance(1200);
  EXPECT_EQ(rowNetworks(),
            (std::vector<std::string>{"share_twitter", "share_instagram", "share_other"}));
  ctx().shareDialog->removeDialog();
  eng().advance(800);
}

// The share count is raised at the first pick but the coins come only 10 s later, so the second
// pick falls inside the wait and must not start another payment.
TEST_F(ShareTest, TheRewardSharePaysOnceAcrossTwoPicksAndSharesEachTime) {
  open();
  ctx().share->setInstalledApps("twitter");
  ctx().shareDialog->showShareDialog(true, 30);
  eng().advance(1200);
  const auto* title = find(dialogs().dialog().get(), "shareTitle");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(static_cast<const engine::TextObject*>(title)->text(), "أنشر اللعبة");
  pick("twitter");
  eng().advance(600);
  EXPECT_NE(sharedText("twitter").find("انضم إلى "), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "docs" / "share_icon.png"));
  EXPECT_EQ(ctx().settings->getInt(app::settings::shareTimes), 1);
  EXPECT_EQ(ctx().wallet->coins(), 0) << "paid 10 s after the pick";
  eng().advance(3000);
  pick("other");  // past the row's 3 s guard
  // By the end 13.6 s have passed since the first pick and 10 s since the second. A payment for
  // each would give 60, so 30 shows that only one was made.
  eng().advance(10000);
  EXPECT_EQ(ctx().wallet->coins(), 30);
  // The "other" choice shares through the file named "panel", with a different text from
  // twitter's.
  EXPECT_NE(sharedText("panel").find("لا تفوتكم هذه اللعبة الرائعة "), std::string::npos);
  // A later run, a new dialog: shared without paying.
  open();
  ctx().shareDialog->showShareDialog(true, 30);
  eng().advance(1200);
  pick("other");
  // Longer than the 10 s delay, so a reward wrongly started by this pick would already be in the
  // wallet.
  eng().advance(11000);
  EXPECT_EQ(ctx().wallet->coins(), 0);
}

}  // namespace
}  // namespace velkoro::economy
