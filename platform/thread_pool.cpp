#include "platform/thread_pool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace Platform {
namespace {

// How long a worker that has just gone idle polls the queue before it
// sleeps. The tool submits its next line a few microseconds after the last
// one finished; a worker still polling takes it without a futex wake-up,
// which on its own costs tens of microseconds on an idle machine.
constexpr std::chrono::microseconds kSpinTime{50};

inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#else
  std::this_thread::yield();
#endif
}

}  // namespace

class ThreadPool::Workers {
 public:
  // A pool with fewer workers than asked for still works; one with none
  // would never run a job, so only that case is an error.
  void Start(unsigned count) {
    for (unsigned started = 0; started < count; ++started) {
      try {
        std::thread([this] { Loop(); }).detach();
      } catch (...) {
        if (started == 0) throw;
        return;
      }
    }
  }

  void Push(std::unique_ptr<Job> job) {
    bool wake;
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(job));
      queued_.store(queue_.size(), std::memory_order_release);
      // Polling workers will take as many jobs as there are of them.
      wake = queue_.size() > spinning_;
    }
    if (wake) ready_.notify_one();
  }

 private:
  [[noreturn]] void Loop() {
    for (;;) Take()->Run();
  }

  std::unique_ptr<Job> Take() {
    std::unique_lock lock(mutex_);
    if (queue_.empty()) {
      ++spinning_;
      lock.unlock();
      const auto deadline = std::chrono::steady_clock::now() + kSpinTime;
      while (queued_.load(std::memory_order_acquire) == 0 && std::chrono::steady_clock::now() < deadline) {
        CpuRelax();
      }
      lock.lock();
      // Leaving the polling count under the lock is what keeps Push from
      // skipping a notify that this worker would then miss.
      --spinning_;
      ready_.wait(lock, [this] { return !queue_.empty(); });
    }
    std::unique_ptr<Job> job = std::move(queue_.front());
    queue_.pop_front();
    queued_.store(queue_.size(), std::memory_order_relaxed);
    return job;
  }

  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::unique_ptr<Job>> queue_;
  std::atomic<std::size_t> queued_{0};  // queue_.size(), readable without the lock
  unsigned spinning_ = 0;               // workers polling queued_; guarded by mutex_
};

void ThreadPool::Enqueue(std::unique_ptr<Job> job) {
  // Never deleted, so no destructor at exit waits on a worker. When not one
  // worker can be started the empty object is left behind (a few bytes) and
  // the next Submit tries again.
  static Workers* const workers = [] {
    auto* created = new Workers;
    created->Start(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    return created;
  }();
  workers->Push(std::move(job));
}

}  // namespace Platform
