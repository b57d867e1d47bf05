// Running the built `harvel` as a user would: its arguments, its own TMPDIR,
// optionally a limit on the size of files it may write, another user to
// run as, a single CPU to run on (as `taskset -c` would pin it), or an
// interruption at a chosen point; then everything it printed on standard
// output and how it ended.
//
// The environment is built before fork and the child calls only
// async-signal-safe functions, since the test process may already have pool
// threads of its own.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace HarvelTest {

struct Outcome {
  std::string out;
  // The exit status as the shell sees it (0 to 255), or -1 when the process
  // did not exit normally.
  int status = -1;
  // The signal that ended the process, or 0.
  int signal = 0;
  // The process's peak resident memory, as the kernel kept it at its exit.
  std::uint64_t peakBytes = 0;
  // False when the interruption asked for could not be arranged (no ptrace).
  bool traced = true;
};

// A stop at a known step rather than at some moment: when the tool returns
// from its `occurrence`-th call (counted from 1) of the system call
// `syscall`, counting only after its first call of `after` when that is set,
// `meanwhile` runs while the tool is held there, then `signal` (if any) is
// sent, and the tool goes on.
struct Interruption {
  long syscall = -1;
  int occurrence = 1;
  int signal = 0;
  long after = -1;
  std::function<void()> meanwhile;
};

struct RunOptions {
  // RLIMIT_FSIZE for the tool, with SIGXFSZ left at its default action.
  std::optional<rlim_t> fileSizeLimit;
  // Another user to run as (the test must be root).
  std::optional<std::pair<uid_t, gid_t>> user;
  std::optional<Interruption> interruption;
  // A run that would wait forever ends by SIGALRM after this long instead.
  unsigned alarmSeconds = 0;
  // Pins the tool to the first CPU the test may use.
  bool oneCpu = false;
};

inline RunOptions FileSizeLimit(rlim_t bytes) {
  RunOptions options;
  options.fileSizeLimit = bytes;
  return options;
}

inline RunOptions OnOneCpu(bool oneCpu = true) {
  RunOptions options;
  options.oneCpu = oneCpu;
  return options;
}

inline RunOptions AsUser(uid_t uid, gid_t gid) {
  RunOptions options;
  options.user = {uid, gid};
  return options;
}

inline RunOptions InterruptAt(long syscall, int occurrence, int signal = SIGTERM) {
  RunOptions options;
  options.interruption.emplace();
  options.interruption->syscall = syscall;
  options.interruption->occurrence = occurrence;
  options.interruption->signal = signal;
  return options;
}

// Runs `meanwhile` while the tool is held after its first call of `syscall`
// that follows its first call of `after`.
inline RunOptions HoldAfter(long after, long syscall, std::function<void()> meanwhile) {
  RunOptions options;
  options.interruption.emplace();
  options.interruption->after = after;
  options.interruption->syscall = syscall;
  options.interruption->meanwhile = std::move(meanwhile);
  return options;
}

// The status a run that ends with `code` leaves.
constexpr int StatusOf(int code) { return code & 0xFF; }

namespace Detail {

constexpr int kNotTraceable = 126;

// Steps the traced child from system call to system call until the chosen
// return, sends the signal and lets the child go; or until it ends.
inline void Interrupt(pid_t pid, const Interruption& at, int& wstatus) {
#if defined(__x86_64__)
  ::waitpid(pid, &wstatus, 0);  // the stop at execve
  if (!WIFSTOPPED(wstatus)) return;
  ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
  int seen = 0;
  bool counting = at.after < 0;
  bool inside = false;
  long current = -1;
  int pending = 0;
  for (;;) {
    ::ptrace(PTRACE_SYSCALL, pid, nullptr, pending);
    pending = 0;
    if (::waitpid(pid, &wstatus, 0) < 0 || !WIFSTOPPED(wstatus)) return;
    if (WSTOPSIG(wstatus) != (SIGTRAP | 0x80)) {
      pending = WSTOPSIG(wstatus);  // a signal of the child's own: pass it on
      continue;
    }
    // Stops alternate between entering and leaving a call: the tracee is the
    // main thread alone, the pool threads it starts are not traced.
    user_regs_struct regs{};
    ::ptrace(PTRACE_GETREGS, pid, nullptr, &regs);
    if (!inside) {
      inside = true;
      current = static_cast<long>(regs.orig_rax);
    } else {
      inside = false;
      if (current == at.after) counting = true;
      else if (counting && current == at.syscall && ++seen == at.occurrence) {
        if (at.meanwhile) at.meanwhile();
        // To the traced thread itself, so the handler runs before its next
        // step; a signal to the process could be taken by a pool thread
        // while this one went on.
        if (at.signal != 0) ::syscall(SYS_tgkill, pid, pid, at.signal);
        ::ptrace(PTRACE_DETACH, pid, nullptr, 0);
        ::waitpid(pid, &wstatus, 0);
        return;
      }
    }
  }
#else
  // The child has ended itself as not traceable.
  (void)at;
  ::waitpid(pid, &wstatus, 0);
#endif
}

}  // namespace Detail

inline Outcome RunHarvel(const std::vector<std::string>& args, const std::string& tmpdir,
                         const RunOptions& options = {}) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::strncmp(*e, "TMPDIR=", 7) != 0) env.emplace_back(*e);
  }
  env.push_back("TMPDIR=" + tmpdir);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  std::vector<std::string> argStrings{HARVEL_EXECUTABLE};
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argStrings) argv.push_back(a.data());
  argv.push_back(nullptr);

  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe failed";
    return {};
  }
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    ADD_FAILURE() << "fork failed";
    return {};
  }
  if (pid == 0) {
    ::dup2(pipeFds[1], STDOUT_FILENO);
    // The test process may ignore or block what the tool must see as usual.
    for (const int signal : {SIGXFSZ, SIGTERM, SIGINT, SIGHUP}) ::signal(signal, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    if (options.fileSizeLimit) {
      const rlimit limit{*options.fileSizeLimit, *options.fileSizeLimit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (options.oneCpu) {
      // The first CPU the test itself may use, which need not be CPU 0.
      cpu_set_t cpus;
      if (::sched_getaffinity(0, sizeof cpus, &cpus) != 0) ::_exit(126);
      int first = 0;
      while (first + 1 < CPU_SETSIZE && !CPU_ISSET(first, &cpus)) ++first;
      CPU_ZERO(&cpus);
      CPU_SET(first, &cpus);
      if (::sched_setaffinity(0, sizeof cpus, &cpus) != 0) ::_exit(126);
    }
    if (options.user) {
      const gid_t gid = options.user->second;
      if (::setgroups(1, &gid) != 0 || ::setgid(gid) != 0 || ::setuid(options.user->first) != 0) ::_exit(127);
    }
    if (options.alarmSeconds > 0) ::alarm(options.alarmSeconds);
#if !defined(__x86_64__)
    if (options.interruption) ::_exit(Detail::kNotTraceable);
#endif
    if (options.interruption && ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) {
      ::_exit(Detail::kNotTraceable);
    }
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  Outcome run;
  int wstatus = 0;
  // The pipe holds the few bytes the tool prints, so it is read afterwards.
  if (options.interruption) Detail::Interrupt(pid, *options.interruption, wstatus);
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    run.out.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipeFds[0]);
  rusage usage{};
  while (::wait4(pid, &wstatus, 0, &usage) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(wstatus)) run.status = WEXITSTATUS(wstatus);
  if (WIFSIGNALED(wstatus)) run.signal = WTERMSIG(wstatus);
  run.traced = !(options.interruption && run.status == Detail::kNotTraceable);
  run.peakBytes = static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;
  return run;
}

}  // namespace HarvelTest
