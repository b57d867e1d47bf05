/*
 * Opens files read-only and keeps each descriptor with one owner. A move hands the descriptor on
 * and leaves -1 behind, the value Close tests, so destroying a moved-from object or closing twice
 * does nothing.
 */
#include "platform/file_descriptor.h"

#include "platform/errors.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

[[noreturn]] void ThrowOpenFailure(const std::string& path, int error) {
  // ENOTDIR means a parent in the path is not a folder, as in "a.txt/b" where a.txt is a file.
  if (error == ENOENT || error == ENOTDIR) throw FileNotFoundError(path);
  throw IOError("Could not open file '" + path + "': " + std::strerror(error));
}

}  // namespace

FileDescriptor FileDescriptor::OpenForReading(const std::string& path) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) ThrowOpenFailure(path, errno);
  // Owned before the checks below, so a throw from either closes the descriptor.
  FileDescriptor file(fd, path);
  struct stat info;
  if (::fstat(fd, &info) != 0) ThrowOpenFailure(path, errno);
  // A read-only open succeeds on a folder, so it must be refused here.
  if (S_ISDIR(info.st_mode)) ThrowOpenFailure(path, EISDIR);
  return file;
}

FileDescriptor::FileDescriptor(FileDescriptor&& other) noexcept
    : fd_(other.fd_), path_(std::move(other.path_)) {
  other.fd_ = -1;
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    path_ = std::move(other.path_);
    other.fd_ = -1;
  }
  return *this;
}

std::uint64_t FileDescriptor::Length() const {
  struct stat info;
  // On a closed object fd_ is -1, so fstat fails and this throws.
  if (::fstat(fd_, &info) != 0) {
    throw IOError("Could not read the length of '" + path_ + "': " + std::strerror(errno));
  }
  return static_cast<std::uint64_t>(info.st_size);
}

void FileDescriptor::Close() noexcept {
  if (fd_ >= 0) {
    // The descriptor is gone even when close reports an error, so retrying
    // could close a descriptor another thread has just been given.
    ::close(fd_);
    fd_ = -1;
  }
}

}  // namespace Platform
