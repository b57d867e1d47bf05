// Whole-file reads and writes over a POSIX file descriptor, for the text
// files, the backup copy and the file replacement.
//
// FileHandle owns one descriptor and is move-only; its destructor closes and
// never throws, so a descriptor cannot leak past an exception. Where a close
// failure matters (the last step of a write, when the kernel may only then
// report a lost write) the caller uses CloseOrThrow instead. Every failure
// here is a Platform::IOError naming the path and the system's reason; a
// missing file, or a missing folder on its path, is the more specific
// FileNotFoundError. Not thread-safe: one owner, one thread at a time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Platform {

class FileHandle {
 public:
  FileHandle() noexcept = default;
  explicit FileHandle(int fd) noexcept : fd_(fd) {}
  FileHandle(FileHandle&& other) noexcept : fd_(other.Release()) {}
  FileHandle& operator=(FileHandle&& other) noexcept;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() noexcept { Close(); }

  int Get() const noexcept { return fd_; }
  int Release() noexcept;
  void Close() noexcept;
  void CloseOrThrow(const std::string& path);

 private:
  int fd_ = -1;
};

// open(2) that retries on EINTR and adds O_CLOEXEC.
FileHandle OpenFile(const std::string& path, int flags, unsigned mode = 0);

// Opens an existing file read-only. A folder is refused with an IOError at
// once: mapping or reading it could only fail later, with a stranger reason.
FileHandle OpenForReading(const std::string& path);

// The open file's length in bytes.
std::uint64_t FileLength(const FileHandle& file, const std::string& path);

// Reads from the current position to the end of the file.
std::string ReadToEnd(const FileHandle& file, const std::string& path);

// Writes every byte, resuming after short writes and EINTR.
void WriteFully(const FileHandle& file, std::string_view bytes, const std::string& path);

// The IOError for the current errno; `what` names the operation that failed.
[[noreturn]] void ThrowIOError(const std::string& what, const std::string& path);

}  // namespace Platform
