/*
 * Asks the player to rate the game and turns the answer into a recorded event. A rating moment
 * passes through mayAsk, which reads the same two events that answered writes, so the recorder
 * alone carries the state between questions.
 */
#include "economy/app_rater.h"

#include <string>

#include "app/configuration.h"
#include "app/event_recorder.h"
#include "app/link_opener.h"
#include "engine/core/native.h"

namespace velkoro::economy {

// With maxRejects at 3, two refusals still allow a third question; the third refusal ends them.
bool AppRater::mayAsk() const {
  return !ctx_.recorder->hasOccurred(app_rater::acceptEvent) &&
         ctx_.recorder->timesOccurred(app_rater::rejectEvent) < app_rater::maxRejects;
}

void AppRater::ratingMomentHappened() {
  if (!mayAsk()) return;
  app::Question q;
  q.title = std::string(app_rater::title);
  q.titleSize = app_rater::titleSize;
  q.text = std::string(app_rater::text);
  q.width = app_rater::width;
  q.height = app_rater::height;
  q.no = std::string(app_rater::no);
  q.yes = std::string(app_rater::yes);
  // The context outlives any screen; the rater itself may be gone when the answer comes.
  ask_(std::move(q), [ctx = &ctx_, ask = ask_](const std::string& answer) {
    AppRater(*ctx, ask).answered(answer);
  });
}

// An answer other than these two records nothing, so it uses up no refusal.
void AppRater::answered(std::string_view answer) {
  if (answer == "negative") {
    ctx_.recorder->record(app_rater::rejectEvent);
  } else if (answer == "positive") {
    // Recorded before the page opens, so the question stays settled whatever becomes of the link.
    ctx_.recorder->record(app_rater::acceptEvent);
    const std::string page = ctx_.config->getString(app::conf::appRatingPageKey);
    ctx_.linkOpener->openURL(page);
  }
}

}  // namespace velkoro::economy
