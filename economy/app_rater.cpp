/*
 * Shows the rating popup when the recorded answers allow it and stores the reply as an event that
 * the next check reads, so AppRater itself holds nothing but the context.
 */
#include "economy/app_rater.h"

#include <string>

#include "app/configuration.h"
#include "app/event_recorder.h"
#include "engine/core/native.h"
#include "screens/link_opener.h"
#include "screens/popup_dialog.h"

namespace velkoro::economy {

bool AppRater::mayAsk() const {
  // With maxRejects at 3, two refusals still let the question through and the third ends it.
  return !ctx_.recorder->hasOccurred(app_rater::acceptEvent) &&
         ctx_.recorder->timesOccurred(app_rater::rejectEvent) < app_rater::maxRejects;
}

void AppRater::ratingMomentHappened() {
  if (!mayAsk()) return;
  screens::PopupParams p;
  p.title = std::string(app_rater::title);
  p.titleSize = app_rater::titleSize;
  p.text = std::string(app_rater::text);
  p.width = app_rater::width;
  p.height = app_rater::height;
  p.negativeText = std::string(app_rater::no);
  p.positiveText = std::string(app_rater::yes);
  p.hasCancel = false;
  // The context outlives any screen; the rater itself may be gone when the answer comes.
  p.onComplete = [ctx = &ctx_](const std::string& answer, const engine::TapEvent&) {
    AppRater(*ctx).answered(answer);
  };
  screens::Popup(ctx_).show(std::move(p));
}

void AppRater::answered(std::string_view answer) {
  // An answer that is neither word records nothing, so the next moment may ask again.
  if (answer == "negative") {
    ctx_.recorder->record(app_rater::rejectEvent);
  } else if (answer == "positive") {
    // Recorded before the page opens, so the agreement stands whatever becomes of the link.
    ctx_.recorder->record(app_rater::acceptEvent);
    const std::string page = ctx_.config->getString(app::conf::appRatingPageKey);
    ctx_.linkOpener->openURL(page);
  }
}

}  // namespace velkoro::economy
