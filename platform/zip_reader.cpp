/*
 * Turns a ZIP image in memory into a list of checked entries and streams their contents out. The
 * constructor locates the end record, takes the directory's span from it and calls ReadEntry once
 * per stated entry, with a running offset that must land exactly on the directory's size. Extract
 * sends a member's bytes through one lambda that updates CRC and count before the sink sees them;
 * the final verdict follows the last chunk. ExtractToDirectory puts a file writer behind that sink
 * and commits only after Extract returns. Entries hold spans into the archive, so its bytes must
 * outlive them.
 */
#include "platform/zip_reader.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

#include "platform/errors.h"
#include "platform/atomic_file_writer.h"
#include "platform/zip_format.h"

namespace Platform {
namespace {

// The records are read by memcpy in host order.
static_assert(std::endian::native == std::endian::little);

constexpr std::size_t kChunkSize = 256 * 1024;

// Bits of the general-purpose flags that change how the data must be read.
constexpr std::uint16_t kFlagEncrypted = 1u << 0;
// With this bit set, the local header may hold zeros for CRC and sizes, so ReadEntry's comparison
// of the two headers could not hold.
constexpr std::uint16_t kFlagDataDescriptor = 1u << 3;
constexpr std::uint16_t kFlagStrongEncryption = 1u << 6;

// Marks that a field overflowed into a ZIP64 record.
constexpr std::uint16_t kZip64Count = 0xFFFF;
// Serves for the local header offset and the directory offset as well as for sizes.
constexpr std::uint32_t kZip64Size = 0xFFFFFFFF;

// The text is set into a sentence, so callers pass a fragment without a full stop. Being noreturn
// lets FindEndOfCentralDirectory end in this call without returning a value.
[[noreturn]] void Damaged(const std::string& what) {
  throw InvalidDataError("The ZIP archive is damaged: " + what + ".");
}

// Offsets are summed in 64 bits, so no sum of 32-bit fields can wrap.
void CheckRange(std::span<const std::byte> bytes, std::uint64_t offset, std::uint64_t length,
                const char* what) {
  // The length is compared with what remains after the offset, because adding the two could wrap.
  // With 100 bytes, offset 90 and length 20, 20 > 10 fails; offset 100 with length 0 passes.
  if (offset > bytes.size() || length > bytes.size() - offset) Damaged(what);
}

// The caller narrows `bytes` to the region where the record may lie: ReadEntry passes the
// directory alone for central headers and only the part before it for local ones.
template <typename Record>
Record ReadRecord(std::span<const std::byte> bytes, std::uint64_t offset, const char* what) {
  CheckRange(bytes, offset, sizeof(Record), what);
  Record record;
  std::memcpy(&record, bytes.data() + offset, sizeof(Record));
  return record;
}

// The name is built by length, so a NUL inside it is kept and IsPlainName can still find it.
std::string ReadName(std::span<const std::byte> bytes, std::uint64_t offset, std::uint16_t length) {
  CheckRange(bytes, offset, length, "member name out of range");
  return std::string(reinterpret_cast<const char*>(bytes.data() + offset), length);
}

std::uint64_t FindEndOfCentralDirectory(std::span<const std::byte> archive) {
  constexpr std::size_t kRecord = sizeof(Zip::EndOfCentralDirectory);
  if (archive.size() < kRecord) Damaged("end of central directory not found");
  const std::uint64_t last = archive.size() - kRecord;
  // For 100,000 bytes the search runs from 99,978 down to 34,443; for 1,000 bytes, from 978 down
  // to 0.
  const std::uint64_t first = last > Zip::kMaxCommentLength ? last - Zip::kMaxCommentLength : 0;
  // The comment may itself hold the signature's bytes; only a record whose
  // comment reaches exactly to the end of the archive is taken.
  for (std::uint64_t at = last + 1; at-- > first;) {
    // The loop compares before it decrements, so both ends of the range are visited, and with
    // `first` at 0 it stops before a wrapped value could reach this read.
    const auto record = ReadRecord<Zip::EndOfCentralDirectory>(archive, at, "end record");
    if (record.signature == Zip::kEndOfCentralDirectorySignature &&
        at + kRecord + record.commentLength == archive.size()) {
      return at;
    }
  }
  Damaged("end of central directory not found");
}

// Looks at the central header's values only; ReadEntry then requires the local flags and method to
// be equal, so one check covers both. Other flag bits pass.
void CheckSupported(std::uint16_t flags, std::uint16_t method, const std::string& name) {
  if ((flags & (kFlagEncrypted | kFlagStrongEncryption)) != 0) {
    throw InvalidDataError("Encrypted ZIP members are not supported: " + name);
  }
  if ((flags & kFlagDataDescriptor) != 0) {
    throw InvalidDataError("ZIP members with data descriptors are not supported: " + name);
  }
  if (method != Zip::kMethodStored && method != Zip::kMethodDeflated) {
    throw InvalidDataError("Unsupported ZIP compression method: " + name);
  }
}

ZipEntry ReadEntry(std::span<const std::byte> archive, std::span<const std::byte> directory,
                   std::uint64_t& at, std::uint64_t dataLimit) {
  const auto central = ReadRecord<Zip::CentralHeader>(directory, at, "central header out of range");
  if (central.signature != Zip::kCentralHeaderSignature) Damaged("bad central header");
  ZipEntry entry;
  entry.name = ReadName(directory, at + sizeof(central), central.nameLength);
  // The first length is widened so the whole sum is 64-bit. A 7-byte name with no extra field or
  // comment moves `at` by 46 + 7 = 53. The check after it also covers the two skipped fields.
  at += sizeof(central) + std::uint64_t{central.nameLength} + central.extraLength + central.commentLength;
  CheckRange(directory, 0, at, "central header out of range");
  // Tested before the offset is used; otherwise a marker value would be reported as damage instead
  // of as an unsupported format.
  if (central.compressedSize == kZip64Size || central.uncompressedSize == kZip64Size ||
      central.localHeaderOffset == kZip64Size) {
    throw InvalidDataError("ZIP64 archives are not supported.");
  }
  CheckSupported(central.flags, central.method, entry.name);
  if (central.method == Zip::kMethodStored && central.compressedSize != central.uncompressedSize) {
    Damaged("stored member sizes differ: " + entry.name);
  }

  // The local header repeats what the central one says; a disagreement means
  // one of them was damaged, and we cannot tell which.
  const auto local = ReadRecord<Zip::LocalHeader>(archive.first(dataLimit), central.localHeaderOffset,
                                                  "local header out of range");
  if (local.signature != Zip::kLocalHeaderSignature) Damaged("bad local header: " + entry.name);
  if (local.method != central.method || local.flags != central.flags || local.crc32 != central.crc32 ||
      local.compressedSize != central.compressedSize ||
      local.uncompressedSize != central.uncompressedSize) {
    Damaged("local header disagrees with central header: " + entry.name);
  }
  const std::uint64_t nameAt = std::uint64_t{central.localHeaderOffset} + sizeof(local);
  if (ReadName(archive.first(dataLimit), nameAt, local.nameLength) != entry.name) {
    Damaged("local name disagrees with central name: " + entry.name);
  }
  // The extra field's length comes from the local header, since the two headers may carry
  // different extra fields and the data follows the local one.
  const std::uint64_t dataAt = nameAt + local.nameLength + local.extraLength;
  CheckRange(archive.first(dataLimit), dataAt, central.compressedSize, "member data out of range");
  entry.method = central.method;
  entry.crc32 = central.crc32;
  entry.uncompressedSize = central.uncompressedSize;
  entry.data = archive.subspan(dataAt, central.compressedSize);
  return entry;
}

// The explicit length 3 keeps the NUL in the set of refused characters; without it the view would
// end before it.
bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos;
}

// Feeds one member through raw inflate; `emit` receives every output chunk.
void Inflate(const ZipEntry& entry, std::byte* buffer, const ZipReader::Sink& emit) {
  z_stream stream{};
  // Negative window bits select raw deflate: ZIP members carry no zlib header or trailer.
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) throw InvalidOperationError("inflateInit2 failed.");
  // Set up only after a successful init, the guard frees zlib's state on every exit, including a
  // throw from `emit`.
  const std::unique_ptr<z_stream, int (*)(z_stream*)> guard(&stream, inflateEnd);
  // zlib's input pointer is not const, but inflate never writes through it.
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<std::byte*>(entry.data.data()));
  stream.avail_in = static_cast<uInt>(entry.data.size());
  int status = Z_OK;
  while (status != Z_STREAM_END) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = kChunkSize;
    status = inflate(&stream, Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END) {
      // Z_BUF_ERROR here means the input ran out before the stream ended.
      Damaged("bad deflate data in " + entry.name);
    }
    const std::size_t produced = kChunkSize - stream.avail_out;
    // Checked before `emit`, so the sink never gets more than the stated size. If 300,000 is
    // stated, the first 262,144 bytes pass, and a second full chunk throws at 524,288.
    if (stream.total_out > entry.uncompressedSize) Damaged("size mismatch in " + entry.name);
    if (produced > 0) emit(std::span<const std::byte>(buffer, produced));
  }
  // The whole member was offered as input at once, so anything left lies behind the end of the
  // deflate stream.
  if (stream.avail_in != 0) Damaged("data after the end of " + entry.name);
}

}  // namespace

ZipReader::ZipReader(std::span<const std::byte> archive) {
  const std::uint64_t endAt = FindEndOfCentralDirectory(archive);
  const auto end = ReadRecord<Zip::EndOfCentralDirectory>(archive, endAt, "end record");
  if (end.entriesTotal == kZip64Count || end.centralDirectorySize == kZip64Size ||
      end.centralDirectoryOffset == kZip64Size) {
    throw InvalidDataError("ZIP64 archives are not supported.");
  }
  if (end.diskNumber != 0 || end.centralDirectoryDisk != 0 || end.entriesOnDisk != end.entriesTotal) {
    throw InvalidDataError("Multi-disk ZIP archives are not supported.");
  }
  // The directory lies between the members and the end record; members lie
  // before the directory.
  CheckRange(archive.first(endAt), end.centralDirectoryOffset, end.centralDirectorySize,
             "central directory out of range");
  const auto directory = archive.subspan(end.centralDirectoryOffset, end.centralDirectorySize);
  entries_.reserve(end.entriesTotal);
  std::uint64_t at = 0;
  for (std::uint16_t i = 0; i < end.entriesTotal; ++i) {
    entries_.push_back(ReadEntry(archive, directory, at, end.centralDirectoryOffset));
  }
  // ReadEntry keeps `at` within the directory, so a difference here means bytes left over after
  // the stated number of entries.
  if (at != directory.size()) Damaged("central directory size mismatch");
}

void ZipReader::Extract(const ZipEntry& entry, const Sink& sink) const {
  uLong crc = crc32(0L, Z_NULL, 0);
  std::uint64_t total = 0;
  const Sink emit = [&](std::span<const std::byte> chunk) {
    crc = crc32(crc, reinterpret_cast<const Bytef*>(chunk.data()), static_cast<uInt>(chunk.size()));
    total += chunk.size();
    sink(chunk);
  };
  if (entry.method == Zip::kMethodStored) {
    // A stored member of 600,000 bytes goes out as 262,144, 262,144 and 75,712, straight from the
    // archive without a buffer. An empty one never calls the sink.
    for (std::size_t at = 0; at < entry.data.size(); at += kChunkSize) {
      emit(entry.data.subspan(at, std::min(kChunkSize, entry.data.size() - at)));
    }
  } else {
    const auto buffer = std::make_unique_for_overwrite<std::byte[]>(kChunkSize);
    Inflate(entry, buffer.get(), emit);
  }
  // Inflate has already stopped members that are too long; this catches those that end early.
  if (total != entry.uncompressedSize) Damaged("size mismatch in " + entry.name);
  if (crc != entry.crc32) Damaged("CRC mismatch in " + entry.name);
}

void ZipReader::ExtractToDirectory(const std::string& folder) const {
  ExtractToDirectory(Folder::Open(folder));
}

void ZipReader::ExtractToDirectory(const Folder& folder) const {
  for (const ZipEntry& entry : entries_) {
    if (!IsPlainName(entry.name)) {
      throw InvalidDataError("ZIP member name is not a plain file name: " + entry.name);
    }
  }
  for (const ZipEntry& entry : entries_) {
    AtomicFileWriter writer(folder, entry.name);
    // Extract throws on a wrong size or CRC before Commit is reached, so this order must stay.
    // Members committed earlier are not removed here.
    Extract(entry, [&writer](std::span<const std::byte> chunk) { writer.Write(chunk); });
    writer.Commit();
  }
}

}  // namespace Platform
