#include "platform/thread_pool.h"

#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace Platform {
namespace {

// The CPUs this process may run on: its affinity mask, so taskset and
// cpusets are honoured. More workers than that would only take turns on the
// same CPUs. A mask that cannot be read (a machine beyond cpu_set_t's 1024
// CPUs) falls back to the CPUs the machine has.
unsigned UsableCpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return static_cast<unsigned>(count);
  }
  return std::max(std::thread::hardware_concurrency(), 1u);
}

}  // namespace

class ThreadPool::Workers {
 public:
  // A pool with fewer workers than asked for still works; one with none
  // would never run a job, so only that case is an error.
  void Start(unsigned count) {
    for (; count_ < count; ++count_) {
      try {
        std::thread([this] { Loop(); }).detach();
      } catch (...) {
        if (count_ == 0) throw;
        return;
      }
    }
  }

  unsigned Count() const noexcept { return count_; }

  void Push(std::unique_ptr<Job> job) {
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(job));
    }
    // Without a sleeping worker this costs no system call.
    ready_.notify_one();
  }

 private:
  [[noreturn]] void Loop() {
    for (;;) Take()->Run();
  }

  std::unique_ptr<Job> Take() {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [this] { return !queue_.empty(); });
    std::unique_ptr<Job> job = std::move(queue_.front());
    queue_.pop_front();
    return job;
  }

  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::unique_ptr<Job>> queue_;
  unsigned count_ = 0;  // written only by Start, before any job is pushed
};

ThreadPool::Workers& ThreadPool::Started() {
  // Never deleted, so no destructor at exit waits on a worker. When not one
  // worker can be started the empty object is left behind (a few bytes) and
  // the next call tries again.
  static Workers* const workers = [] {
    auto* created = new Workers;
    created->Start(UsableCpus());
    return created;
  }();
  return *workers;
}

unsigned ThreadPool::WorkerCount() { return Started().Count(); }

void ThreadPool::Enqueue(std::unique_ptr<Job> job) { Started().Push(std::move(job)); }

}  // namespace Platform
