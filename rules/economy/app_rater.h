#pragma once
// The rating question asked at a few moments of progress: does the player like the game, and if
// so would they rate it in the store. The answers are kept in the event recorder: a player who
// agreed is never asked again, one who declined at most three times in all. It pays nothing.
#include <cstdint>
#include <string_view>

#include "app/context.h"
#include "app/question.h"

namespace velkoro::economy {

namespace app_rater {
inline constexpr std::string_view acceptEvent = "accept rating";
inline constexpr std::string_view rejectEvent = "reject rating";
inline constexpr std::int64_t maxRejects = 3;
inline constexpr std::string_view title = "هل أعجبتك لعبة برنقوز؟";
inline constexpr std::string_view text = "إذا أعجبتك رجاءً ساعدنا وقيّمنا بخمس نجوم";
inline constexpr std::string_view no = "لا";
inline constexpr std::string_view yes = "طبعاً";
inline constexpr double width = 550, height = 400, titleSize = 45;
}  // namespace app_rater

class AppRater {
 public:
  // Needs the context's recorder, configuration and link opener; `ask` puts the question.
  AppRater(app::Context& ctx, app::Ask ask) : ctx_(ctx), ask_(std::move(ask)) {}

  // Whether the question may be asked now.
  bool mayAsk() const;
  // A rating moment has come: asks when the answers so far allow it.
  void ratingMomentHappened();
  // The answers: "negative" records a refusal; "positive" records the agreement and opens the
  // store's rating page.
  void answered(std::string_view answer);

 private:
  app::Context& ctx_;
  app::Ask ask_;
};

}  // namespace velkoro::economy
