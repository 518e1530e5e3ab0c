/*
 * Checks a record against the game's modules, first at its start and then through a whole planned
 * solution. The replay drives two boards side by side, the game's and the tool's LevelSim, and
 * compares their pieces after each drop. Block ids are not assumed to agree between the two, so
 * blocks are matched by the cells they cover. GameRulesHost supplies the settings and achievements
 * that the game's word finding asks for, and must outlive the calls that use it.
 */
#include "tools/game_rules.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "app/io_utils.h"
#include "app/services.h"
#include "app/settings.h"
#include "engine/platform/files.h"
#include "level/board_table.h"
#include "level/level_state.h"
#include "level/quiet_effects.h"
#include "level/word_finding.h"
#include "tools/rules/level_sim.h"

namespace velkoro::tool {

namespace {

// Fills the achievements parameter of the word finding with calls that do nothing.
class NoAchievements : public app::Achievements {
 public:
  void unlock(const std::string&) override {}
  void aggregateOpens(int) override {}
  void submit() override {}
};

// mkdtemp creates the folder and replaces the X characters in place, so pattern holds the real
// name afterwards. An empty result means no folder was made.
std::string scratchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "velkoro-tool-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

}  // namespace

// The order of the members matters: io is built on files and settings on io.
struct GameRulesHost::Parts {
  explicit Parts(const std::string& folder)
      : files(folder + "/res", folder + "/docs", folder + "/tmp"), io(files), settings(io) {}
  platform::Files files;
  app::IoUtils io;
  app::Settings settings;
  NoAchievements achievements;
};

GameRulesHost::GameRulesHost() : folder_(scratchFolder()) {
  // Without a scratch folder the settings live in one that does not exist: reads find nothing
  // and writes fail, which the rules do not depend on.
  parts_ =
      std::make_unique<Parts>(folder_.empty() ? std::string("/nonexistent/velkoro-tool") : folder_);
}

GameRulesHost::~GameRulesHost() {
  // The settings work on files in the folder, so they are released before it is removed. With the
  // error code, a failed removal does not throw out of the destructor.
  parts_.reset();
  if (folder_.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(folder_, ec);
}

namespace {

// One level under the game's rules.
struct GameLevel {
  // The finder is built from the four things before it, so it stays the last member. startLevel
  // runs only once they all exist.
  GameLevel(const PuzzleRecord& puzzle, GameRulesHost& host)
      : state(load(puzzle)),
        table(state),
        finder(state, table, effects, host.parts().settings, host.parts().achievements) {
    finder.startLevel();
  }
  static level::LevelState load(const PuzzleRecord& puzzle) {
    level::LevelState s;
    level::loadPuzzle(s, toJson(puzzle));
    s.newGameMode = true;
    return s;
  }
  level::LevelState state;
  level::BoardTable table;
  level::QuietEffects effects;
  level::WordFinding finder;
};

// Which board cells each block covers, as sorted lists, the lists sorted: the same for two
// boards that hold the same pieces.
template <class Cells>
std::vector<std::vector<rules::Pos>> partition(const std::map<int, Cells>& byBlock) {
  std::vector<std::vector<rules::Pos>> out;
  for (const auto& [id, cells] : byBlock) {
    std::vector<rules::Pos> list(cells.begin(), cells.end());
    std::sort(list.begin(), list.end());
    out.push_back(std::move(list));
  }
  // Block ids decide the order of the map, and the two boards may number their blocks differently.
  // This second sort removes that: pieces kept under ids 7 and 3 on one side and 0 and 1 on the
  // other give equal results.
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::vector<rules::Pos>> gamePieces(const GameLevel& g) {
  std::map<int, std::vector<rules::Pos>> byBlock;
  int k = 0;
  for (const auto& b : g.state.blocks) {
    // A running number serves as key, since partition drops the keys anyway.
    auto& list = byBlock[k++];
    for (const auto& p : b->getPositions()) list.push_back({p.r, p.c});
  }
  return partition(byBlock);
}

std::vector<std::vector<rules::Pos>> toolPieces(const rules::LevelSim& sim) {
  std::map<int, std::vector<rules::Pos>> byBlock;
  for (const auto& b : sim.blocks()) byBlock[b.id()] = b.getPositions();
  return partition(byBlock);
}

}  // namespace

// Loads the record without making a drop and asks the game what it already sees. Picture records
// are tested for neighbouring pieces that fit, word records for words and joins. Each fault is one
// sentence; an empty list means none was found.
std::vector<std::string> gameStartFaults(const PuzzleRecord& puzzle, GameRulesHost& host) {
  std::vector<std::string> faults;
  GameLevel g(puzzle, host);
  const puzzle::Board& board = g.table.board();
  // Without an occupied rectangle there is nothing to examine, and no fault is reported.
  if (!board.inRect) return faults;
  if (g.state.isPicture) {
    for (const auto& b : g.state.blocks) {
      // One fitting block is enough to fault the start, so the search stops at the first.
      if (!board.getAdjacentGroups(b->getBorder(), *b).empty()) {
        faults.push_back("the game finds block " + std::to_string(b->id) +
                         " fitting a neighbour at the start");
        break;
      }
    }
    return faults;
  }
  const level::Classified c = g.finder.classifyCandidates(board.getWords());
  for (const auto& w : c.found)
    faults.push_back("the game finds \"" + w + "\" formed at the start");
  for (const auto& w : c.almost)
    faults.push_back("the game finds \"" + w + "\" spelt at the start");
  const auto pairs = board.getAdjacentGroups2(*board.inRect);
  // Words can be neither formed nor spelt while some blocks already fit together as part of one;
  // those would join as soon as a drop is handled.
  if (!g.finder.findPartialJoins(pairs, c.found).blocks.empty()) {
    faults.push_back("the game would join blocks at the first drop");
  }
  return faults;
}

// Returns at the first difference, so the text names the earliest drop where the two boards part.
// An empty play fails as well, unless the record starts as a single block and the level counts as
// completed.
std::string replayWithGameRules(const PuzzleRecord& puzzle, const Playthrough& play,
                                GameRulesHost& host) {
  GameLevel g(puzzle, host);
  rules::LevelSim sim(puzzle);
  for (size_t i = 0; i < play.moves.size(); ++i) {
    const PlannedMove& m = play.moves[i];
    const std::string at = "drop " + std::to_string(i + 1) + ": ";
    const rules::SimBlock* mine = sim.block(m.block);
    if (!mine) return at + "the tool's copy has no block " + std::to_string(m.block);
    // The game's block is the one on the same cells.
    const rules::Pos cell = mine->getPositions().front();
    const auto* entry = g.table.board().at(cell.r, cell.c);
    if (!entry) return at + "the game has no block there";
    level::Block& block = *entry->block;
    // The move is carried over as a shift, because the corners of the two blocks need not be
    // numbered alike. If the tool's block goes from (2, 3) to (5, 1), the shift is +3 rows and -2
    // columns, and a game block at (3, 3) is dropped on (6, 1).
    const int row = block.row + (m.row - mine->row()), col = block.col + (m.col - mine->col());
    if (!g.table.drop(g.finder, block, row, col)) return at + "the game finds the cells covered";
    // The simulation moves second: mine points into it, and its cell and corner had to be read
    // before the move.
    if (!sim.move(m.block, m.row, m.col).placed) return at + "the tool's copy finds them covered";
    if (gamePieces(g) != toolPieces(sim)) {
      return at + "the game joins other blocks than the tool's copy of its rules (" +
             std::to_string(g.state.blocks.size()) + " blocks against " +
             std::to_string(sim.blocks().size()) + ")";
    }
  }
  if (g.state.blocks.size() != 1) {
    return "the game ends with " + std::to_string(g.state.blocks.size()) + " blocks";
  }
  // One remaining block is not enough: the game must also have passed the level on to its
  // completion.
  if (!g.effects.completed) return "the game does not start the completion";
  return {};
}

}  // namespace velkoro::tool
