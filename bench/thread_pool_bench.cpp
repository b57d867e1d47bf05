// The pool's own costs, in the two ways it is used: one job at a time, the
// caller blocking until a sleeping worker has woken and run it (a round trip
// of two wake-ups; goal under 20 µs), and a stream of jobs kept in flight and
// taken back in order, as the tool hands off its batches of lines, where an
// empty job, the worst case since every one may find the workers asleep,
// should cost a few microseconds: far below the hundreds that one batch of
// lines takes to convert.
#include "platform/thread_pool.h"

#include <benchmark/benchmark.h>

#include <deque>
#include <future>
#include <string>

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

// Each iteration submits one job and takes back the oldest of the window.
void StreamTakenInOrder(benchmark::State& state) {
  const std::u16string line(40, u'漢');
  const auto window = static_cast<std::size_t>(2 * Platform::ThreadPool::WorkerCount());
  std::deque<std::future<std::u16string>> inFlight;
  for (auto _ : state) {
    inFlight.push_back(Platform::ThreadPool::Submit([&line] { return line; }));
    if (inFlight.size() == window) {
      benchmark::DoNotOptimize(inFlight.front().get());
      inFlight.pop_front();
    }
  }
  for (auto& job : inFlight) job.get();
}
BENCHMARK(StreamTakenInOrder)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
