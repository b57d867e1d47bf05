// Parse throughput over a real Japanese corpus, single thread, and the cost of
// creating a tagger from a warm dictionary folder.
//
// The corpus is build/corpus.txt (bench/make_corpus.sh writes it), or the file
// named by $HARVEL_CORPUS. Throughput is counted in bytes of UTF-8 input;
// "nodes" is the rate of lattice nodes made (BOS and EOS included); items are
// UTF-16 code units, so the item rates of the benchmarks compare directly.
//
// Goal: a line of 65,535 code units of one character class (OneClassLine)
// costs at most 3 times per code unit what the corpus costs (BM_Parse): its
// item rate is at least a third of BM_Parse's.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "analyzer/ipa_dic_tagger.h"
#include "platform/encoding.h"

namespace {

using Morph::Specialized::IpaDicTagger;

struct Corpus {
  std::vector<std::u16string> lines;
  std::size_t utf8Bytes = 0;
  std::size_t codeUnits = 0;
};

const Corpus& LoadCorpus() {
  static const Corpus corpus = [] {
    Corpus c;
    const char* named = std::getenv("HARVEL_CORPUS");
    std::ifstream in(named != nullptr ? std::string(named) : std::string(HARVEL_BINARY_DIR) + "/corpus.txt");
    for (std::string line; std::getline(in, line);) {
      c.utf8Bytes += line.size();
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(line.data());
      c.lines.push_back(Platform::Encoding::Utf8().GetString({bytes, line.size()}));
      c.codeUnits += c.lines.back().size();
    }
    return c;
  }();
  return corpus;
}

void BM_Parse(benchmark::State& state) {
  const Corpus& corpus = LoadCorpus();
  if (corpus.lines.empty()) {
    state.SkipWithError("no corpus: run bench/make_corpus.sh or set HARVEL_CORPUS");
    return;
  }
  auto tagger = IpaDicTagger::Create(std::string(HARVEL_DICT_DIR));
  std::size_t nodes = 0;
  std::size_t words = 0;
  for (auto _ : state) {
    for (const std::u16string& line : corpus.lines) {
      const auto result = tagger->Parse(line.data(), static_cast<std::int32_t>(line.size()));
      nodes += result.GetLattice().NodeCount();
      words += result.size();
      benchmark::DoNotOptimize(result.Nodes().data());
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * corpus.utf8Bytes));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * corpus.codeUnits));
  state.counters["nodes"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
  state.counters["words"] = benchmark::Counter(static_cast<double>(words), benchmark::Counter::kIsRate);
  state.counters["lines"] = static_cast<double>(corpus.lines.size());
}
BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond);

// One line of a single code unit repeated, as in base64 blocks, long URLs,
// rows of ー or minified code: a run far longer than any group word.
void OneClassLine(benchmark::State& state) {
  static constexpr char16_t kUnits[] = {u'a', u'7', u'ア', u'한'};
  const std::u16string line(65535, kUnits[state.range(0)]);
  auto tagger = IpaDicTagger::Create(std::string(HARVEL_DICT_DIR));
  for (auto _ : state) {
    const auto result = tagger->Parse(line.data(), static_cast<std::int32_t>(line.size()));
    benchmark::DoNotOptimize(result.Nodes().data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * line.size()));
}
BENCHMARK(OneClassLine)
    ->ArgName("class")  // 0 ASCII letters, 1 digits, 2 katakana, 3 hangul
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond);

void BM_CreateWarm(benchmark::State& state) {
  IpaDicTagger::Create(std::string(HARVEL_DICT_DIR))->Dispose();  // warms the page cache
  for (auto _ : state) {
    auto tagger = IpaDicTagger::Create(std::string(HARVEL_DICT_DIR));
    benchmark::DoNotOptimize(tagger.get());
    tagger->Dispose();
  }
}
BENCHMARK(BM_CreateWarm)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
