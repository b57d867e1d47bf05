// First-run unpacking of the real embedded dictionary, and the check a warm
// run makes when the four data files already exist.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "analyzer/dictionary_folder.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"

namespace {

void BM_FirstRunUnpack(benchmark::State& state) {
  const HarvelTest::TempFolder tmp;
  const HarvelTest::ScopedEnv env("TMPDIR", tmp.Path().c_str());
  const std::string folder = tmp.Path() + "/IpaDic-" + std::to_string(::geteuid());
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(folder);
    state.ResumeTiming();
    benchmark::DoNotOptimize(Morph::GetTrimedDicDir(std::nullopt));
  }
}
BENCHMARK(BM_FirstRunUnpack)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WarmCheck(benchmark::State& state) {
  const HarvelTest::TempFolder tmp;
  const HarvelTest::ScopedEnv env("TMPDIR", tmp.Path().c_str());
  Morph::GetTrimedDicDir(std::nullopt);
  for (auto _ : state) benchmark::DoNotOptimize(Morph::GetTrimedDicDir(std::nullopt));
}
BENCHMARK(BM_WarmCheck)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
