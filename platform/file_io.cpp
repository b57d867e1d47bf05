#include "platform/file_io.h"

#include "platform/errors.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.Release();
  }
  return *this;
}

int FileHandle::Release() noexcept {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

void FileHandle::Close() noexcept {
  // close(2) must not be retried on EINTR on Linux: the descriptor is already
  // gone and a retry could close one another thread just opened.
  if (fd_ >= 0) ::close(Release());
}

void FileHandle::CloseOrThrow(const std::string& path) {
  if (fd_ < 0) return;
  if (::close(Release()) != 0) ThrowIOError("cannot close", path);
}

void ThrowIOError(const std::string& what, const std::string& path) {
  const int error = errno;
  if (error == ENOENT || error == ENOTDIR) throw FileNotFoundError(path);
  throw IOError(what + " '" + path + "': " + std::strerror(error));
}

FileHandle OpenFile(const std::string& path, int flags, unsigned mode) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, static_cast<mode_t>(mode));
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) ThrowIOError("cannot open", path);
  return FileHandle(fd);
}

FileHandle OpenForReading(const std::string& path) {
  FileHandle file = OpenFile(path, O_RDONLY);
  struct stat info;
  if (::fstat(file.Get(), &info) != 0) ThrowIOError("cannot open", path);
  if (S_ISDIR(info.st_mode)) {
    errno = EISDIR;
    ThrowIOError("cannot open", path);
  }
  return file;
}

std::uint64_t FileLength(const FileHandle& file, const std::string& path) {
  struct stat info;
  if (::fstat(file.Get(), &info) != 0) ThrowIOError("cannot read the length of", path);
  return static_cast<std::uint64_t>(info.st_size);
}

std::string ReadToEnd(const FileHandle& file, const std::string& path) {
  std::string bytes;
  // Sized from the file's length, so a regular file is read into one buffer
  // that is never regrown: the doubling would hold the old and the new buffer
  // at once. The extra byte lets the read that finds the end land without a
  // doubling. Past the claimed length (pipes and /proc report 0) it grows
  // geometrically, a logarithmic number of reallocations.
  std::size_t used = 0;
  const std::uint64_t length = FileLength(file, path);
  bytes.resize(length > 0 ? static_cast<std::size_t>(length) + 1 : 64 * 1024);
  for (;;) {
    if (used == bytes.size()) bytes.resize(bytes.size() * 2);
    const ssize_t n = ::read(file.Get(), bytes.data() + used, bytes.size() - used);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowIOError("cannot read", path);
    }
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
  }
  bytes.resize(used);
  return bytes;
}

void WriteFully(const FileHandle& file, std::string_view bytes, const std::string& path) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(file.Get(), bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowIOError("cannot write", path);
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace Platform
