// Every word of every line becomes a Division: its feature text decoded and
// its pieces given their kana readings up front (romaji waits for a layout
// that reads it), so this is the converter's cost per word before any
// rendering.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "analyzer/ipa_dic_node.h"
#include "converter/division.h"
#include "converter/utilities.h"
#include "platform/encoding.h"

namespace {

void BM_Division(benchmark::State& state, std::u16string surface, const char* features) {
  Morph::Specialized::IpaDicNode node;
  node.Surface = surface;
  node.FeatureData = reinterpret_cast<const std::uint8_t*>(features);
  node.FeatureEncoding = &Platform::Encoding::Utf8();
  const Yomi::TextType type = Yomi::Utilities::GetTextType(surface);
  for (auto _ : state) {
    benchmark::DoNotOptimize(Yomi::Division(node, type, Yomi::RomajiSystem::Hepburn));
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK_CAPTURE(BM_Division, kanji, std::u16string(u"漢字"), "名詞,一般,*,*,*,*,漢字,カンジ,カンジ");
BENCHMARK_CAPTURE(BM_Division, kana, std::u16string(u"こう"), "副詞,助詞類接続,*,*,*,*,こう,コウ,コー");
BENCHMARK_CAPTURE(BM_Division, mixed, std::u16string(u"申し込み"),
                  "名詞,一般,*,*,*,*,申し込み,モウシコミ,モーシコミ");
BENCHMARK_CAPTURE(BM_Division, runs, std::u16string(u"鷺ノ森西ノ丁"),
                  "名詞,固有名詞,地域,一般,*,*,鷺ノ森西ノ丁,サギノモリニシノチョウ,サギノモリニシノチョー");
BENCHMARK_CAPTURE(BM_Division, fallback, std::u16string(u"黒ヵ島"),
                  "名詞,固有名詞,地域,一般,*,*,黒ヵ島,クロガシマ,クロガシマ");

}  // namespace

BENCHMARK_MAIN();
