#include "engine/text/font_table.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>

#include "engine/platform/log.h"

namespace velkoro::text {
namespace {

constexpr std::string_view kNotoCore = "fonts-noto-core";
constexpr std::string_view kNotoExtra = "fonts-noto-extra";
constexpr std::string_view kAmiri = "fonts-hosny-amiri";
constexpr std::string_view kDejaVu = "fonts-dejavu-core";

#define NOTO(file) "truetype/noto/" file

// Noto Kufi and Noto Sans Arabic leave out a handful of ASCII punctuation (/ ? % ( ) and, for the
// Kufi, . : ! too), which the game uses in counters and prices; Noto Sans of the same weight comes
// right after the primary so those marks keep the weight of the text around them.
constexpr FontFile kKufiBold[] = {
    {NOTO("NotoKufiArabic-Bold.ttf"), kNotoCore},
    {NOTO("NotoSans-Bold.ttf"), kNotoCore},
    {NOTO("NotoSansArabic-Bold.ttf"), kNotoCore},
    {"truetype/dejavu/DejaVuSans-Bold.ttf", kDejaVu},
};

constexpr FontFile kSansArabicSemiBold[] = {
    {NOTO("NotoSansArabic-SemiBold.ttf"), kNotoCore},
    {NOTO("NotoSans-SemiBold.ttf"), kNotoCore},
    {NOTO("NotoKufiArabic-SemiBold.ttf"), kNotoCore},
    {"truetype/dejavu/DejaVuSans-Bold.ttf", kDejaVu},
};

constexpr FontFile kKufiLight[] = {
    {NOTO("NotoKufiArabic-Light.ttf"), kNotoCore}, {NOTO("NotoSans-Light.ttf"), kNotoExtra},
    {NOTO("NotoSans-Regular.ttf"), kNotoCore},     {NOTO("NotoSansArabic-Light.ttf"), kNotoCore},
    {"truetype/dejavu/DejaVuSans.ttf", kDejaVu},
};

// The heaviest Kufi is the closest installed match to a soft, chunky display face.
constexpr FontFile kKufiBlack[] = {
    {NOTO("NotoKufiArabic-Black.ttf"), kNotoCore},    {NOTO("NotoSans-Black.ttf"), kNotoExtra},
    {NOTO("NotoSans-Bold.ttf"), kNotoCore},           {NOTO("NotoSansArabic-Black.ttf"), kNotoCore},
    {"truetype/dejavu/DejaVuSans-Bold.ttf", kDejaVu},
};

constexpr FontFile kAmiriBold[] = {
    {"opentype/fonts-hosny-amiri/Amiri-Bold.ttf", kAmiri},
    {NOTO("NotoNaskhArabic-Bold.ttf"), kNotoCore},
    {NOTO("NotoSans-Bold.ttf"), kNotoCore},
    {NOTO("NotoSansArabic-Bold.ttf"), kNotoCore},
    {"truetype/dejavu/DejaVuSans-Bold.ttf", kDejaVu},
};

// Digits and Latin first; the Arabic faces after it only fill in what a Latin face lacks.
constexpr FontFile kLatinRoundBold[] = {
    {NOTO("NotoSans-Bold.ttf"), kNotoCore},
    {NOTO("NotoSansArabic-Bold.ttf"), kNotoCore},
    {NOTO("NotoKufiArabic-Bold.ttf"), kNotoCore},
    {"truetype/dejavu/DejaVuSans-Bold.ttf", kDejaVu},
};

constexpr FontFile kSansRegular[] = {
    {NOTO("NotoSansArabic-Regular.ttf"), kNotoCore},
    {NOTO("NotoSans-Regular.ttf"), kNotoCore},
    {NOTO("NotoKufiArabic-Regular.ttf"), kNotoCore},
    {"truetype/dejavu/DejaVuSans.ttf", kDejaVu},
};

constexpr FontFile kSansBold[] = {
    {NOTO("NotoSansArabic-Bold.ttf"), kNotoCore},
    {NOTO("NotoSans-Bold.ttf"), kNotoCore},
    {NOTO("NotoKufiArabic-Bold.ttf"), kNotoCore},
    {"truetype/dejavu/DejaVuSans-Bold.ttf", kDejaVu},
};

#undef NOTO

constexpr FontFamily kFamilies[] = {
    {"DroidArabicKufi-Bold", kKufiBold},  {"Frutiger LT Arabic", kSansArabicSemiBold},
    {"Boahmed Alhour Thin", kKufiLight},  {"AGA Mishmish", kKufiBlack},
    {"Ara Hamah Homs", kAmiriBold},       {"Fredoka One", kLatinRoundBold},
    {kDefaultFamily, kSansRegular},       {"native.systemFont", kSansRegular},
    {"native.systemFontBold", kSansBold},
};

const FontFamily* findFamily(std::string_view name) {
  for (const FontFamily& f : kFamilies)
    if (f.name == name) return &f;
  return nullptr;
}

// A file is looked for at its place below the root; with an override directory it may also sit
// directly in it, which is how a test or a packaged build drops a handful of files in one folder.
std::string locate(const std::string& root, std::string_view path, bool overridden) {
  namespace fs = std::filesystem;
  std::error_code ec;  // an unreadable directory just means "not there"
  fs::path full = fs::path(root) / path;
  if (fs::is_regular_file(full, ec)) return full.string();
  if (overridden) {
    fs::path flat = fs::path(root) / fs::path(path).filename();
    if (fs::is_regular_file(flat, ec)) return flat.string();
  }
  return {};
}

}  // namespace

std::vector<std::string> locateChain(const FontFamily& family, const std::string& root,
                                     bool flatToo) {
  std::vector<std::string> paths;
  for (const FontFile& file : family.chain) {
    std::string found = locate(root, file.path, flatToo);
    if (found.empty()) {
      platform::log::warning("velkoro text: %.*s: %.*s not found under %s (package %.*s)",
                             int(family.name.size()), family.name.data(), int(file.path.size()),
                             file.path.data(), root.c_str(), int(file.package.size()),
                             file.package.data());
      continue;
    }
    paths.push_back(std::move(found));
  }
  return paths;
}

std::span<const FontFamily> fontFamilies() {
  return kFamilies;
}

std::string fontRoot() {
  const char* env = std::getenv("VELKORO_FONT_DIR");
  if (env && *env) return env;
  return "/usr/share/fonts";
}

bool isKnownFamily(std::string_view family) {
  return findFamily(family) != nullptr;
}

const std::vector<std::string>& resolveFamily(std::string_view family) {
  static std::mutex mutex;
  static std::map<std::string, std::vector<std::string>, std::less<>> resolved;
  std::lock_guard lock(mutex);
  const char* env = std::getenv("VELKORO_FONT_DIR");
  const bool overridden = env && *env;
  const std::string root = fontRoot();
  if (auto it = resolved.find(family); it != resolved.end()) return it->second;

  const FontFamily* known = findFamily(family);
  std::vector<std::string> paths;
  if (known) paths = locateChain(*known, root, overridden);
  if (!known) {
    platform::log::warning("velkoro text: unknown font family \"%.*s\", using \"%.*s\"",
                           int(family.size()), family.data(), int(kDefaultFamily.size()),
                           kDefaultFamily.data());
  }
  if (paths.empty() && family != kDefaultFamily) {
    // Either unknown or none of its files is installed: the default chain still draws the text.
    const FontFamily* fallback = findFamily(kDefaultFamily);
    paths = locateChain(*fallback, root, overridden);
  }
  return resolved.emplace(std::string(family), std::move(paths)).first->second;
}

}  // namespace velkoro::text
