// What a drop costs: the board's whole report after a block is put down (take it off, check the
// cells, put it back, then the spanning texts and the join candidates around it), on levels of
// 16 and 20 three-cell blocks. "Scattered" is a level as it starts, blocks a cell apart; "packed"
// has every block touching its neighbours, the most a report ever has to say.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "puzzle/block.h"
#include "puzzle/board.h"

namespace {

using velkoro::platform::Json;
using namespace velkoro::puzzle;

const char* const kLetters[] = {"ا", "ب", "ت", "ث", "ج", "ح", "خ", "د", "ر", "س", "ش", "ص",
                                "ط", "ع", "ف", "ق", "ك", "ل", "م", "ن", "ه", "و", "ي", "ة"};

struct Level {
  std::vector<BlockPtr> blocks;
  Board board;
};

// Blocks of three cells, alternately a straight piece and an L, four to a band of rows. Block k
// carries word k / 2 (pairs of blocks make a six-letter word) and its first cell also the word
// of the block above it, so that columns share words too.
Level makeLevel(int count, bool packed) {
  auto words = std::make_shared<std::vector<std::string>>();
  // (Appending rather than "w" + text, which g++ 12 warns about wrongly at -O3.)
  for (int w = 0; w < count; ++w) words->push_back(std::to_string(w).insert(0, 1, 'w'));
  Level level;
  const int gap = packed ? 0 : 1;
  for (int k = 0; k < count; ++k) {
    const int word = k / 2 + 1;
    const int above = k >= 4 ? (k - 4) / 2 + 1 : word;
    auto cell = [&](int i, std::vector<int> idx) {
      return Json::array({kLetters[(k * 3 + i) % 24], idx});
    };
    Json letters;
    if (k % 2 == 0) {
      letters = Json::array(
          {Json::array({cell(0, {word}), cell(1, {word}), cell(2, {word, above})}), Json::array()});
    } else {
      letters = Json::array({Json::array({cell(0, {word}), cell(1, {word, above})}),
                             Json::array({nullptr, cell(2, {word})})});
    }
    BlockParams p;
    p.letters = parseLetters(letters, 2, 3);
    p.row = (k / 4) * (2 + gap) - 4;
    p.col = (k % 4) * (3 + gap) - 6;
    p.puzzWords = words;
    auto b = std::make_shared<Block>(std::move(p));
    b->id = k + 1;
    level.blocks.push_back(b);
    level.board.place(*b);
  }
  return level;
}

void dropReport(benchmark::State& state, bool packed) {
  Level level = makeLevel(static_cast<int>(state.range(0)), packed);
  Block& moved = *level.blocks[level.blocks.size() / 2];
  // The block goes to a free spot below the level and back again, one drop per iteration.
  const int homeRow = moved.row, homeCol = moved.col;
  const int awayRow = level.board.inRect->bottom + 2, awayCol = homeCol;
  bool home = true;
  std::size_t texts = 0, pairs = 0;
  for (auto _ : state) {
    const int row = home ? awayRow : homeRow, col = home ? awayCol : homeCol;
    home = !home;
    level.board.unplace(moved);
    if (!level.board.checkEmpty(moved.getPositions(row, col))) state.SkipWithError("cells taken");
    moved.setPlace(row, col, false);
    level.board.place(moved);
    auto words = level.board.getWords(&moved);
    auto candidates = level.board.getJoinCandidates(moved.getBorder(), moved.id);
    texts += words.size();
    pairs += candidates.size();
    benchmark::DoNotOptimize(words);
    benchmark::DoNotOptimize(candidates);
  }
  state.counters["texts"] = benchmark::Counter(static_cast<double>(texts) / state.iterations());
  state.counters["pairs"] = benchmark::Counter(static_cast<double>(pairs) / state.iterations());
}

void BM_DropReportScattered(benchmark::State& state) {
  dropReport(state, false);
}
void BM_DropReportPacked(benchmark::State& state) {
  dropReport(state, true);
}
BENCHMARK(BM_DropReportScattered)
    ->Arg(16)
    ->Arg(20)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_DropReportPacked)
    ->Arg(16)
    ->Arg(20)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Locating an almost-formed word on a packed level (a failed search reads every line).
void BM_LocateWordMissing(benchmark::State& state) {
  Level level = makeLevel(static_cast<int>(state.range(0)), true);
  for (auto _ : state) benchmark::DoNotOptimize(level.board.getBlocks("زززز"));
}
BENCHMARK(BM_LocateWordMissing)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
