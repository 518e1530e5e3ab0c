#include "daily/daily.h"

#include <filesystem>

#include "achievements/achievements.h"
#include "achievements/game_service.h"
#include "app/configuration.h"
#include "app/context.h"
#include "app/data_saver.h"
#include "app/io_utils.h"
#include "app/services.h"
#include "app/settings.h"
#include "comm/analytics.h"
#include "engine/core/engine.h"
#include "engine/core/image_decoder.h"
#include "engine/core/image_info.h"
#include "engine/platform/datetime.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/platform/scrambled.h"
#include "puzzle/record_limits.h"

namespace velkoro::daily {

using platform::Json;

namespace {

// The picture arrives under this name and takes IMG_FILE_NAME only once it is known to be an
// image, so a failed or wrong answer never replaces the picture that is there.
constexpr const char* kPictureDownload = "dp_im.download";
// Far more than any day's puzzle file or picture needs: a larger answer is a fault of the host.
constexpr std::size_t kMaxPuzzleBytes = 1 << 20;
constexpr std::size_t kMaxPictureBytes = 16 << 20;
// A day's picture is drawn whole as one texture: past this side it would cost more than a phone
// should give one picture (64 MB at 4096 × 4096). The catalogue's pictures are 512 pixels a side.
constexpr int kMaxPictureSide = 4096;

bool isPictureAddress(const std::string& s) {
  return s.find(".png") != std::string::npos || s.find(".jpg") != std::string::npos;
}

// What a picture clue reads once its picture is in the documents folder: still recognisable as
// a picture clue by its ".png".
void pointClueAtPicture(Json& record) {
  if (platform::getString(record, "imgRes")) return;
  const std::optional<std::string> clue = platform::getString(record, "clue");
  if (clue && isPictureAddress(*clue)) record["clue"] = std::string(IMG_FILE_NAME) + ".png";
}

std::optional<std::time_t> dayStart(const std::string& id) {
  return platform::parseDateTime(id, /*asLocal=*/true);
}

}  // namespace

std::optional<Json> decodePuzzle(const std::string& scrambled, std::string* refusal) {
  const std::optional<std::string> text = platform::scrambled::decodeEncrypt(scrambled);
  if (!text) return std::nullopt;
  std::optional<Json> record = platform::parse(*text);
  if (!record || !record->is_object() || !platform::getArray(*record, "blocks")) {
    return std::nullopt;
  }
  if (std::optional<std::string> beyond = puzzle::record::beyondLimits(*record)) {
    if (refusal) *refusal = std::move(*beyond);
    return std::nullopt;
  }
  return record;
}

bool sevenInARow(const std::vector<std::string>& days) {
  if (days.size() < 7) return false;
  for (size_t i = days.size() - 6; i < days.size(); ++i) {
    const auto before = dayStart(days[i - 1]);
    const auto day = dayStart(days[i]);
    if (!before || !day || platform::daysBetween(*before, *day, /*local=*/true) != 1) return false;
  }
  return true;
}

struct Daily::Download {
  std::string id;
  std::string body;
  Json record;
  std::vector<std::function<void(const PuzzleAnswer&)>> waiting;
  std::uint64_t request = 0;
};

Daily::Daily(app::IoUtils& io, const app::NetworkClock& clock, DailyReach reach)
    : io_(io), clock_(clock), reach_(std::move(reach)) {}

DailyReach dailyReach(app::Context& ctx) {
  app::Context* c = &ctx;
  return {
      .http = &ctx.engine->http(),
      .files = &ctx.engine->files(),
      .pictures = ctx.engine->backend().imageDecoder(),
      .link = [c] { return c->config->getString(app::conf::dailyLink); },
      .report = [c](const std::string& step,
                    const std::string& result) { c->analytics->report("Daily", step, result); },
      .solved =
          [c](const std::vector<std::string>& days) {
            if (sevenInARow(days)) c->aches->unlock(kStreakAchievement);
            achievements::GameService& service = *c->gameService;
            if (!service.isConnected()) return;
            const std::string board = c->config->getString(app::conf::dailyLBId);
            long score = static_cast<long>(days.size());
            if (board == c->config->getString(app::conf::levelsLBId)) {
              score += static_cast<long>(c->settings->getInt(app::settings::maxSolvedLevelKey));
            }
            service.setHighScore(board, score);
          },
  };
}

Daily::~Daily() {
  if (download_ && download_->request && reach_.http) reach_.http->cancel(download_->request);
}

app::DataSaver& Daily::data() {
  if (!data_) data_ = std::make_unique<app::DataSaver>(io_, store::name);
  return *data_;
}

std::optional<std::string> Daily::todayPuzzleId() {
  return clock_.todayDate();
}

std::optional<Json> Daily::getPuzzleData(const std::string& id,
                                         std::function<void(const PuzzleAnswer&)> answer) {
  if (id.empty()) {
    if (answer) answer({.record = std::nullopt, .errorMessage = texts::checkConnection});
    return std::nullopt;
  }
  if (!cached_) {
    // A stored body that no longer decodes is ignored: the day is downloaded again.
    const std::optional<std::string> body = platform::asString(data().get(store::puzzle));
    const std::optional<std::string> day = platform::asString(data().get(store::dailyId));
    if (body && day) {
      if (std::optional<Json> record = decodePuzzle(*body)) {
        pointClueAtPicture(*record);
        (*record)["dailyId"] = *day;
        cached_ = std::move(*record);
      }
    }
  }
  if (cached_ && platform::getString(*cached_, "dailyId") == id) {
    if (answer) answer({.record = cached_, .errorMessage = {}});
    return cached_;
  }
  if (download_) {
    // The same day asked again while it downloads: the one download answers both.
    if (download_->id == id) {
      if (answer) download_->waiting.push_back(std::move(answer));
      return std::nullopt;
    }
    // Another day asked for: the older download is dropped, and whoever waited for it hears so.
    reach_.http->cancel(download_->request);
    finish({.record = std::nullopt, .errorMessage = texts::notAvailable});
  }
  if (!reach_.http) {
    if (answer) answer({.record = std::nullopt, .errorMessage = texts::notAvailable});
    return std::nullopt;
  }
  download_ = std::make_unique<Download>();
  download_->id = id;
  if (answer) download_->waiting.push_back(std::move(answer));
  report("Download_" + id, "start");
  platform::HttpRequest req;
  req.url = (reach_.link ? reach_.link() : std::string()) + id + ".txt";
  req.maxBodyBytes = kMaxPuzzleBytes;
  download_->request = reach_.http->get(
      std::move(req), [this, id](const platform::HttpResponse& res) { fetched(id, res); });
  return std::nullopt;
}

void Daily::fetched(const std::string& id, const platform::HttpResponse& res) {
  download_->request = 0;
  if (!res.transportOk) {
    report("Download_" + id, "error");
    finish({.record = std::nullopt, .errorMessage = texts::notAvailable});
    return;
  }
  // A missing day's file ends here too: its error page does not decode.
  std::string refusal;
  std::optional<Json> record =
      res.status / 100 == 2 ? decodePuzzle(res.body, &refusal) : std::nullopt;
  if (!refusal.empty()) {
    io_.report("daily puzzle " + id + ": refused, it asks for more than a puzzle may (" + refusal +
               ")");
  }
  if (!record) {
    report("Parse_" + id, "error");
    finish({.record = std::nullopt, .errorMessage = texts::notAvailable});
    return;
  }
  download_->body = res.body;
  download_->record = std::move(*record);
  std::optional<std::string> picture = platform::getString(download_->record, "imgRes");
  if (!picture) {
    const std::optional<std::string> clue = platform::getString(download_->record, "clue");
    if (clue && isPictureAddress(*clue)) picture = clue;
  }
  if (!picture) {
    keep(id);
    return;
  }
  platform::HttpRequest req;
  req.url = *picture;
  req.downloadPath = reach_.files->path(kPictureDownload, platform::Folder::Documents);
  req.maxBodyBytes = kMaxPictureBytes;
  download_->request = reach_.http->get(
      std::move(req), [this, id](const platform::HttpResponse& r) { pictureFetched(id, r); });
}

void Daily::pictureFetched(const std::string& id, const platform::HttpResponse& res) {
  download_->request = 0;
  const platform::Files& files = *reach_.files;
  // The picture counts only as an image that decodes whole, of a size the game can draw
  // (announced as an image too), and only then takes the place of the one there. Anything else,
  // a file whose header is sound but whose pixel data is damaged included, is a failed download:
  // the day is asked again next time.
  const bool fetched = res.transportOk && res.status / 100 == 2 && res.downloadedTo &&
                       res.header("Content-Type").value_or("").find("image") != std::string::npos;
  const bool image =
      fetched && (reach_.pictures ? reach_.pictures->decode(*res.downloadedTo, kMaxPictureSide)
                                  : engine::readWholeImage(*res.downloadedTo, kMaxPictureSide));
  if (fetched && !image) {
    platform::log::warning(
        "daily puzzle %s: its picture does not decode as a PNG or JPEG image of at most %d "
        "pixels a side; not kept",
        id.c_str(), kMaxPictureSide);
  }
  std::error_code ec;
  if (image) {
    std::filesystem::rename(*res.downloadedTo,
                            *files.path(IMG_FILE_NAME, platform::Folder::Documents), ec);
  }
  if (!image || ec) {
    files.remove(kPictureDownload, platform::Folder::Documents);
    puzzleFlush();
    finish({.record = std::nullopt, .errorMessage = texts::checkConnection});
    return;
  }
  keep(id);
}

void Daily::keep(const std::string& id) {
  Json record = std::move(download_->record);
  pointClueAtPicture(record);
  record["dailyId"] = id;
  data().set(store::puzzle, download_->body, /*deferSave=*/true);
  data().set(store::dailyId, id);
  cached_ = record;
  report("Download_" + id, "success");
  finish({.record = std::move(record), .errorMessage = {}});
}

void Daily::finish(const PuzzleAnswer& answer) {
  // The callers may ask again from their callback: the download is over before they run.
  std::vector<std::function<void(const PuzzleAnswer&)>> waiting = std::move(download_->waiting);
  download_.reset();
  for (auto& fn : waiting) fn(answer);
}

void Daily::puzzleFlush() {
  data().set(store::dailyId, nullptr, /*deferSave=*/true);
  data().set(store::puzzle, nullptr);
  cached_.reset();
}

void Daily::puzzleOpened(const std::string& id) {
  const bool first = !data().has(store::firstOpened);
  if (first) data().set(store::firstOpened, id, /*deferSave=*/true);
  data().set(store::lastOpened, id);
}

bool Daily::wasOpened(const std::string& id) {
  return platform::asString(data().get(store::lastOpened)) == id;
}

void Daily::puzzlePlayed(const std::string& id) {
  data().set(store::puzzlePlayed, id);
}

std::vector<std::string> Daily::solvedDays() {
  std::vector<std::string> days;
  const Json list = data().get(store::solvedArray);
  if (!list.is_array()) return days;
  for (const Json& d : list) {
    if (std::optional<std::string> s = platform::asString(d)) days.push_back(*s);
  }
  return days;
}

bool Daily::isSolved(const std::string& id) {
  for (const std::string& d : solvedDays()) {
    if (d == id) return true;
  }
  return false;
}

int Daily::numOfSolved() {
  return static_cast<int>(solvedDays().size());
}

bool Daily::puzzleSolved(const std::string& id) {
  if (id.empty() || isSolved(id)) return false;
  std::vector<std::string> days = solvedDays();
  days.push_back(id);
  data().set(store::solvedArray, days);
  if (reach_.solved) reach_.solved(days);
  return true;
}

std::optional<int> Daily::daysSince(const char* key) {
  const std::optional<std::string> day = platform::asString(data().get(key));
  if (!day) return 10;
  const std::optional<std::string> today = todayPuzzleId();
  if (!today) return std::nullopt;
  const auto from = dayStart(*day);
  const auto to = dayStart(*today);
  if (!from || !to) return 10;
  return static_cast<int>(platform::daysBetween(*from, *to, /*local=*/true));
}

std::optional<int> Daily::sinceFirstOpen() {
  return daysSince(store::firstOpened);
}
std::optional<int> Daily::sinceLastPlay() {
  return daysSince(store::puzzlePlayed);
}

}  // namespace velkoro::daily
