#include "platform/file_copy.h"

#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace Platform {

std::string CopyFile(const std::string& source, const std::string& destination) {
  // O_NONBLOCK: a FIFO swapped in for the source would otherwise hold the
  // open until some writer appears; for a regular file it changes nothing.
  const FileHandle in = OpenFile(source, O_RDONLY | O_NONBLOCK);
  struct stat from;
  if (::fstat(in.Get(), &from) != 0) ThrowIOError("cannot inspect", source);
  if (!S_ISREG(from.st_mode)) throw IOError("not a regular file '" + source + "'");
  std::string bytes = ReadToEnd(in, source);
  ReplaceFileWith(destination, bytes, from);
  return bytes;
}

}  // namespace Platform
