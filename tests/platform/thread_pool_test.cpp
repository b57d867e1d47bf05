#include "platform/thread_pool.h"

#include "platform/errors.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using Platform::ThreadPool;

TEST(ThreadPool, DeliversResultsOfAnyType) {
  auto number = ThreadPool::Submit([] { return 42; });
  auto text = ThreadPool::Submit([] { return std::u16string(u"漢字(かんじ)"); });
  bool ran = false;
  auto nothing = ThreadPool::Submit([&ran] { ran = true; });
  // A move-only body: the queue must never need to copy a job.
  auto owned = ThreadPool::Submit([p = std::make_unique<int>(7)] { return *p; });

  EXPECT_EQ(number.get(), 42);
  EXPECT_EQ(text.get(), u"漢字(かんじ)");
  nothing.get();
  EXPECT_TRUE(ran);
  EXPECT_EQ(owned.get(), 7);
}

// Not derived from std::exception, so a pool that caught only that type would lose it.
struct OwnFault {
  int code;
};

TEST(ThreadPool, TheWaiterReceivesTheBodysOwnException) {
  auto platform = ThreadPool::Submit([]() -> int { throw Platform::IndexOutOfRangeError(); });
  try {
    platform.get();
    FAIL() << "no exception";
  } catch (const Platform::IndexOutOfRangeError& e) {
    EXPECT_STREQ(e.what(), "Index was outside the bounds of the array.");
  }

  auto own = ThreadPool::Submit([] { throw OwnFault{-5}; });
  try {
    own.get();
    FAIL() << "no exception";
  } catch (const OwnFault& e) {
    EXPECT_EQ(e.code, -5);
  }

  // A failed job must not take its worker down with it.
  EXPECT_EQ(ThreadPool::Submit([] { return 1; }).get(), 1);
}

TEST(ThreadPool, ManyTasksRunOnAFewReusedWorkers) {
  constexpr int kTasks = 2000;
  std::mutex mutex;
  std::set<std::thread::id> workers;
  std::vector<std::future<long>> futures;
  futures.reserve(kTasks);
  for (int i = 0; i < kTasks; ++i) {
    futures.push_back(ThreadPool::Submit([i, &mutex, &workers] {
      std::lock_guard lock(mutex);
      workers.insert(std::this_thread::get_id());
      return static_cast<long>(i) * i;
    }));
  }
  for (int i = 0; i < kTasks; ++i) EXPECT_EQ(futures[i].get(), static_cast<long>(i) * i);

  EXPECT_GE(workers.size(), 1u);
  EXPECT_LE(workers.size(), ThreadPool::WorkerCount());
  EXPECT_EQ(workers.count(std::this_thread::get_id()), 0u);
}

// The CPUs this process may run on, as taskset or a cpuset leaves them.
std::vector<int> UsableCpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) != 0) return {};
  std::vector<int> cpus;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &set)) cpus.push_back(cpu);
  }
  return cpus;
}

// Whether `count` jobs run at the same time: each waits until all have
// started. The wait has a generous bound only so that a pool with fewer
// workers fails instead of hanging.
bool RunAtOnce(unsigned count) {
  std::mutex mutex;
  std::condition_variable arrived;
  unsigned started = 0;
  std::vector<std::future<bool>> jobs;
  for (unsigned i = 0; i < count; ++i) {
    jobs.push_back(ThreadPool::Submit([&] {
      std::unique_lock lock(mutex);
      ++started;
      arrived.notify_all();
      return arrived.wait_for(lock, std::chrono::seconds(30), [&] { return started == count; });
    }));
  }
  bool all = true;
  for (auto& job : jobs) all = job.get() && all;
  return all;
}

// The pool starts once per process, so each mask is tried in a process of
// its own, which narrows its mask before its first job.
TEST(ThreadPoolDeathTest, OneWorkerPerCpuOfTheAffinityMask) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::vector<int> cpus = UsableCpus();
  ASSERT_FALSE(cpus.empty());
  for (const std::size_t count : {std::size_t{1}, std::size_t{2}, cpus.size()}) {
    if (count > cpus.size()) continue;
    EXPECT_EXIT(
        {
          cpu_set_t set;
          CPU_ZERO(&set);
          for (std::size_t i = 0; i < count; ++i) CPU_SET(cpus[i], &set);
          if (::sched_setaffinity(0, sizeof set, &set) != 0) ::_exit(2);
          if (ThreadPool::WorkerCount() != count) ::_exit(3);
          ::_exit(RunAtOnce(static_cast<unsigned>(count)) ? 0 : 4);
        },
        ::testing::ExitedWithCode(0), "")
        << count << " CPUs";
  }
}

}  // namespace
