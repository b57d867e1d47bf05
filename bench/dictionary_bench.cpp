// Opening the built system dictionary (a mapping plus the open-time scans of
// its units and tokens) and the prefix search that word lookup runs at every
// position of a line.
#include "analyzer/core/dictionary.h"
#include "platform/encoding.h"
#include "platform/path.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

namespace {

const std::string kSysDic = Platform::PathJoin(HARVEL_DICT_DIR, "sys.dic");

void OpenSysDic(benchmark::State& state) {
  if (!std::filesystem::exists(kSysDic)) {
    state.SkipWithError("no built dictionary");
    return;
  }
  for (auto _ : state) {
    Morph::Core::Dictionary dictionary;
    dictionary.Open(kSysDic);
    benchmark::DoNotOptimize(dictionary.TokenArea());
  }
}

void PrefixSearchPerPosition(benchmark::State& state) {
  if (!std::filesystem::exists(kSysDic)) {
    state.SkipWithError("no built dictionary");
    return;
  }
  Morph::Core::Dictionary dictionary;
  dictionary.Open(kSysDic);
  const std::u16string line = u"吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。"
                              u"何でも薄暗いじめじめした所でニャーニャー泣いていた事だけは記憶している。";
  std::vector<std::uint8_t> bytes(Platform::Encoding::Utf8().GetByteCount(line));
  Platform::Encoding::Utf8().GetBytes(line, bytes.data());
  Morph::Core::SearchResult results[512];
  for (auto _ : state) {
    int found = 0;
    // Every character start of the line, as the lattice walks it.
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
      found += dictionary.Trie().CommonPrefixSearch(bytes.data() + at,
                                                    static_cast<std::int32_t>(bytes.size() - at), results, 512);
    }
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * line.size()));
}

}  // namespace

BENCHMARK(OpenSysDic)->Unit(benchmark::kMillisecond);
BENCHMARK(PrefixSearchPerPosition);
BENCHMARK_MAIN();
