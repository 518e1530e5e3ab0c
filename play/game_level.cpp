/*
 * Plays a level on the game's own state, table and word finding, held together behind one pointer.
 * A move drops a block on the table, then reads from the state which blocks were joined and what
 * they became. The id list follows those joins, so one id left means solved.
 */
#include "play/game_level.h"

#include <algorithm>

namespace velkoro::tool {

// Members are built in declaration order: the table needs the state, and the finder needs all
// three, so state stays first and finder last.
struct GameLevel::Parts {
  explicit Parts(level::LevelState s)
      : state(std::move(s)), table(state), finder(state, table, effects) {}
  level::LevelState state;
  level::BoardTable table;
  level::QuietEffects effects;
  level::WordFinding finder;
};

namespace {

level::LevelState startState(const PuzzleRecord& puzzle) {
  level::LevelState s;
  level::loadPuzzle(s, toJson(puzzle));
  s.newGameMode = true;
  return s;
}

}  // namespace

GameLevel::GameLevel(const PuzzleRecord& puzzle)
    : parts_(std::make_unique<Parts>(startState(puzzle))) {
  parts_->finder.startLevel();
  for (const auto& b : parts_->state.blocks) ids_.push_back(b->id);
}

// The copy builds its own table and finder over the copied state; startLevel() is not run again.
GameLevel::GameLevel(const GameLevel& other)
    : parts_(std::make_unique<Parts>(level::copyState(other.parts_->state))), ids_(other.ids_) {
  parts_->effects = other.parts_->effects;
}

// The copy is finished before anything here is replaced, so a throw while copying leaves this
// level unchanged.
GameLevel& GameLevel::operator=(const GameLevel& other) {
  if (this != &other) *this = GameLevel(other);
  return *this;
}

GameLevel::GameLevel(GameLevel&&) noexcept = default;
GameLevel& GameLevel::operator=(GameLevel&&) noexcept = default;
GameLevel::~GameLevel() = default;

const puzzle::Block* GameLevel::block(int id) const {
  for (const auto& b : parts_->state.blocks) {
    if (b->id == id) return b.get();
  }
  return nullptr;
}

const puzzle::Board& GameLevel::board() const {
  return parts_->table.board();
}

const level::LevelState& GameLevel::state() const {
  return parts_->state;
}

const level::WordFinding& GameLevel::finder() const {
  return parts_->finder;
}

bool GameLevel::completed() const {
  return parts_->effects.completed;
}

MoveResult GameLevel::move(int id, int row, int col) {
  MoveResult result;
  Parts& p = *parts_;
  puzzle::Block* moving = nullptr;
  for (const auto& b : p.state.blocks) {
    if (b->id == id) moving = b.get();
  }
  if (!moving) return result;
  // Copied before the drop, because the new block is recognised by its absence from this list.
  const std::vector<puzzle::BlockPtr> before = p.state.blocks;
  if (!p.table.drop(p.finder, *moving, row, col)) return result;
  result.placed = true;
  // The joined blocks are the ones the move destroyed; the block they became is the new one.
  for (const auto& b : before) {
    if (b->destroyed) result.joined.push_back(b->id);
  }
  if (result.joined.empty()) return result;
  for (const auto& b : p.state.blocks) {
    if (std::find(before.begin(), before.end(), b) == before.end()) result.joinedInto = b->id;
  }
  // With ids 1, 2, 3, joining 1 and 3 into 4 leaves 2, 4.
  std::erase_if(ids_, [&](int x) {
    return std::find(result.joined.begin(), result.joined.end(), x) != result.joined.end();
  });
  ids_.push_back(result.joinedInto);
  return result;
}

}  // namespace velkoro::tool
