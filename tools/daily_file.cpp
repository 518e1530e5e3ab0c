/*
 * Writes one day's puzzle, and its picture when that is a local file, into a folder under names
 * made from the date. writeDailyFile tests the day with isDayId before touching the folder, then
 * copies the picture, points the record at the copy's web address, and only then writes the
 * scrambled record. A failure stops it at that step with error set; files written earlier stay,
 * and are listed in written.
 */
#include "tools/daily_file.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/platform/datetime.h"
#include "engine/platform/files.h"
#include "engine/platform/scrambled.h"
#include "tools/checker.h"

namespace fs = std::filesystem;

namespace velkoro::tool {

namespace {

std::optional<std::string> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

bool isDayId(const std::string& date) {
  if (date.size() != 10) return false;
  const std::optional<std::time_t> t = platform::parseDateTime(date, /*asLocal=*/false);
  // Formatting the parsed day back must give the same text, so another spelling of ten characters
  // that the parser accepts is still refused.
  return t && platform::ymd(*t, /*local=*/false) == date;
}

DailyFileResult writeDailyFile(DailyFileRequest r) {
  DailyFileResult out;
  if (!isDayId(r.date)) {
    out.error = "the day must be a date written YYYY-MM-DD, not \"" + r.date + "\"";
    return out;
  }
  PuzzleRecord& p = r.record;
  // The picture the record stands on: a picture puzzle's image, else a picture clue.
  std::string* field = p.isPicture() ? &p.imgRes : p.isPictureClue() ? &p.clue : nullptr;
  std::optional<std::string> localPicture = r.picture;
  // After the test below, a local picture implies a field: it was either taken from one, or
  // --picture came with one. The later write through field relies on that.
  if (!localPicture && field && !isWebAddress(*field)) localPicture = *field;
  if (r.picture && !field) {
    out.error = "the record has no picture (imgRes, or a picture clue) for --picture to replace";
    return out;
  }
  std::error_code ec;
  fs::create_directories(r.outDir, ec);
  if (localPicture) {
    // The file name is joined to baseUrl as it stands, so without the closing slash the two would
    // run together.
    if (r.baseUrl.empty() || !isWebAddress(r.baseUrl) || r.baseUrl.back() != '/') {
      out.error = "a local picture needs --base-url, the folder's web address ending with /";
      return out;
    }
    const std::optional<std::string> bytes = readFile(*localPicture);
    if (!bytes) {
      out.error = "cannot read the picture " + *localPicture;
      return out;
    }
    std::string ext = fs::path(*localPicture).extension().string();
    if (ext != ".png" && ext != ".jpg") ext = ".png";
    const std::string name = r.date + ext;
    const std::string path = (fs::path(r.outDir) / name).string();
    if (!platform::writeFileAtomic(path, *bytes)) {
      out.error = "cannot write " + path;
      return out;
    }
    out.written.push_back(path);
    *field = r.baseUrl + name;
  }
  const std::string text = toJson(p).dump();
  const std::string path = (fs::path(r.outDir) / (r.date + ".txt")).string();
  if (!platform::writeFileAtomic(path, platform::scrambled::encodeEncrypt(text))) {
    out.error = "cannot write " + path;
    return out;
  }
  out.written.push_back(path);
  return out;
}

}  // namespace velkoro::tool
