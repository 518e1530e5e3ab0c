// What the catalogue costs at start: the built-in puzzle file read and decoded into its three
// source lists, then interleaved into levels with the built-in marks and timers, as the level
// screen's first visit does (the resources the build generated). The game keeps the catalogue
// for the whole run, so freeing it is not timed.
#include <benchmark/benchmark.h>

#include <memory>

#include "puzzle/puzzles.h"

namespace {

using namespace velkoro;

void BM_CatalogueLoad(benchmark::State& st) {
  puzzle::CatalogueInputs inputs;
  inputs.packImages = [](int) { return std::optional<double>(); };
  inputs.config = [](std::string_view) { return platform::Json(); };
  for (auto _ : st) {
    std::optional<puzzle::SourceLists> lists = puzzle::loadSourceLists(VELKORO_RES_DIR);
    if (!lists || lists->words.empty()) {
      st.SkipWithError("no catalogue in the generated resources");
      break;
    }
    auto catalogue = std::make_unique<puzzle::Catalogue>(std::move(*lists), inputs);
    benchmark::DoNotOptimize(catalogue->size());
    st.PauseTiming();
    catalogue.reset();
    lists.reset();
    st.ResumeTiming();
  }
}
BENCHMARK(BM_CatalogueLoad)->Unit(benchmark::kMillisecond);

// The reading alone, for the share of the JSON reader.
void BM_CatalogueRead(benchmark::State& st) {
  for (auto _ : st) {
    std::optional<puzzle::SourceLists> lists = puzzle::loadSourceLists(VELKORO_RES_DIR);
    benchmark::DoNotOptimize(lists);
    st.PauseTiming();
    lists.reset();
    st.ResumeTiming();
  }
}
BENCHMARK(BM_CatalogueRead)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
