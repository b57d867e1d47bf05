// The parts of the ZIP file format that both the writer (the dictionary
// builder) and the reader (the unpacking at run time) use. Only what the
// embedded archive needs: no ZIP64, no encryption, no data descriptors.
//
// All fields are little-endian. The records are declared packed so their size
// equals the on-disk size; code reads and writes them through memcpy, never by
// casting a pointer into a buffer, so alignment never matters.
#pragma once

#include <cstdint>

namespace Platform::Zip {

inline constexpr std::uint32_t kLocalHeaderSignature = 0x04034b50;
inline constexpr std::uint32_t kCentralHeaderSignature = 0x02014b50;
inline constexpr std::uint32_t kEndOfCentralDirectorySignature = 0x06054b50;

inline constexpr std::uint16_t kMethodStored = 0;
inline constexpr std::uint16_t kMethodDeflated = 8;

// Version 2.0: deflate. The writer puts it in "version needed" and "made by".
inline constexpr std::uint16_t kVersion20 = 20;

// The end-of-central-directory record may be followed by a comment of up to
// 65,535 bytes, so a reader searches that far back from the end.
inline constexpr std::uint32_t kMaxCommentLength = 0xFFFF;

#pragma pack(push, 1)
struct LocalHeader {
  std::uint32_t signature;
  std::uint16_t versionNeeded;
  std::uint16_t flags;
  std::uint16_t method;
  std::uint16_t modTime;
  std::uint16_t modDate;
  std::uint32_t crc32;
  std::uint32_t compressedSize;
  std::uint32_t uncompressedSize;
  std::uint16_t nameLength;
  std::uint16_t extraLength;
};

struct CentralHeader {
  std::uint32_t signature;
  std::uint16_t versionMadeBy;
  std::uint16_t versionNeeded;
  std::uint16_t flags;
  std::uint16_t method;
  std::uint16_t modTime;
  std::uint16_t modDate;
  std::uint32_t crc32;
  std::uint32_t compressedSize;
  std::uint32_t uncompressedSize;
  std::uint16_t nameLength;
  std::uint16_t extraLength;
  std::uint16_t commentLength;
  std::uint16_t diskNumberStart;
  std::uint16_t internalAttributes;
  std::uint32_t externalAttributes;
  std::uint32_t localHeaderOffset;
};

struct EndOfCentralDirectory {
  std::uint32_t signature;
  std::uint16_t diskNumber;
  std::uint16_t centralDirectoryDisk;
  std::uint16_t entriesOnDisk;
  std::uint16_t entriesTotal;
  std::uint32_t centralDirectorySize;
  std::uint32_t centralDirectoryOffset;
  std::uint16_t commentLength;
};
#pragma pack(pop)

static_assert(sizeof(LocalHeader) == 30);
static_assert(sizeof(CentralHeader) == 46);
static_assert(sizeof(EndOfCentralDirectory) == 22);

// MS-DOS date and time of the archive's members: 2024-03-31, 00:00:00.
inline constexpr std::uint16_t DosDate(int year, int month, int day) {
  return static_cast<std::uint16_t>(((year - 1980) << 9) | (month << 5) | day);
}
inline constexpr std::uint16_t kMemberDate = DosDate(2024, 3, 31);
inline constexpr std::uint16_t kMemberTime = 0;

}  // namespace Platform::Zip
