#include "platform/thread_pool.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace Platform {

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
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(job));
    }
    ready_.notify_one();
  }

 private:
  [[noreturn]] void Loop() {
    for (;;) {
      std::unique_ptr<Job> job;
      {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return !queue_.empty(); });
        job = std::move(queue_.front());
        queue_.pop_front();
      }
      job->Run();
    }
  }

  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::unique_ptr<Job>> queue_;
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
