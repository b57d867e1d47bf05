// The converter against the analysis it rests on.
//
// Goals: a conversion costs at most 1.5 times the parse of the same text
// (BodyOverParse times both in turn and reports the ratio as its
// body/parse counter, so the noise of this shared machine touches both
// alike; ConversionBodyOverCorpus and ParseOverCorpus give the rates), and the hand-off
// of Convert and the wait on its future stay under 20 µs per call
// (ConvertEmptyText, where the body's own work is nil).
//
// The corpus is a real Japanese text, one line per conversion: build/corpus.txt
// (bench/make_corpus.sh writes it), or the file named by $HARVEL_CORPUS.
//
// One pass over the corpus is a function of its own that is never inlined,
// so bench/converter_callgrind.sh can count the instructions of exactly that
// pass (ParsePass against ConversionPass), free of the corpus loading and of
// this machine's noisy clocks.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analyzer/ipa_dic_tagger.h"
#include "converter/conversion_body.h"
#include "converter/yomi_converter.h"
#include "platform/text_file.h"

namespace {

using Yomi::Mode;
using Yomi::RomajiSystem;
using Yomi::To;

const std::vector<std::u16string>& Corpus() {
  static const std::vector<std::u16string> lines = [] {
    const char* named = std::getenv("HARVEL_CORPUS");
    const std::string path = named != nullptr ? std::string(named) : std::string(HARVEL_BINARY_DIR) + "/corpus.txt";
    if (!std::filesystem::exists(path)) return std::vector<std::u16string>();
    return Platform::ReadAllLines(path);
  }();
  return lines;
}

std::int64_t CodeUnits(const std::vector<std::u16string>& lines) {
  std::int64_t units = 0;
  for (const std::u16string& line : lines) units += static_cast<std::int64_t>(line.size());
  return units;
}

Yomi::YomiConverter& Converter() {
  static Yomi::YomiConverter converter(HARVEL_DICT_DIR);
  return converter;
}

void ConvertEmptyText(benchmark::State& state) {
  Yomi::YomiConverter& converter = Converter();
  converter.Convert(u"", To::Hiragana, Mode::Okurigana, RomajiSystem::Hepburn, u"(", u")").get();
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        converter.Convert(u"", To::Hiragana, Mode::Okurigana, RomajiSystem::Hepburn, u"(", u")").get());
  }
}
BENCHMARK(ConvertEmptyText)->UseRealTime();

// Per-item counters are code units of the corpus, so the rates compare.
bool HaveCorpus(benchmark::State& state) {
  if (!Corpus().empty()) return true;
  state.SkipWithError("no corpus: run bench/make_corpus.sh or set HARVEL_CORPUS");
  return false;
}

[[gnu::noinline]] void ParsePass(const Morph::Specialized::IpaDicTagger& tagger,
                                 const std::vector<std::u16string>& lines) {
  for (const std::u16string& line : lines) {
    auto words = tagger.Parse(line.data(), static_cast<std::int32_t>(line.size()));
    benchmark::DoNotOptimize(words.size());
  }
}

[[gnu::noinline]] void ConversionPass(const Morph::Specialized::IpaDicTagger& tagger,
                                      const std::vector<std::u16string>& lines, To to, Mode mode) {
  for (const std::u16string& line : lines) {
    benchmark::DoNotOptimize(ConversionBody(tagger, line, to, mode, RomajiSystem::Hepburn, u"(", u")"));
  }
}

void ParseOverCorpus(benchmark::State& state) {
  if (!HaveCorpus(state)) return;
  const Morph::Specialized::IpaDicTagger& tagger = *Converter().Tagger;
  for (auto _ : state) ParsePass(tagger, Corpus());
  state.SetItemsProcessed(state.iterations() * CodeUnits(Corpus()));
}
BENCHMARK(ParseOverCorpus)->Unit(benchmark::kMillisecond);

void ConversionBodyOverCorpus(benchmark::State& state) {
  if (!HaveCorpus(state)) return;
  const auto to = static_cast<To>(state.range(0));
  const auto mode = static_cast<Mode>(state.range(1));
  const Morph::Specialized::IpaDicTagger& tagger = *Converter().Tagger;
  for (auto _ : state) ConversionPass(tagger, Corpus(), to, mode);
  state.SetItemsProcessed(state.iterations() * CodeUnits(Corpus()));
}
BENCHMARK(ConversionBodyOverCorpus)
    ->ArgNames({"to", "mode"})
    ->Args({static_cast<int>(To::Hiragana), static_cast<int>(Mode::Okurigana)})
    ->Args({static_cast<int>(To::Hiragana), static_cast<int>(Mode::Plain)})
    ->Args({static_cast<int>(To::Romaji), static_cast<int>(Mode::Furigana)})
    ->Unit(benchmark::kMillisecond);

// Each iteration is one pass of the parse alone and one of the conversion,
// timed in turn; the counter is the conversion's time over the parse's.
void BodyOverParse(benchmark::State& state) {
  if (!HaveCorpus(state)) return;
  const auto to = static_cast<To>(state.range(0));
  const auto mode = static_cast<Mode>(state.range(1));
  const Morph::Specialized::IpaDicTagger& tagger = *Converter().Tagger;
  using Clock = std::chrono::steady_clock;
  Clock::duration parse{};
  Clock::duration body{};
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    ParsePass(tagger, Corpus());
    const Clock::time_point parsed = Clock::now();
    ConversionPass(tagger, Corpus(), to, mode);
    body += Clock::now() - parsed;
    parse += parsed - start;
  }
  state.counters["body/parse"] = std::chrono::duration<double>(body) / std::chrono::duration<double>(parse);
}
BENCHMARK(BodyOverParse)
    ->ArgNames({"to", "mode"})
    ->Args({static_cast<int>(To::Hiragana), static_cast<int>(Mode::Okurigana)})
    ->Args({static_cast<int>(To::Romaji), static_cast<int>(Mode::Furigana)})
    ->Unit(benchmark::kMillisecond);

// What the tool pays per line: the body plus one hand-off and wait.
void ConvertOverCorpus(benchmark::State& state) {
  if (!HaveCorpus(state)) return;
  Yomi::YomiConverter& converter = Converter();
  for (auto _ : state) {
    for (const std::u16string& line : Corpus()) {
      benchmark::DoNotOptimize(
          converter.Convert(line, To::Hiragana, Mode::Okurigana, RomajiSystem::Hepburn, u"(", u")").get());
    }
  }
  state.SetItemsProcessed(state.iterations() * CodeUnits(Corpus()));
}
BENCHMARK(ConvertOverCorpus)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
