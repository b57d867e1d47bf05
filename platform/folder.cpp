/*
 * Opens folders and their members as descriptors, and hands out a Folder or FileHandle that owns
 * the result. The two private opens share one ownership test, run with fstat on what was actually
 * opened, so a name swapped in between cannot change the answer. Inspect only reports what a name
 * holds and leaves the judging to its caller.
 */
#include "platform/folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/errors.h"
#include "platform/path.h"

namespace Platform {
namespace {

bool IsPrivate(const struct stat& status) {
  // Only write bits count: mode 0755 passes, 0775 fails on S_IWGRP.
  return status.st_uid == ::geteuid() && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

struct stat InspectOpen(const FileHandle& file, const std::string& path) {
  struct stat status;
  if (::fstat(file.Get(), &status) != 0) ThrowIOError("cannot inspect", path);
  return status;
}

}  // namespace

Folder Folder::Open(const std::string& path) {
  return Folder(OpenFile(path, O_RDONLY | O_DIRECTORY), path);
}

Folder Folder::OpenPrivate(const std::string& path) {
  // With a trailing separator the system would follow a link despite O_NOFOLLOW, so it is cut
  // first.
  const std::string trimmed = WithoutTrailingSeparators(path);
  int fd;
  do {
    fd = ::open(trimmed.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  // A link (ELOOP) or a file (ENOTDIR) under the name is a planted thing, and
  // a folder we cannot open is no private folder of ours either.
  FileHandle handle(fd);
  // The short circuit keeps InspectOpen from running on a descriptor of -1.
  if (fd < 0 || !IsPrivate(InspectOpen(handle, path))) {
    throw InvalidDataError("The folder is not private to this user: " + path);
  }
  return Folder(std::move(handle), path);
}

std::optional<struct stat> Folder::Inspect(std::string_view name) const {
  // A string_view need not end in a null byte, which fstatat requires.
  const std::string member(name);
  struct stat status;
  if (::fstatat(Fd(), member.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) return status;
  if (errno == ENOENT) return std::nullopt;
  ThrowIOError("cannot inspect", PathJoin(path_, name));
}

FileHandle Folder::OpenPrivateMember(std::string_view name) const {
  const std::string member(name);
  const std::string path = PathJoin(path_, name);
  const auto refuse = [&path]() -> FileHandle {
    throw InvalidDataError("The file is not a private regular file of this user: " + path);
  };
  int fd;
  do {
    fd = ::openat(Fd(), member.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    if (errno == ELOOP) return refuse();
    ThrowIOError("cannot open", path);
  }
  FileHandle file(fd);
  const struct stat status = InspectOpen(file, path);
  if (!S_ISREG(status.st_mode) || !IsPrivate(status)) return refuse();
  // Non-blocking only served the open; reads of the file must block as usual.
  const int flags = ::fcntl(fd, F_GETFL);
  // Clears just O_NONBLOCK and keeps the other status flags; on failure, file closes the
  // descriptor during unwinding.
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) ThrowIOError("cannot open", path);
  return file;
}

}  // namespace Platform
