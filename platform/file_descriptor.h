// A POSIX file descriptor opened for reading, owned by one object.
//
// Move-only; the destructor closes the descriptor and never throws. Opening
// turns the reasons a file cannot be read into the error family: a missing
// file (or folder) is a FileNotFoundError, anything else an IOError. Both the
// mapped files and the sequential binary reader open their files through here
// so the two never disagree on what "cannot be opened" means.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace Platform {

class FileDescriptor {
 public:
  FileDescriptor() noexcept = default;
  // Opens an existing regular file read-only; a folder is refused, since
  // neither mapping nor reading can treat it as a file.
  static FileDescriptor OpenForReading(const std::string& path);

  FileDescriptor(FileDescriptor&& other) noexcept;
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { Close(); }

  bool IsOpen() const noexcept { return fd_ >= 0; }
  int Get() const noexcept { return fd_; }
  const std::string& Path() const noexcept { return path_; }
  // The file's current length in bytes.
  std::uint64_t Length() const;
  void Close() noexcept;

 private:
  FileDescriptor(int fd, std::string path) noexcept : fd_(fd), path_(std::move(path)) {}

  int fd_ = -1;
  std::string path_;
};

}  // namespace Platform
