#pragma once
// The question rating: now and then after a level's first solve, a popup asks the player to rate
// the puzzle just solved with five stars. The choice goes into the puzzle's record and to the
// analytics. Which levels ask is drawn once per rating frequency, so that players are asked at
// different levels.
#include <cstdint>
#include <memory>

#include "app/context.h"
#include "engine/platform/json.h"
#include "puzzle/puzzles.h"

namespace velkoro::level {

class RatingStars;

namespace completion {
inline constexpr const char* rateTitle = "رجاء قم بتقييم السؤال !";
inline constexpr const char* rateButton = "حسناً";
// Whether the question rating is asked after level n: when (n - 12) mod rateFreq is the phase
// (a phase of rateFreq counts as 0).
bool questionRatingDue(int n, std::int64_t rateFreq, std::int64_t shift);
}  // namespace completion

// After level n's first solve: asks for the rating of the puzzle (its record and id) when it is
// due, drawing the phase anew when the rating frequency has changed. The stars of the popup, or
// null when nothing was asked.
std::shared_ptr<RatingStars> askQuestionRating(app::Context& ctx, int n,
                                               const puzzle::PuzzleRecord& record,
                                               const platform::Json& puzzleId);

}  // namespace velkoro::level
