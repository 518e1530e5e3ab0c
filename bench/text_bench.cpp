// What a text costs the frame: laying out a typical mixed line the first time, finding it again
// in the cache, and drawing its image at a phone's pixel scale.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/text/text_layout.h"

namespace {

using velkoro::text::TextEngine;
using velkoro::text::TextStyle;

// Twenty characters: Arabic, digits, and a "!" the Kufi face lacks.
constexpr const char* kLine = "مقابل 30 قطعة ذهبية!";

TextEngine& engine() {
  static TextEngine e;
  return e;
}

void BM_LayoutCold(benchmark::State& state) {
  TextStyle style{"DroidArabicKufi-Bold", 24};
  engine().layout(kLine, style);  // faces loaded once, as in the game
  for (auto _ : state) {
    engine().clearLayoutCache();
    benchmark::DoNotOptimize(engine().layout(kLine, style));
  }
}
BENCHMARK(BM_LayoutCold);

void BM_LayoutCached(benchmark::State& state) {
  TextStyle style{"DroidArabicKufi-Bold", 24};
  engine().layout(kLine, style);
  for (auto _ : state) benchmark::DoNotOptimize(engine().layout(kLine, style));
}
BENCHMARK(BM_LayoutCached);

void BM_LayoutWrappedParagraph(benchmark::State& state) {
  TextStyle style{"Frutiger LT Arabic", 20, 240};
  const std::string text =
      "اجمع الكلمات المخفية في الشبكة قبل أن ينتهي الوقت واربح 30 قطعة ذهبية في كل مرحلة";
  for (auto _ : state) {
    engine().clearLayoutCache();
    benchmark::DoNotOptimize(engine().layout(text, style));
  }
}
BENCHMARK(BM_LayoutWrappedParagraph);

// arg: pixel scale x 100
void BM_Rasterize(benchmark::State& state) {
  auto layout = engine().layout(kLine, {"DroidArabicKufi-Bold", 24});
  const double scale = double(state.range(0)) / 100;
  engine().rasterize(*layout, scale);  // warm glyph cache
  for (auto _ : state) benchmark::DoNotOptimize(engine().rasterize(*layout, scale));
}
BENCHMARK(BM_Rasterize)->Arg(100)->Arg(200)->Arg(300);

void BM_RasterizeColdGlyphs(benchmark::State& state) {
  auto layout = engine().layout(kLine, {"DroidArabicKufi-Bold", 24});
  for (auto _ : state) {
    engine().clearGlyphCache();
    benchmark::DoNotOptimize(engine().rasterize(*layout, 2));
  }
}
BENCHMARK(BM_RasterizeColdGlyphs);

}  // namespace

BENCHMARK_MAIN();
