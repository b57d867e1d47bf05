// Removing the temporary file of an unfinished write when the process is
// interrupted (SIGINT, SIGTERM, SIGHUP), then ending it by that same signal.
//
// A write that goes through a named temporary file registers the name while
// the file exists under it; the handler removes every registered name and
// re-raises the signal with its default action, so the caller sees the
// process killed by the signal it sent, and no hidden file is left behind.
// The handler only reads what was prepared beforehand (the folder's
// descriptor and the name, in static storage, published by an atomic flag)
// and calls only async-signal-safe functions.
//
// A few writes may be registered at once, from any threads; a write that
// finds every slot taken simply goes unregistered. Nothing can catch SIGKILL:
// what it may leave is the caller's to say.
#pragma once

#include <string_view>

namespace Platform {

// Installs the handler for the three signals, leaving alone any of them the
// process was started with ignored (nohup). Meant for a program's start;
// installing twice does no harm.
void RemoveTempFilesOnInterrupt();

// One registered temporary name. Move-only; clears itself when destroyed.
class TempFileRegistration {
 public:
  TempFileRegistration() noexcept = default;
  TempFileRegistration(TempFileRegistration&& other) noexcept : slot_(other.slot_) { other.slot_ = -1; }
  TempFileRegistration& operator=(TempFileRegistration&& other) noexcept;
  TempFileRegistration(const TempFileRegistration&) = delete;
  TempFileRegistration& operator=(const TempFileRegistration&) = delete;
  ~TempFileRegistration() noexcept { Clear(); }

  // From now on an interruption removes `name` inside the folder `folderFd`,
  // which must stay open until Clear. `name` is a single file name. Set
  // before the file is made, so that no moment has it on disk unregistered.
  void Set(int folderFd, std::string_view name) noexcept;
  // Called once the file exists: when an interruption is already being
  // handled on another thread, which may have looked too early, removes the
  // file and ends the process by that signal.
  void Created() noexcept;
  void Clear() noexcept;

 private:
  int slot_ = -1;
};

}  // namespace Platform
