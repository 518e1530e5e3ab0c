/*
 * Decides whether the level just solved leads to a rating popup and, if so, builds the popup and
 * connects its stars. The drawn phase is kept in the settings beside the frequency it was drawn
 * for, so the same levels stay due until the frequency changes. A changed star goes straight into
 * the record, while the analytics wait for the popup to complete.
 */
#include "level/question_rating.h"

#include <random>
#include <string>

#include "app/configuration.h"
#include "app/settings.h"
#include "comm/analytics.h"
#include "engine/core/engine.h"
#include "level/rating_stars.h"
#include "screens/popup_dialog.h"

namespace velkoro::level {

using platform::Json;
namespace settings = app::settings;
namespace conf = app::conf;

namespace completion {

// With rateFreq 15, a shift of 4 makes levels 16, 31 and 46 due, and a shift of 15 makes it 12, 27
// and 42. The early return also keeps the modulo from dividing by zero, and the double modulo
// brings a negative shift into 0 to rateFreq - 1.
bool questionRatingDue(int n, std::int64_t rateFreq, std::int64_t shift) {
  if (n < 12 || rateFreq <= 1) return false;
  // The phase is drawn from 1 to rateFreq; rateFreq itself stands for the remainder 0, which
  // would otherwise never come and the player would never be asked.
  return (n - 12) % rateFreq == ((shift % rateFreq) + rateFreq) % rateFreq;
}

}  // namespace completion

namespace {

// Strings are returned bare because dump would put quotes around them; a fractional number loses
// its fraction, so 12.0 reads as 12.
std::string idText(const Json& id) {
  if (id.is_string()) return id.get<std::string>();
  if (id.is_number_integer()) return std::to_string(id.get<std::int64_t>());
  if (id.is_number()) return std::to_string(static_cast<std::int64_t>(id.get<double>()));
  return id.dump();
}

}  // namespace

std::shared_ptr<RatingStars> askQuestionRating(app::Context& ctx, int n,
                                               const puzzle::PuzzleRecord& record,
                                               const Json& puzzleId) {
  const std::int64_t freq = ctx.config->getInt(conf::rateFreq, 15);
  // Tested before the draw, so that early levels store no phase and the distribution below gets a
  // valid range.
  if (n < 12 || freq <= 1) return nullptr;
  if (ctx.settings->getInt(settings::prevRateFreq) != freq) {
    std::uniform_int_distribution<std::int64_t> pick(1, freq);
    ctx.settings->set(settings::rateLvlShift, pick(ctx.engine->random()));
    ctx.settings->set(settings::prevRateFreq, freq);
  }
  if (!completion::questionRatingDue(n, freq, ctx.settings->getInt(settings::rateLvlShift))) {
    return nullptr;
  }
  engine::Display& d = ctx.engine->display();
  const double W = d.area().width;
  // Not on the stage: the popup takes it in.
  auto content = std::make_shared<engine::Group>();
  content->name = "ratingContent";
  const std::string puzzle = "p_" + idText(puzzleId);
  RatingStarsOptions o;
  o.parent = content.get();
  o.numOfStars = 5;
  o.height = 0.075 * W;
  o.verPadding = 20;
  o.y = -0.05 * W;
  // The record the rating goes to: the puzzle just solved.
  o.onRatingChanged = [record](int rating, bool) {
    if (record && record->is_object()) (*record)["rating"] = rating;
  };
  auto stars = std::make_shared<RatingStars>(ctx, std::move(o));

  screens::PopupParams p;
  p.title = completion::rateTitle;
  p.titleSize = 50;
  p.width = 660;
  p.height = 400;
  p.positiveText = completion::rateButton;
  p.closeable = true;
  p.contentGroup = content;
  // The callbacks share ownership of the stars, which therefore live on even if the caller drops
  // the returned pointer.
  p.onAnswered = [stars](const std::string&) {
    if (stars->getRating() > 0) return false;
    stars->rotate();
    return true;
  };
  app::Context* c = &ctx;
  p.onComplete = [stars, c, puzzle](const std::string&, const engine::TapEvent&) {
    if (stars->getRating() > 0) c->analytics->report("Quality", "R", puzzle, stars->getRating());
  };
  screens::Popup(ctx).show(std::move(p));
  return stars;
}

}  // namespace velkoro::level
