// Reading a ZIP archive that already lies in memory (the dictionary archive
// linked into the executable), and unpacking its members into a folder.
//
// Construction finds the end-of-central-directory record (searching back over
// a possible comment), walks the central directory and locates each member's
// bytes through its local header. Every offset and length taken from the
// archive is checked against the span before it is used, so a damaged or
// truncated archive fails with InvalidDataError and never reads outside it.
// Only what the dictionary archive uses is accepted: members stored (0) or
// deflated (8), one disk, no ZIP64, no encryption, no data descriptors.
//
// A member is inflated in fixed chunks handed straight to a sink, so unpacking
// the 49 MB system dictionary never holds it in memory at once. Its CRC-32
// and size are checked as it streams; a member that inflates past its stated
// size fails at once instead of filling the disk.
//
// The reader borrows the archive's bytes and owns only the entry list; it is
// read-only after construction and may be shared between threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/folder.h"

namespace Platform {

struct ZipEntry {
  std::string name;
  std::uint16_t method;
  std::uint32_t crc32;
  std::uint32_t uncompressedSize;
  std::span<const std::byte> data;  // the member's packed bytes, inside the archive
};

class ZipReader {
 public:
  using Sink = std::function<void(std::span<const std::byte>)>;

  explicit ZipReader(std::span<const std::byte> archive);

  // In central-directory order.
  const std::vector<ZipEntry>& Entries() const noexcept { return entries_; }

  // Hands the member's unpacked bytes to `sink` in order, in chunks of at most
  // 256 KiB. Throws InvalidDataError when the data is damaged or its CRC or
  // size differ from the directory's; the sink may already have seen part of it.
  void Extract(const ZipEntry& entry, const Sink& sink) const;

  // Unpacks every member, in order, into the folder under its own name,
  // replacing what is there. Each member reaches its final name only whole and
  // checked. Names that are empty, "." or "..", or hold a separator or NUL are
  // refused before anything is written (InvalidDataError).
  void ExtractToDirectory(const std::string& folder) const;
  // The same into a folder already open, so the names are resolved in it.
  void ExtractToDirectory(const Folder& folder) const;

 private:
  std::vector<ZipEntry> entries_;
};

}  // namespace Platform
