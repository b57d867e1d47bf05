// Romaji conversion runs twice for every kana and kanji piece of every word,
// whatever script the caller renders, so its cost per call matters more than
// its cost per character.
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
