/*
 * Serves reads of exact sizes from a buffer that is refilled only once it is empty. The integer
 * reads go through ReadBytes, which loops over ReadSome until the request is filled, so one value
 * may span two refills. Calls advance one shared position, so their order must follow the file's
 * layout.
 */
#include "platform/binary_reader.h"

#include "platform/errors.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace Platform {

// The integer reads copy file bytes straight into the value with no swap, which gives the right
// number only on a little-endian host.
static_assert(std::endian::native == std::endian::little,
              "file integers are read in place as little-endian");

BinaryReader BinaryReader::Open(const std::string& path) {
  return BinaryReader(OpenForReading(path), path);
}

std::int32_t BinaryReader::ReadInt32() {
  std::int32_t value;
  ReadBytes(&value, sizeof value);
  return value;
}

std::uint32_t BinaryReader::ReadUInt32() {
  std::uint32_t value;
  ReadBytes(&value, sizeof value);
  return value;
}

void BinaryReader::ReadBytes(void* out, std::size_t count) {
  auto* dest = static_cast<std::uint8_t*>(out);
  while (count > 0) {
    if (begin_ == end_) {
      // A request as large as the buffer skips it: copying through it would
      // only add a pass over the bytes.
      if (count >= kBufferSize) {
        const std::size_t got = ReadSome(dest, count);
        if (got == 0) throw EndOfStreamError();
        dest += got;
        count -= got;
        continue;
      }
      begin_ = 0;
      end_ = ReadSome(buffer_.get(), kBufferSize);
      if (end_ == 0) throw EndOfStreamError();
    }
    // With 3 bytes left in the buffer, a ReadInt32 takes those 3, refills, then takes 1 more.
    const std::size_t take = std::min(count, end_ - begin_);
    std::memcpy(dest, buffer_.get() + begin_, take);
    begin_ += take;
    dest += take;
    count -= take;
  }
}

std::size_t BinaryReader::ReadSome(std::uint8_t* out, std::size_t count) {
  for (;;) {
    const ssize_t got = ::read(file_.Get(), out, count);
    if (got >= 0) return static_cast<std::size_t>(got);
    // An interrupted read is simply tried again.
    if (errno != EINTR) ThrowIOError("cannot read", path_);
  }
}

}  // namespace Platform
