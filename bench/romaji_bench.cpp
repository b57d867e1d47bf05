// The romaji layouts convert every piece they show, and most pieces are a
// kana or two, so the cost per call matters more than the cost per
// character.
#include <benchmark/benchmark.h>

#include <string>

#include "converter/utilities.h"

namespace {

void BM_ToRawRomaji(benchmark::State& state, std::u16string text) {
  const auto system = static_cast<Yomi::RomajiSystem>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(Yomi::Utilities::ToRawRomaji(text, system));
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK_CAPTURE(BM_ToRawRomaji, short_reading, std::u16string(u"モウ"))->DenseRange(0, 2);
BENCHMARK_CAPTURE(BM_ToRawRomaji, word_reading, std::u16string(u"トーキョーガッコウ"))->DenseRange(0, 2);
BENCHMARK_CAPTURE(BM_ToRawRomaji, sentence,
                  std::u16string(u"きょうはとうきょうのがっこうでまっちゃをのんだ。しんぶんをよみ、らーめんをたべた。"))
    ->DenseRange(0, 2);

}  // namespace
BENCHMARK_MAIN();
