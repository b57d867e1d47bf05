// Running the built `harvel` as a user would: its arguments, its own TMPDIR,
// optionally a limit on the size of files it may write or a single CPU to
// run on (as `taskset -c` would pin it), and everything it prints on
// standard output.
//
// The environment is built before fork and the child calls only
// async-signal-safe functions, since the test process may already have pool
// threads of its own.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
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
  // The process's peak resident memory, as the kernel kept it at its exit.
  std::uint64_t peakBytes = 0;
};

// The status a run that ends with `code` leaves.
constexpr int StatusOf(int code) { return code & 0xFF; }

inline Outcome RunHarvel(const std::vector<std::string>& args, const std::string& tmpdir,
                     std::optional<rlim_t> fileSizeLimit = std::nullopt, bool oneCpu = false) {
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
    if (fileSizeLimit) {
      // Past the limit a write fails with EFBIG instead of killing the process.
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{*fileSizeLimit, *fileSizeLimit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (oneCpu) {
      // The first CPU the test itself may use, which need not be CPU 0.
      cpu_set_t cpus;
      if (::sched_getaffinity(0, sizeof cpus, &cpus) != 0) ::_exit(126);
      int first = 0;
      while (first + 1 < CPU_SETSIZE && !CPU_ISSET(first, &cpus)) ++first;
      CPU_ZERO(&cpus);
      CPU_SET(first, &cpus);
      if (::sched_setaffinity(0, sizeof cpus, &cpus) != 0) ::_exit(126);
    }
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  Outcome run;
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    run.out.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipeFds[0]);
  int wstatus = 0;
  rusage usage{};
  while (::wait4(pid, &wstatus, 0, &usage) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(wstatus)) run.status = WEXITSTATUS(wstatus);
  run.peakBytes = static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;
  return run;
}

}  // namespace HarvelTest
