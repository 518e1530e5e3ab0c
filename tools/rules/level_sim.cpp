/*
 * Plays a level by moving blocks on a board and merging those that belong together. A move lifts
 * the block, tests the target cells, puts it down and passes it to the word or the picture
 * handler. For words, each word's list of blocks in spelling order yields the neighbour pairs that
 * partialJoins accepts, so the lists and pairs must be renewed after every join. A join replaces
 * several entries of blocks_ by one, which ends the validity of pointers and references into it.
 */
#include "tools/rules/level_sim.h"

#include <algorithm>
#include <functional>

namespace velkoro::tool::rules {

namespace {
// ARABIC SHADDA: no answer word holds it, so it can separate the candidate texts.
const std::string kSep = "\xD9\x91";
}  // namespace

// Each candidate is a text ending in "v" for found or "x" for almost. With a separator on both
// sides, only a whole candidate matches: the word "ab" is found in "abv" but not in "cabv".
void classifyCandidates(const std::vector<std::string>& candidates,
                        const std::set<std::string>& remain, std::vector<std::string>& found,
                        std::vector<std::string>& almost) {
  std::string all = kSep;
  for (const auto& c : candidates) all += c + kSep;
  for (const auto& word : remain) {
    if (all.find(kSep + word + "v" + kSep) != std::string::npos) found.push_back(word);
    if (all.find(kSep + word + "x" + kSep) != std::string::npos) almost.push_back(word);
  }
}

LevelSim::LevelSim(const PuzzleRecord& puzzle)
    : words_(std::make_shared<const std::vector<std::string>>(puzzle.words)),
      picture_(puzzle.isPicture()),
      board_(40, 40, puzzle.imgCols) {
  // Ids start at 1, in record order. The blocks refer to the list behind words_, so that list must
  // exist before them and stay alive as long as they do.
  for (size_t i = 0; i < puzzle.blocks.size(); ++i) {
    blocks_.emplace_back(static_cast<int>(i) + 1, puzzle.blocks[i], *words_);
  }
  for (const auto& b : blocks_) board_.place(b);
  // A picture level keeps no word tables, so its remaining words are empty from the start.
  if (picture_) return;
  for (const auto& word : words()) {
    // A word listed twice still gets a single entry, at its first place.
    if (std::none_of(words2Blocks_.begin(), words2Blocks_.end(),
                     [&](const auto& e) { return e.first == word; })) {
      words2Blocks_.push_back({word, {}});
    }
  }
  for (const auto& b : blocks_) {
    for (const auto& word : b.blockWords()) {
      for (auto& [w, list] : words2Blocks_) {
        if (w == word) list.push_back(b.id());
      }
    }
  }
  // A word held by a single block is already whole and is not waited for. Only words spread over
  // two or more blocks can be found by a move.
  for (const auto& [word, list] : words2Blocks_) {
    if (list.size() > 1) remainWords_.insert(word);
  }
  for (const auto& word : words()) {
    if (!remainWords_.count(word)) continue;
    orderWordBlocks(word);
    wordToOrientation_.push_back({word, computeOrientation(word)});
  }
}

const SimBlock* LevelSim::block(int id) const {
  for (const auto& b : blocks_) {
    if (b.id() == id) return &b;
  }
  return nullptr;
}

// The id must belong to a current block, as the result is dereferenced unchecked. After a join
// only one of the joined ids still exists. The cast is sound because blocks_ itself is not const.
SimBlock& LevelSim::mutableBlock(int id) {
  return const_cast<SimBlock&>(*block(id));
}

std::vector<int> LevelSim::wordBlocks(const std::string& word) const {
  for (const auto& [w, list] : words2Blocks_) {
    if (w == word) return list;
  }
  return {};
}

int LevelSim::wordOrientation(const std::string& word) const {
  for (const auto& [w, o] : wordToOrientation_) {
    if (w == word) return o;
  }
  return 0;
}

void LevelSim::orderWordBlocks(const std::string& word) {
  std::vector<int>* list = nullptr;
  for (auto& [w, l] : words2Blocks_) {
    if (w == word) list = &l;
  }
  if (!list) return;
  struct Piece {
    std::string text;
    int block;
  };
  std::vector<Piece> pieces;
  for (int id : *list) {
    const SimBlock* b = block(id);
    if (!b) continue;
    for (auto& t : b->getWordLetters2(word)) pieces.push_back({std::move(t), id});
  }
  std::vector<bool> used(pieces.size(), false);
  std::vector<int> order;
  // Depth first, pieces in collection order; a piece fits when the rest of the word starts
  // with it. Succeeds when no piece and no text are left.
  std::function<bool(size_t)> search = [&](size_t at) {
    // Using up the pieces is not enough, the word must be used up as well. Otherwise the search
    // steps back and tries another piece.
    if (order.size() == pieces.size()) return at == word.size();
    for (size_t i = 0; i < pieces.size(); ++i) {
      if (used[i] || word.compare(at, pieces[i].text.size(), pieces[i].text) != 0) continue;
      if (pieces[i].text.empty()) continue;
      used[i] = true;
      order.push_back(static_cast<int>(i));
      if (search(at + pieces[i].text.size())) return true;
      order.pop_back();
      used[i] = false;
    }
    return false;
  };
  // For "abc" with the pieces "c" in block 3 and "ab" in block 1, the order found is 1, 3, and the
  // pair (1, 3) is recorded below. If no order spells the word, the list stays as it was.
  if (search(0)) {
    list->clear();
    for (int i : order) list->push_back(pieces[i].block);
  }
  for (size_t k = 0; k + 1 < list->size(); ++k) {
    wordsBlocksOrder_.insert({word, (*list)[k], (*list)[k + 1]});
  }
}

// Returns 1 for a word along a row and 2 for one down a column. Two letters in one block settle it
// by their rows. A lone letter is judged by its neighbours in the block: if another letter stands
// beside it in the row, the word must run down the column, and the other way round.
int LevelSim::computeOrientation(const std::string& word) const {
  for (int id : wordBlocks(word)) {
    const SimBlock* b = block(id);
    if (!b) continue;
    const auto& ps = b->getWordPositions(word);
    if (ps.size() >= 2) return ps[0].r == ps[1].r ? 1 : 2;
    if (ps.size() != 1) continue;
    auto filled = [&](int r, int c) {
      return r >= 1 && c >= 1 && r <= b->rows() && c <= b->cols() && b->letters()[r - 1][c - 1];
    };
    const Pos p = ps[0];
    if (filled(p.r, p.c - 1) || filled(p.r, p.c + 1)) return 2;
    if (filled(p.r - 1, p.c) || filled(p.r + 1, p.c)) return 1;
  }
  return 0;
}

MoveResult LevelSim::move(int id, int row, int col) {
  MoveResult result;
  SimBlock& b = mutableBlock(id);
  // The block is lifted before the test so that its own cells do not block a short shift. If the
  // target is covered, it goes back to its old place, which has not been changed yet.
  board_.unplace(b);
  if (!board_.checkEmpty(b.getPositions(row, col))) {
    board_.place(b);
    return result;
  }
  b.setPlace(row, col);
  board_.place(b);
  result.placed = true;
  if (picture_) {
    onPictureBlockMoved(b, result);
  } else {
    onWordBlockMoved(b, result);
  }
  return result;
}

// The list must not be empty. The united block is built and the parts lifted off the board while
// their pointers are still valid, since erasing from blocks_ moves its elements. The new block
// carries the id of the first one in the list.
int LevelSim::join(const std::vector<int>& ids) {
  std::vector<const SimBlock*> parts;
  for (int id : ids) parts.push_back(block(id));
  SimBlock joined = unifyBlocks(parts);
  for (const SimBlock* p : parts) board_.unplace(*p);
  std::erase_if(blocks_, [&](const SimBlock& x) {
    return std::find(ids.begin(), ids.end(), x.id()) != ids.end();
  });
  blocks_.push_back(std::move(joined));
  board_.place(blocks_.back());
  return blocks_.back().id();
}

std::vector<int> LevelSim::partialJoins(const Border& border) const {
  std::vector<int> partial;
  for (const auto& pair : board_.getAdjacentGroups2(border)) {
    if (pair.index < 1 || pair.index > static_cast<int>(words().size())) continue;
    const std::string& word = words()[pair.index - 1];
    // Neighbours join only if they lie along the word's direction, follow each other in its
    // spelling order and together spell a stretch of it. Touching alone is not enough.
    const bool valid = wordOrientation(word) == pair.orientation &&
                       orderHas(word, pair.first, pair.second) &&
                       word.find(pair.firstText + pair.secondText) != std::string::npos;
    if (!valid) continue;
    for (int id : {pair.first, pair.second}) {
      if (std::find(partial.begin(), partial.end(), id) == partial.end()) partial.push_back(id);
    }
  }
  return partial;
}

void LevelSim::onWordBlockMoved(const SimBlock& moved, MoveResult& result) {
  // Words are read from the board before any blocks are joined. A found word then leaves the
  // remaining set, so no later move reports it again.
  classifyCandidates(board_.getWords(), remainWords_, result.found, result.almost);
  const std::vector<int> partial = partialJoins(moved.getBorder());
  for (const auto& w : result.found) remainWords_.erase(w);
  if (partial.empty()) return;

  const int into = join(partial);
  result.joined = partial;
  result.joinedInto = into;
  // The joined block reuses one of the old ids, so writing it at once would let the erase below
  // remove it. With the list 4, 7, 2 and blocks 7 and 2 joined into 7, the steps give 4, -1, 2,
  // then 4, -1, then 4, 7. No block has the id -1, as ids start at 1.
  for (auto& [word, list] : words2Blocks_) {
    auto first = std::find_if(list.begin(), list.end(), [&](int id) {
      return std::find(partial.begin(), partial.end(), id) != partial.end();
    });
    if (first == list.end()) continue;
    *first = -1;  // placeholder for the new block
    std::erase_if(list, [&](int id) {
      return std::find(partial.begin(), partial.end(), id) != partial.end();
    });
    std::replace(list.begin(), list.end(), -1, into);
    // Records the neighbour pairs under the new id, without which the joined block could not join
    // the rest of the word.
    orderWordBlocks(word);
  }
}

// The whole group joins in one step, and no words are looked for. The moved block is not used
// after the join, which erases blocks.
void LevelSim::onPictureBlockMoved(const SimBlock& moved, MoveResult& result) {
  auto group = board_.getAdjacentGroups(moved.getBorder(), moved.id());
  if (group.empty()) return;
  result.joined = group;
  result.joinedInto = join(group);
}

}  // namespace velkoro::tool::rules
