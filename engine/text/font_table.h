#pragma once
// The one place that says which font file stands for each family name the game's screens and
// level data use. The names come from the game's art direction; the files come from Debian font
// packages, so the simulator and CI draw the same pixels without shipping fonts of our own.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velkoro::text {

// A font file as a path below the font root (/usr/share/fonts), with the Debian package that
// installs it, so a missing file can be reported with the package to install.
struct FontFile {
  std::string_view path;
  std::string_view package;
};

// A family and its chain: the primary file first, then the fallbacks tried, in order, for every
// character the primary lacks.
struct FontFamily {
  std::string_view name;
  std::span<const FontFile> chain;
};

// The family used for names the table does not know and for "sans" / native.systemFont.
inline constexpr std::string_view kDefaultFamily = "sans";

// Every family of the table, the default one included.
std::span<const FontFamily> fontFamilies();

// The directory font paths are resolved under: $VELKORO_FONT_DIR when set, else /usr/share/fonts.
std::string fontRoot();

// Absolute paths of the family's chain, in order, keeping only files that exist. An unknown
// family gets the default chain (and one line on stderr the first time it is asked for). The
// lookup touches the file system once per family; later calls return the remembered result.
const std::vector<std::string>& resolveFamily(std::string_view family);

// The chain's files found below root, in order, without caching; a missing file is reported on
// stderr and skipped. With flatToo a file may also sit directly in root.
std::vector<std::string> locateChain(const FontFamily& family, const std::string& root,
                                     bool flatToo);

// Whether the table knows the name (without falling back to the default).
bool isKnownFamily(std::string_view family);

}  // namespace velkoro::text
