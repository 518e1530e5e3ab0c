#include "engine/text/font_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/text/text_layout.h"
#include "game_families.h"

namespace velkoro::text {
namespace {

using testing::kGameFamilies;
namespace fs = std::filesystem;

TEST(FontTable, EveryGameFamilyResolvesToInstalledFiles) {
  for (std::string_view family : kGameFamilies) {
    SCOPED_TRACE(std::string(family));
    EXPECT_TRUE(isKnownFamily(family));
    const std::vector<std::string>& paths = resolveFamily(family);
    ASSERT_FALSE(paths.empty());
    for (const std::string& path : paths) {
      EXPECT_TRUE(fs::path(path).is_absolute()) << path;
      EXPECT_TRUE(fs::is_regular_file(path)) << path;
    }
    // The chain must hold a fallback: the Arabic faces lack common punctuation.
    EXPECT_GE(paths.size(), 2u);
  }
}

TEST(FontTable, TableNamesOnlyFilesOfItsPackages) {
  for (const FontFamily& family : fontFamilies()) {
    SCOPED_TRACE(std::string(family.name));
    ASSERT_FALSE(family.chain.empty());
    for (const FontFile& file : family.chain) {
      EXPECT_FALSE(fs::path(file.path).is_absolute()) << file.path;
      EXPECT_TRUE(fs::is_regular_file(fs::path("/usr/share/fonts") / file.path))
          << file.path << " (install " << file.package << ")";
    }
  }
}

TEST(FontTable, UnknownFamilyGetsTheDefaultChain) {
  EXPECT_FALSE(isKnownFamily("Comic Papyrus"));
  EXPECT_EQ(resolveFamily("Comic Papyrus"), resolveFamily(kDefaultFamily));
  EXPECT_FALSE(resolveFamily("").empty());
}

// A flat folder holding only some of the files: the chain keeps what it finds there, in the
// table's order, and never reaches back into the system folder.
TEST(FontTable, OverrideDirectoryMayBeFlat) {
  fs::path dir = fs::temp_directory_path() / ("velkoro_fonts_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::copy_file("/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf", dir / "NotoSans-Bold.ttf",
                fs::copy_options::overwrite_existing);
  const FontFamily* kufi = nullptr;
  for (const FontFamily& f : fontFamilies())
    if (f.name == "DroidArabicKufi-Bold") kufi = &f;
  ASSERT_NE(kufi, nullptr);

  std::vector<std::string> flat = locateChain(*kufi, dir.string(), true);
  ASSERT_EQ(flat.size(), 1u);
  EXPECT_EQ(fs::path(flat[0]), dir / "NotoSans-Bold.ttf");
  EXPECT_TRUE(locateChain(*kufi, dir.string(), false).empty());
  EXPECT_TRUE(locateChain(*kufi, (dir / "missing").string(), true).empty());
  fs::remove_all(dir);
}

// Every character the game writes must have a glyph somewhere in every family's chain, or it
// comes out as an empty box.
TEST(FontTable, EveryFamilyCoversTheGamesCharacters) {
  std::vector<char32_t> needed;
  for (char32_t c = 0x0621; c <= 0x064A; ++c) needed.push_back(c);  // letters, hamza forms
  for (char32_t c = U'0'; c <= U'9'; ++c) needed.push_back(c);
  for (char32_t c = 0x0660; c <= 0x0669; ++c) needed.push_back(c);  // Arabic-Indic digits
  for (char32_t c : U"أإآؤئءةى،؟.:/!?%()-+× ") needed.push_back(c);
  needed.pop_back();  // the string's terminator

  TextEngine engine;
  for (std::string_view family : kGameFamilies) {
    SCOPED_TRACE(std::string(family));
    for (char32_t c : needed) EXPECT_TRUE(engine.covers(family, c)) << "U+" << std::hex << int(c);
  }
  // And the check can tell a missing glyph: no chain has a private-use code point.
  EXPECT_FALSE(engine.covers("DroidArabicKufi-Bold", 0xF8FF));
}

}  // namespace
}  // namespace velkoro::text
