#include "platform/file_copy.h"

#include "platform/errors.h"
#include "platform/file_io.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {
namespace {

struct stat Inspect(const FileHandle& file, const std::string& path) {
  struct stat status;
  if (::fstat(file.Get(), &status) != 0) ThrowIOError("cannot inspect", path);
  return status;
}

}  // namespace

void CopyFile(const std::string& source, const std::string& destination) {
  const FileHandle in = OpenFile(source, O_RDONLY);
  const struct stat from = Inspect(in, source);
  if (!S_ISREG(from.st_mode)) throw IOError("not a regular file '" + source + "'");
  // No O_TRUNC: the identity check below must come before any byte is lost.
  // O_NONBLOCK: a FIFO at the destination would otherwise hold the open until
  // some reader appears; for a regular file the flag changes nothing.
  FileHandle out = OpenFile(destination, O_WRONLY | O_CREAT | O_NONBLOCK, from.st_mode & 0777);
  const struct stat to = Inspect(out, destination);
  if (!S_ISREG(to.st_mode)) throw IOError("not a regular file '" + destination + "'");
  if (to.st_dev == from.st_dev && to.st_ino == from.st_ino) {
    throw IOError("cannot copy '" + source + "' onto itself");
  }
  if (::ftruncate(out.Get(), 0) != 0) ThrowIOError("cannot truncate", destination);

  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(in.Get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowIOError("cannot read", source);
    }
    if (n == 0) break;
    WriteFully(out, std::string_view(buffer, static_cast<std::size_t>(n)), destination);
  }
  out.CloseOrThrow(destination);
}

}  // namespace Platform
