/*
 * Submits jobs through the pool's static function and checks what comes back through the futures:
 * values, exceptions, and which threads did the work. get() does the ordering, since it waits for
 * its job to finish and makes the job's writes visible to the caller. Waiting also keeps a job
 * from outliving the locals it captured by reference.
 */
#include "platform/thread_pool.h"

#include "platform/errors.h"

#include <gtest/gtest.h>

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
      // Jobs on different workers insert into the same set; the test reads it without the lock
      // only after every future has been waited for.
      std::lock_guard lock(mutex);
      workers.insert(std::this_thread::get_id());
      return static_cast<long>(i) * i;
    }));
  }
  for (int i = 0; i < kTasks; ++i) EXPECT_EQ(futures[i].get(), static_cast<long>(i) * i);

  EXPECT_GE(workers.size(), 1u);
  EXPECT_LE(workers.size(), 4u);
  // Jobs must not run on the submitting thread either.
  EXPECT_EQ(workers.count(std::this_thread::get_id()), 0u);
}

}  // namespace
