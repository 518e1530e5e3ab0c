/*
 * Hands a text and a picture from the game to other apps, and answers which of those apps count as
 * installed. Both kinds of share end in leave(), which differs between them only by the file stem
 * it is given. It copies the picture, writes the text beside it, and only then offers the share
 * sheet, falling back to the clipboard.
 */
#include "comm/systemshare.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/platform/log.h"
#include "engine/platform/wall_clock.h"

namespace velkoro::comm {

namespace {

namespace fs = std::filesystem;

// Matched exactly, in lower case. share() also uses the name as a file stem, so this list bounds
// the file names it can write.
constexpr std::array<std::string_view, 4> kNetworks = {"facebook", "twitter", "instagram",
                                                       "whatsapp"};

bool isNetwork(std::string_view name) {
  return std::find(kNetworks.begin(), kNetworks.end(), name) != kNetworks.end();
}

std::string trimLower(std::string_view s) {
  // The casts to unsigned char matter: the character functions are undefined for negative values,
  // which bytes of non-ASCII text can be.
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  std::string out(s.substr(b, e - b));
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Whether `path` lies inside `root` once both are resolved (no "..", no symlink out).
bool inside(const fs::path& path, const std::string& root) {
  std::error_code ec;
  fs::path p = fs::weakly_canonical(path, ec);
  if (ec) return false;
  fs::path r = fs::weakly_canonical(root, ec);
  if (ec) return false;
  // Compares whole path components, so with root /a/docs, /a/docs/x.png is inside but
  // /a/docs2/x.png is not. The root itself does not count either, since nothing of the path is
  // left after it.
  auto [re, pe] = std::mismatch(r.begin(), r.end(), p.begin(), p.end());
  return re == r.end() && pe != p.end();
}

}  // namespace

SystemShare::SystemShare(const platform::Files& files, engine::Native& native,
                         const app::Device& device)
    : files_(files),
      native_(native),
      uptimeInSeconds_(device.isiOS && !device.isSimulator),
      uptimeMs_(platform::monotonicMs) {}

bool SystemShare::isServiceInstalled(std::string_view name) const {
  if (!isNetwork(name)) return false;
  std::string list;
  // An override that is set but empty still wins over the environment, and then nothing is
  // installed.
  if (installed_) {
    list = *installed_;
  } else if (const char* env = std::getenv(kInstalledEnv)) {
    list = env;
  }
  size_t start = 0;
  // For "instagram, whatsapp" (19 characters) the first comma is at 9, the second entry runs from
  // 10 to 19, and start becomes 20, which ends the loop.
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    if (trimLower(std::string_view(list).substr(start, comma - start)) == name) return true;
    start = comma + 1;
  }
  return false;
}

void SystemShare::share(std::string_view network, std::string_view text,
                        std::string_view picturePath) {
  if (!isNetwork(network)) {
    platform::log::warning("share: no such network \"%.*s\"", static_cast<int>(network.size()),
                           network.data());
    return;
  }
  leave(std::string(network), text, picturePath);
}

void SystemShare::systemSharePanel(std::string_view text, std::string_view picturePath) {
  leave("panel", text, picturePath);
}

bool SystemShare::openApp(std::string_view link) {
  return native_.openUrl(std::string(link));
}

double SystemShare::getUpTime() const {
  const double ms = uptimeMs_();
  // A reading of 90000 ms gives 90 on an iOS device and 90000 elsewhere.
  return uptimeInSeconds_ ? ms / 1000 : ms;
}

// A picture that is refused or cannot be read does not stop the share: the text still goes out,
// with an empty picture path.
void SystemShare::leave(const std::string& stem, std::string_view text,
                        std::string_view picturePath) {
  const std::string folder = kFolder;
  // Only the game's own pictures go out: a path outside its folders is not read.
  fs::path picture(picturePath);
  const bool allowed =
      !picturePath.empty() && (inside(picture, files_.root(platform::Folder::Documents)) ||
                               inside(picture, files_.root(platform::Folder::Temporary)));
  // Unset means no picture could be read; an empty file still counts as one and is copied.
  std::optional<std::string> bytes;
  if (allowed) {
    std::FILE* f = std::fopen(picture.c_str(), "rb");
    if (f) {
      std::string data;
      char buf[1 << 14];
      size_t n;
      while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0) data.append(buf, n);
      // fread returns 0 both at the end and on an error, so a partly read picture is dropped here.
      if (!std::ferror(f)) bytes = std::move(data);
      std::fclose(f);
    }
  }
  std::string kept;  // the copy left in the share folder, which the share sheet is given
  if (bytes) {
    std::string ext = picture.extension().string();
    // The length includes the dot: ".jpeg" (5) is kept, ".bitmap" (7) becomes ".png". Only the
    // name changes; the bytes are copied as they are.
    if (ext.empty() || ext.size() > 5) ext = ".png";
    const std::string name = folder + "/" + stem + ext;
    if (files_.write(name, platform::Folder::Documents, *bytes)) {
      kept = files_.path(name, platform::Folder::Documents).value_or("");
    }
  } else {
    // No picture of an earlier share may pass for this one's.
    files_.remove(folder + "/" + stem + ".png", platform::Folder::Documents);
    platform::log::warning("share: no picture at %.*s", static_cast<int>(picturePath.size()),
                           picturePath.data());
  }
  files_.write(folder + "/" + stem + ".txt", platform::Folder::Documents, text);
  // Where the platform has a share sheet the player picks the app there; elsewhere the text
  // waits on the clipboard for them to paste.
  if (!native_.shareSheet(std::string(text), kept)) native_.setClipboardText(std::string(text));
  platform::log::info("share %s: %s/%s.txt", stem.c_str(), folder.c_str(), stem.c_str());
}

}  // namespace velkoro::comm
