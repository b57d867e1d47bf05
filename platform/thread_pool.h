// The process's one pool of worker threads, for work whose caller waits on a
// future.
//
// The pool starts on first use with one worker per CPU the process may run
// on (its affinity mask, at least 1) and never grows or shrinks, so a call
// never costs a thread. A hand-off is one heap-allocated job pushed under a
// mutex and one condition-variable notify, which makes a system call only
// when a worker sleeps; jobs start in submission order as workers free up.
// An idle worker sleeps on the condition: nothing in the pool polls, so a
// process pinned to one CPU gives that CPU to the work alone.
//
// The future carries the body's own result, or the body's own exception
// object when it throws, so a waiter can catch the type the body threw.
//
// The pool is deliberately never destroyed: its workers are detached and
// blocked on the queue when idle, and the process may end at any moment
// (failure exits do not wait for anything). A static destructor that joined
// workers could hang on a job still running, or run while another static
// still uses the pool; leaking one small object at exit avoids both. Jobs
// still queued or running when the process ends are abandoned, so a job must
// own what it works on.
//
// Thread-safe: any thread may submit.
#pragma once

#include <future>
#include <memory>
#include <type_traits>
#include <utility>

namespace Platform {

class ThreadPool {
 public:
  ThreadPool() = delete;

  template <class Body>
  static auto Submit(Body&& body) -> std::future<std::invoke_result_t<std::decay_t<Body>&>> {
    using Result = std::invoke_result_t<std::decay_t<Body>&>;
    auto job = std::make_unique<TaskJob<Result>>(std::forward<Body>(body));
    auto future = job->task.get_future();
    Enqueue(std::move(job));
    return future;
  }

  // The number of workers, starting them if they have not started yet; a
  // caller sizes how much work it keeps queued by it.
  static unsigned WorkerCount();

 private:
  struct Job {
    virtual ~Job() = default;
    virtual void Run() noexcept = 0;
  };

  template <class Result>
  struct TaskJob final : Job {
    template <class Body>
    explicit TaskJob(Body&& body) : task(std::forward<Body>(body)) {}
    // packaged_task stores a throw from the body in the future itself.
    void Run() noexcept override { task(); }
    std::packaged_task<Result()> task;
  };

  class Workers;
  static Workers& Started();
  static void Enqueue(std::unique_ptr<Job> job);
};

}  // namespace Platform
