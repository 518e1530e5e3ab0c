#include "tests/doubles/daily_doubles.h"

namespace velkoro::daily {

std::optional<platform::Json> NoDailyPuzzle::getPuzzleData(
    const std::string&, std::function<void(const PuzzleAnswer&)> answer) {
  // There is no puzzle server to ask: the answer is the one for a puzzle not available.
  if (answer)
    answer({.record = std::nullopt, .errorMessage = "اللغز غير متوفر حالياً حاول لاحقاً !"});
  return std::nullopt;
}

}  // namespace velkoro::daily
