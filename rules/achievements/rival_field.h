#pragma once
// The other players of the desktop game service: a small fixed field of names and scores per
// kind of board, against which the player's rank is counted, so that a rank means something on a
// machine with one player.
#include <string>
#include <vector>

namespace velkoro::achievements {

enum class BoardKind { Levels, Daily, Coins };

struct Rival {
  std::string name;
  long score;
};

// The field of a kind of board, best first.
const std::vector<Rival>& rivals(BoardKind kind);

// The player's rank on a board with the given field: one more than the rivals with a higher
// score (a tie puts the player first).
long rankAmong(const std::vector<Rival>& field, long score);

}  // namespace velkoro::achievements
