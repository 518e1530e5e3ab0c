/*
 * Holds fixed lists of made-up players for the three kinds of board and counts a player's rank
 * against such a list. rivals() builds the lists from one shared set of names, and rankAmong()
 * works on whichever list it is given.
 */
#include "achievements/rival_field.h"

#include <cstddef>

namespace velkoro::achievements {

namespace {

const char* const kNames[] = {"سارة", "يوسف", "ليلى", "عمر",  "نور",  "خالد", "مريم",
                              "سامي", "هدى",  "طارق", "ريم",  "ماجد", "لمى",  "فارس",
                              "دانة", "زياد", "رنا",  "باسل", "جنى",  "كريم"};

std::vector<Rival> field(const std::vector<long>& scores, std::size_t firstName) {
  std::vector<Rival> f;
  const std::size_t n = sizeof(kNames) / sizeof(kNames[0]);
  for (std::size_t i = 0; i < scores.size(); ++i) {
    // Names wrap around: the daily field starts at name 7 and its fourteenth score takes (7 + 13)
    // % 20 = 0, the first name.
    f.push_back({kNames[(firstName + i) % n], scores[i]});
  }
  return f;
}

}  // namespace

const std::vector<Rival>& rivals(BoardKind kind) {
  // Built once, at the first call, so the returned references stay good for later calls. Nothing
  // sorts the scores: they must be written best first.
  static const std::vector<Rival> levels = field(
      {412, 356, 301, 248, 203, 171, 144, 120, 97, 80, 64, 51, 40, 31, 24, 17, 12, 8, 5, 3}, 0);
  static const std::vector<Rival> daily =
      field({290, 214, 150, 101, 66, 43, 30, 21, 14, 9, 6, 4, 2, 1}, 7);
  static const std::vector<Rival> coins =
      field({9850, 7420, 5310, 3980, 2760, 1900, 1240, 860, 540, 310, 190, 120, 75, 40}, 13);
  switch (kind) {
    case BoardKind::Levels:
      return levels;
    case BoardKind::Daily:
      return daily;
    case BoardKind::Coins:
      break;
  }
  return coins;
}

// Counts through the whole field, so order does not matter. A score of 203 among the levels has
// four above it and ranks 5; an empty field gives 1.
long rankAmong(const std::vector<Rival>& field, long score) {
  long above = 0;
  for (const Rival& r : field) {
    if (r.score > score) ++above;
  }
  return above + 1;
}

}  // namespace velkoro::achievements
