#pragma once
// The day's puzzle: one scrambled puzzle file a calendar day on the static-file host, named after
// the network clock's local date ("2027-01-05.txt" under the configuration's dailyLink), with at
// most one picture kept beside it in the documents folder ("dp_im"). The store "daily" keeps the
// last downloaded body (as received, still scrambled) and its day, so the same day is downloaded
// once, also across restarts; and it records for good the days opened, played and solved. Solving
// counts towards the seven-day streak and the daily leaderboard.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "daily/daily_puzzle.h"
#include "engine/platform/http.h"

namespace velkoro::app {
class IoUtils;
class NetworkClock;
struct Context;
}  // namespace velkoro::app
namespace velkoro::platform {
class Files;
}
namespace velkoro::engine {
class ImageDecoder;
}

namespace velkoro::app {
struct Context;
class DataSaver;
}  // namespace velkoro::app

namespace velkoro::daily {

namespace texts {
inline constexpr const char* checkConnection = "تحقق من اتصالك بالانترنت وحاول لاحقاً";
inline constexpr const char* notAvailable = "اللغز غير متوفر حالياً حاول لاحقاً !";
}  // namespace texts

// The store's name and keys.
namespace store {
inline constexpr const char* name = "daily";
inline constexpr const char* solvedArray = "solvedArray";
inline constexpr const char* lastOpened = "lastOpened";
inline constexpr const char* firstOpened = "firstOpened";
inline constexpr const char* puzzlePlayed = "puzzlePlayed";
inline constexpr const char* puzzle = "puzzle";
inline constexpr const char* dailyId = "dailyId";
}  // namespace store

// The day's picture in the documents folder (no extension), and the clue a picture clue gets.
inline constexpr const char* IMG_FILE_NAME = "dp_im";
inline constexpr const char* kStreakAchievement = "daily7Row";

// A decoded puzzle file: the record when the text unscrambles to a JSON object with blocks that
// stays within what a record may ask of the game (puzzle/record_limits.h). A record beyond those
// limits is refused, and `refusal`, when given, says which one.
std::optional<platform::Json> decodePuzzle(const std::string& scrambled,
                                           std::string* refusal = nullptr);
// Whether every one of the last seven days is the day after the one before it.
bool sevenInARow(const std::vector<std::string>& solvedDays);

// What the daily puzzle reaches beyond its store and the clock: the downloads of a day's file and
// picture, the reports of how they went, and what a solved day tells the achievements and the
// leaderboard. Each part may be missing: without an HTTP client nothing is downloaded and a day
// not in the store is not available.
struct DailyReach {
  platform::HttpClient* http = nullptr;
  const platform::Files* files = nullptr;
  // Decodes a downloaded picture through to its last pixel before it is kept. Without one (a run
  // that draws nothing) a picture is judged by its header and layout alone (readWholeImage).
  const engine::ImageDecoder* pictures = nullptr;
  // The address the days' files are under (a day's file is link + day + ".txt").
  std::function<std::string()> link;
  // A report of the download of a day: its step ("Download_2027-01-04") and how it went.
  std::function<void(const std::string& step, const std::string& result)> report;
  // Every day solved so far, after one more.
  std::function<void(const std::vector<std::string>& solvedDays)> solved;
};

// The reach of the running game: its HTTP client and files, its backend's picture decoding, the
// configured address, analytics,
// and the streak achievement and the daily leaderboard (the leaderboard of levels when both are
// one board). The context must outlive what this returns.
DailyReach dailyReach(app::Context& ctx);

class Daily : public DailyPuzzle {
 public:
  // The store is in io's documents folder; today is the clock's day.
  Daily(app::IoUtils& io, const app::NetworkClock& clock, DailyReach reach = {});
  ~Daily() override;

  std::optional<std::string> todayPuzzleId() override;
  std::optional<platform::Json> getPuzzleData(
      const std::string& id, std::function<void(const PuzzleAnswer&)> answer = {}) override;
  void puzzleFlush() override;
  void puzzleOpened(const std::string& id) override;
  bool wasOpened(const std::string& id) override;
  void puzzlePlayed(const std::string& id) override;
  bool isSolved(const std::string& id) override;
  int numOfSolved() override;
  bool puzzleSolved(const std::string& id) override;
  std::optional<int> sinceFirstOpen() override;
  std::optional<int> sinceLastPlay() override;
  std::string imageFileName() const override { return IMG_FILE_NAME; }

 private:
  struct Download;
  app::DataSaver& data();
  std::vector<std::string> solvedDays();
  std::optional<int> daysSince(const char* key);
  void fetched(const std::string& id, const platform::HttpResponse& res);
  void pictureFetched(const std::string& id, const platform::HttpResponse& res);
  // Stores the downloaded body and its record as the day's.
  void keep(const std::string& id);
  // Ends the download and answers everyone waiting for it.
  void finish(const PuzzleAnswer& answer);
  void report(const std::string& step, const std::string& result) {
    if (reach_.report) reach_.report(step, result);
  }

  app::IoUtils& io_;
  const app::NetworkClock& clock_;
  DailyReach reach_;
  std::unique_ptr<app::DataSaver> data_;
  std::optional<platform::Json> cached_;
  // The download in flight: its day, what it got so far, and every caller waiting for it.
  std::unique_ptr<Download> download_;
};

}  // namespace velkoro::daily
