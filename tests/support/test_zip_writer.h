// A tiny ZIP writer for tests: builds archives in memory with zlib (raw
// deflate and crc32), and remembers where each record landed so a test can
// damage exactly the field it means to.
#pragma once

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/zip_format.h"

namespace TestZip {

struct Member {
  std::string name;
  std::string content;
  std::uint16_t method = Platform::Zip::kMethodDeflated;
};

struct Archive {
  std::vector<std::byte> bytes;
  std::vector<std::size_t> localOffsets;    // local header of each member
  std::vector<std::size_t> dataOffsets;     // first packed byte of each member
  std::vector<std::size_t> centralOffsets;  // central header of each member
  std::size_t endOffset = 0;                // end-of-central-directory record
};

inline std::string Deflate(const std::string& content) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2");
  }
  std::string out(deflateBound(&stream, content.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
  stream.avail_in = static_cast<uInt>(content.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int status = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (status != Z_STREAM_END) throw std::runtime_error("deflate");
  return out;
}

template <typename T>
void Append(std::vector<std::byte>& bytes, const T& value) {
  const auto* p = reinterpret_cast<const std::byte*>(&value);
  bytes.insert(bytes.end(), p, p + sizeof(T));
}

inline void Append(std::vector<std::byte>& bytes, const std::string& text) {
  const auto* p = reinterpret_cast<const std::byte*>(text.data());
  bytes.insert(bytes.end(), p, p + text.size());
}

// Overwrites a field in place, e.g. Poke<std::uint32_t>(a.bytes, a.centralOffsets[0] + 24, 7).
template <typename T>
void Poke(std::vector<std::byte>& bytes, std::size_t offset, T value) {
  std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

inline Archive Build(const std::vector<Member>& members, const std::string& comment = {}) {
  namespace Zip = Platform::Zip;
  Archive archive;
  std::vector<Zip::CentralHeader> centrals;
  for (const Member& member : members) {
    const std::string packed =
        member.method == Zip::kMethodStored ? member.content : Deflate(member.content);
    Zip::LocalHeader local{};
    local.signature = Zip::kLocalHeaderSignature;
    local.versionNeeded = Zip::kVersion20;
    local.method = member.method;
    local.modTime = Zip::kMemberTime;
    local.modDate = Zip::kMemberDate;
    local.crc32 = static_cast<std::uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(member.content.data()), static_cast<uInt>(member.content.size())));
    local.compressedSize = static_cast<std::uint32_t>(packed.size());
    local.uncompressedSize = static_cast<std::uint32_t>(member.content.size());
    local.nameLength = static_cast<std::uint16_t>(member.name.size());

    Zip::CentralHeader central{};
    central.signature = Zip::kCentralHeaderSignature;
    central.versionMadeBy = Zip::kVersion20;
    central.versionNeeded = Zip::kVersion20;
    central.method = local.method;
    central.modTime = local.modTime;
    central.modDate = local.modDate;
    central.crc32 = local.crc32;
    central.compressedSize = local.compressedSize;
    central.uncompressedSize = local.uncompressedSize;
    central.nameLength = local.nameLength;
    central.localHeaderOffset = static_cast<std::uint32_t>(archive.bytes.size());
    centrals.push_back(central);

    archive.localOffsets.push_back(archive.bytes.size());
    Append(archive.bytes, local);
    Append(archive.bytes, member.name);
    archive.dataOffsets.push_back(archive.bytes.size());
    Append(archive.bytes, packed);
  }
  const std::size_t directoryAt = archive.bytes.size();
  for (std::size_t i = 0; i < members.size(); ++i) {
    archive.centralOffsets.push_back(archive.bytes.size());
    Append(archive.bytes, centrals[i]);
    Append(archive.bytes, members[i].name);
  }
  Zip::EndOfCentralDirectory end{};
  end.signature = Zip::kEndOfCentralDirectorySignature;
  end.entriesOnDisk = static_cast<std::uint16_t>(members.size());
  end.entriesTotal = end.entriesOnDisk;
  end.centralDirectorySize = static_cast<std::uint32_t>(archive.bytes.size() - directoryAt);
  end.centralDirectoryOffset = static_cast<std::uint32_t>(directoryAt);
  end.commentLength = static_cast<std::uint16_t>(comment.size());
  archive.endOffset = archive.bytes.size();
  Append(archive.bytes, end);
  Append(archive.bytes, comment);
  return archive;
}

}  // namespace TestZip
