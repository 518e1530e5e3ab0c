// Every resource the game's code names, and every one its screens are built from, must be in the
// generated resource folder, at the size the layout assumes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/image_info.h"
#include "tests/res/literal_scan.h"

namespace velkoro::restest {
namespace {

namespace fs = std::filesystem;

const fs::path kRes = VELKORO_TEST_RES_DIR;
const fs::path kSource = VELKORO_SOURCE_DIR;

TEST(LiteralScan, FindsTheLiteralsTheCompilerSees) {
  struct Case {
    const char* source;
    std::vector<std::string> literals;
  };
  const Case cases[] = {
      {R"(auto a = "res/ui/a.png"; auto b = "x";)", {"res/ui/a.png", "x"}},
      // Comments are not code.
      {"// \"res/ui/commented.png\"\nint x; /* \"res/ui/block.png\" */ f(\"y\");", {"y"}},
      // Escaped quotes stay inside, and a quote character does not open a string.
      {R"(s = "a \"q\" b"; c = '"'; d = "e";)", {"a \"q\" b", "e"}},
      // Digit separators are not character literals.
      {"n = 1'000'000; s = \"res/sounds/x.mp3\";", {"res/sounds/x.mp3"}},
      // Adjacent literals are one, even across a line break; a comma parts them.
      {"p = \"res/ui/\" \"bttn.png\"; q = \"res/mask/\"\n  \"m.png\"; f(\"a\", \"b\");",
       {"res/ui/bttn.png", "res/mask/m.png", "a", "b"}},
      // Raw strings are read whole, prefixed or not, quotes and all.
      {"r = R\"(res/ui/\"raw\".png)\"; u = u8R\"x(res/ui/u.png)x\"; t = \"t\";",
       {"res/ui/\"raw\".png", "res/ui/u.png", "t"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    for (const Literal& l : stringLiterals(c.source)) got.push_back(l.text);
    EXPECT_EQ(got, c.literals) << c.source;
  }
}

TEST(LiteralScan, CountsLines) {
  auto lits = stringLiterals("a\n/* two\nlines */ \"b\"\n\"c\";\nR\"(d\ne)\" x \"f\"");
  ASSERT_EQ(lits.size(), 3u);
  // "c" follows "b" with only white space between: the compiler joins them.
  EXPECT_EQ(lits[0].text, "bc");
  EXPECT_EQ(lits[0].line, 3);
  EXPECT_EQ(lits[1].text, "d\ne");
  EXPECT_EQ(lits[1].line, 5);
  EXPECT_EQ(lits[2].text, "f");
  EXPECT_EQ(lits[2].line, 6);
}

TEST(LiteralScan, TellsResourcePaths) {
  const std::pair<const char*, bool> cases[] = {
      {"res/ui/bttn_yes.png", true},
      {"res/sounds/tap10.mp3", true},
      {"res/ui/particle/firefly.json", true},
      {"res/mask/piece_end-2.png", true},
      {"res/ui/bg_", false},
      {"res/ui/", false},
      {"x/image.png", false},
      {"res/ui/a b.png", false},
      {"see res/ui/a.png", false},
      {"res/ui/noext", false},
      {"res/ui.d/file", false},
  };
  for (auto [s, want] : cases) EXPECT_EQ(isResourcePath(s), want) << s;
}

// Every "res/..." literal of the game's and the engine's sources, with where it is named.
std::map<std::string, std::vector<std::string>> namedInSources() {
  std::map<std::string, std::vector<std::string>> out;
  for (const char* dir : {"rules", "views", "platform", "game", "engine"}) {
    fs::path root = kSource / dir;
    if (!fs::exists(root)) continue;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
      std::string ext = e.path().extension().string();
      if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      std::ifstream in(e.path(), std::ios::binary);
      std::stringstream ss;
      ss << in.rdbuf();
      for (const Literal& l : stringLiterals(ss.str()))
        if (isResourcePath(l.text))
          out[l.text].push_back(fs::relative(e.path(), kSource).string() + ":" +
                                std::to_string(l.line));
    }
  }
  return out;
}

TEST(ResourcePaths, EveryPathTheCodeNamesIsGenerated) {
  auto named = namedInSources();
  // The sound table alone names nineteen files; fewer means the scan looked in the wrong place.
  ASSERT_GE(named.size(), 19u) << "scanned " << kSource;
  std::string missing;
  for (const auto& [path, places] : named)
    if (!fs::is_regular_file(kRes / path)) missing += "\n  " + path + " (" + places.front() + ")";
  EXPECT_TRUE(missing.empty()) << "named in the code but not in " << kRes << ":" << missing;
}

// The resources the game's screens are built from, with the pixel size where the layout depends
// on it (0 x 0: any size).
struct Named {
  const char* path;
  int width = 0, height = 0;
};

const Named kNamed[] = {
    // Backgrounds, cover-scaled from their known size.
    {"res/ui/bg_green.png", 1600, 2844},
    {"res/ui/bg_yellow.png", 1600, 2844},
    {"res/ui/bg_cyan.png", 1600, 2844},
    {"res/ui/white_overlay_nohole.png", 800, 1422},
    {"res/ui/bg_circle_green.png"},
    {"res/ui/bg_circle_yellow.png"},
    {"res/ui/bg_circle_cyan.png"},
    // Tiles and their masks: one board cell each, the masks scaled by (72 + 4) / 69.5.
    {"res/ui/piece_alone-2.png", 72, 72},
    {"res/ui/piece_end-2.png", 72, 72},
    {"res/ui/piece_corner-2.png", 72, 72},
    {"res/ui/piece_sides-2.png", 72, 72},
    {"res/ui/piece_sides_and_top-2.png", 72, 72},
    {"res/ui/piece_cross-2.png", 72, 72},
    {"res/mask/piece_alone-2.png", 72, 72},
    {"res/mask/piece_end-2.png", 72, 72},
    {"res/mask/piece_corner-2.png", 72, 72},
    {"res/mask/piece_sides-2.png", 72, 72},
    {"res/mask/piece_sides_and_top-2.png", 72, 72},
    {"res/mask/piece_cross-2.png", 72, 72},
    // Other masks, scaled by the code from their own size.
    {"res/mask/circle_600.png", 600, 600},
    {"res/mask/pack_picture_mask_111.png", 111, 111},
    {"res/mask/rect_200_600.png", 200, 600},
    {"res/ui/mask_askfriend.png", 531, 532},
    {"res/ui/header_askfriend.png", 532, 86},
    {"res/ui/sharegame_icon_mask.png"},
    // Sheets and pictures whose size the screens give.
    {"res/ui/timer.png", 801, 89},
    {"res/ui/timer_big.png"},
    {"res/ui/logo.png", 535, 355},
    {"res/ui/bttn_circle_play.png", 340, 340},
    {"res/ui/bttn_play.png", 113, 127},
    {"res/ui/bttn_circle.png", 120, 120},
    {"res/ui/perfect_circle_512.png", 512, 512},
    {"res/ui/loading.png", 300, 300},
    {"res/ui/getc_coin.png", 44, 43},
    {"res/ui/badge.png", 90, 90},
    {"res/ui/mirvane_tag.png", 130, 130},
    {"res/ui/lvl_btn_done.png", 51, 35},
    {"res/ui/lvl_btn_play.png", 79, 79},
    {"res/ui/lvl_lock_icon.png", 57, 77},
    // Everything else the screens name.
    {"res/ui/TADA_back.png"},
    {"res/ui/TADA_front.png"},
    {"res/ui/ach_bg.png"},
    {"res/ui/ad_mirvane.png"},
    {"res/ui/bttn_ach.png"},
    {"res/ui/bttn_addcoins.png"},
    {"res/ui/bttn_addcoins2.png"},
    {"res/ui/bttn_back.png"},
    {"res/ui/bttn_circle_ach_leaderboards.png"},
    {"res/ui/bttn_circle_sides.png"},
    {"res/ui/bttn_close.png"},
    {"res/ui/bttn_coin.png"},
    {"res/ui/bttn_coupon.png"},
    {"res/ui/bttn_forward.png"},
    {"res/ui/bttn_friend.png"},
    {"res/ui/bttn_gamecenter.png"},
    {"res/ui/bttn_get_coupon.png"},
    {"res/ui/bttn_getc_bg.png"},
    {"res/ui/bttn_getc_buy.png"},
    {"res/ui/bttn_getc_coupon.png"},
    {"res/ui/bttn_getc_download.png"},
    {"res/ui/bttn_getc_follow.png"},
    {"res/ui/bttn_getc_rate.png"},
    {"res/ui/bttn_getc_share.png"},
    {"res/ui/bttn_getc_watch.png"},
    {"res/ui/bttn_googleplay.png"},
    {"res/ui/bttn_hint.png"},
    {"res/ui/bttn_hint_3.png"},
    {"res/ui/bttn_hint_video_free.png"},
    {"res/ui/bttn_leaderboards.png"},
    {"res/ui/bttn_mirvane.png"},
    {"res/ui/bttn_mrv_game.png"},
    {"res/ui/bttn_no.png"},
    {"res/ui/bttn_noti_off.png"},
    {"res/ui/bttn_noti_on.png"},
    {"res/ui/bttn_other_games.png"},
    {"res/ui/bttn_restart.png"},
    {"res/ui/bttn_sharegame.png"},
    {"res/ui/bttn_skip_level.png"},
    {"res/ui/bttn_sound_off.png"},
    {"res/ui/bttn_sound_on.png"},
    {"res/ui/bttn_yes.png"},
    // The share networks' icons: "res/ui/bttn_" + network name.
    {"res/ui/bttn_facebook.png"},
    {"res/ui/bttn_twitter.png"},
    {"res/ui/bttn_instagram.png"},
    {"res/ui/bttn_whatsapp.png"},
    {"res/ui/bttn_other.png"},
    {"res/ui/bubble_L_center.png"},
    {"res/ui/bubble_M_center.png"},
    {"res/ui/bubble_M_right.png"},
    {"res/ui/coin_icon.png"},
    {"res/ui/daily_tag_active2.png"},
    {"res/ui/dialog_bg_corner.png"},
    {"res/ui/geometry752.png"},
    {"res/ui/getc_plus.png"},
    {"res/ui/hint_bg_2.png"},
    {"res/ui/hint_number_tag.png"},
    {"res/ui/plus2.png"},
    {"res/ui/rate_star_empty.png"},
    {"res/ui/rate_star_full.png"},
    {"res/ui/refresh.png"},
    {"res/ui/sharegame_glow.png"},
    {"res/ui/sharegame_icon.png"},
    {"res/ui/white_card.png"},
    // The share picture, a PNG under a name that packagers leave alone.
    {"share_icon.png.txt"},
};

TEST(ResourcePaths, EveryImageTheScreensNameIsThereAtItsSize) {
  std::string problems;
  std::set<std::string> seen;
  for (const Named& n : kNamed) {
    EXPECT_TRUE(seen.insert(n.path).second) << "listed twice: " << n.path;
    auto size = engine::readImageSize((kRes / n.path).string());
    if (!size) {
      problems += std::string("\n  missing or not a PNG: ") + n.path;
    } else if (n.width && (size->width != n.width || size->height != n.height)) {
      problems += std::string("\n  ") + n.path + " is " + std::to_string(size->width) + "x" +
                  std::to_string(size->height) + ", wanted " + std::to_string(n.width) + "x" +
                  std::to_string(n.height);
    }
  }
  EXPECT_TRUE(problems.empty()) << problems;
}

}  // namespace
}  // namespace velkoro::restest
