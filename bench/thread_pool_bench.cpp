// The cost of one hand-off to the pool as the tool pays it per line: submit a
// job, block until it is done. Goal: under 20 µs per iteration.
#include "platform/thread_pool.h"

#include <benchmark/benchmark.h>

namespace {

void SubmitAndWaitEmptyTask(benchmark::State& state) {
  Platform::ThreadPool::Submit([] {}).get();  // workers started outside the timing
  for (auto _ : state) Platform::ThreadPool::Submit([] {}).get();
}
BENCHMARK(SubmitAndWaitEmptyTask)->UseRealTime();

void SubmitAndWaitReturningText(benchmark::State& state) {
  const std::u16string line(40, u'漢');
  for (auto _ : state) {
    benchmark::DoNotOptimize(Platform::ThreadPool::Submit([&line] { return line; }).get());
  }
}
BENCHMARK(SubmitAndWaitReturningText)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
