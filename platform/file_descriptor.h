// A POSIX file descriptor owned by exactly one object, and the whole-file
// reads and writes built on it.
//
// FileDescriptor is move-only; its destructor closes and never throws, so a
// descriptor cannot leak past an exception. Where a close failure matters (the
// last step of a write, when the kernel may only then report a lost write)
// the caller uses CloseOrThrow instead. Every failure here is a
// Platform::IOError naming the path and the system's reason; a missing file
// is the more specific FileNotFoundError. Not thread-safe: one owner, one
// thread at a time.
#pragma once

#include <string>
#include <string_view>

namespace Platform {

class FileDescriptor {
 public:
  FileDescriptor() noexcept = default;
  explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.Release()) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() noexcept { Close(); }

  int Get() const noexcept { return fd_; }
  int Release() noexcept;
  void Close() noexcept;
  void CloseOrThrow(const std::string& path);

 private:
  int fd_ = -1;
};

// open(2) that retries on EINTR and adds O_CLOEXEC.
FileDescriptor OpenFile(const std::string& path, int flags, unsigned mode = 0);

// Reads from the current position to the end of the file.
std::string ReadToEnd(const FileDescriptor& file, const std::string& path);

// Writes every byte, resuming after short writes and EINTR.
void WriteFully(const FileDescriptor& file, std::string_view bytes, const std::string& path);

// The IOError for the current errno; `what` names the operation that failed.
[[noreturn]] void ThrowIOError(const std::string& what, const std::string& path);

}  // namespace Platform
