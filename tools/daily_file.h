#pragma once
// A day's puzzle file as the game downloads it: the record in JSON, scrambled by the game's own
// encoder, named after the day ("2027-01-05.txt"). A picture the record names by a local file
// (a picture puzzle's image, or a picture clue) is copied beside it ("2027-01-05.png") and the
// record points at its web address under the folder's address instead.
#include <optional>
#include <string>
#include <vector>

#include "puzzle/record.h"

namespace velkoro::tool {

using namespace puzzle::record;

struct DailyFileRequest {
  // "YYYY-MM-DD".
  std::string date;
  PuzzleRecord record;
  // The folder the files are written into (made when missing).
  std::string outDir;
  // The folder's web address, ending with a slash: the game's dailyLink. Needed only for a
  // record whose picture is a local file.
  std::string baseUrl;
  // A picture file that replaces the one the record names.
  std::optional<std::string> picture;
};

struct DailyFileResult {
  std::vector<std::string> written;
  std::string error;  // empty on success
};

// True for a real calendar day written as "YYYY-MM-DD".
bool isDayId(const std::string& date);
DailyFileResult writeDailyFile(DailyFileRequest request);

}  // namespace velkoro::tool
