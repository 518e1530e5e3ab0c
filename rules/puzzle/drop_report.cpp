/*
 * Chooses which board queries describe a drop, by puzzle kind and game mode.
 */
#include "puzzle/drop_report.h"

namespace velkoro::puzzle {

DropReport reportDrop(const Board& board, Block& block, bool picture, bool newGameMode) {
  DropReport r;
  r.block = &block;
  r.picture = picture;
  if (picture) {
    r.group = board.getAdjacentGroups(block.getBorder(), block);
  } else {
    r.words = board.getWords(&block);
    // Otherwise candidates stays nullopt, which differs from an empty list: searched, none found.
    if (newGameMode) r.candidates = board.getJoinCandidates(block.getBorder(), block.id);
  }
  return r;
}

}  // namespace velkoro::puzzle
