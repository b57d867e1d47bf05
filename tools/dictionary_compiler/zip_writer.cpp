#include "tools/dictionary_compiler/zip_writer.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/errors.h"
#include "platform/zip_format.h"

namespace Morph::Build {
namespace {

namespace Zip = Platform::Zip;

constexpr std::size_t kMaxField = std::numeric_limits<std::uint32_t>::max();

std::string RawDeflate(std::string_view bytes) {
  z_stream stream{};
  // The default level packs sys.dic within 1% of the best level in a third
  // of the time, which keeps the whole dictionary build within seconds.
  // Window bits -15: raw deflate, as ZIP members are stored without a header.
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) !=
      Z_OK) {
    throw Platform::Error("deflateInit2 failed");
  }
  std::string packed(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(packed.data());
  stream.avail_out = static_cast<uInt>(packed.size());
  // deflateBound is enough for one Z_FINISH call to complete.
  const int status = deflate(&stream, Z_FINISH);
  packed.resize(stream.total_out);
  deflateEnd(&stream);
  if (status != Z_STREAM_END) throw Platform::Error("deflate failed");
  return packed;
}

template <typename Record>
void AppendRecord(std::string& out, const Record& record) {
  char bytes[sizeof(Record)];
  std::memcpy(bytes, &record, sizeof(Record));
  out.append(bytes, sizeof(Record));
}

}  // namespace

std::string BuildZip(std::span<const ZipMember> members) {
  std::string archive;
  std::string directory;
  for (const ZipMember& member : members) {
    if (member.bytes.size() > kMaxField || member.name.size() > 0xFFFF) {
      throw Platform::InvalidDataError("member too large for ZIP: " + std::string(member.name));
    }
    const std::string packed = member.stored ? std::string(member.bytes) : RawDeflate(member.bytes);
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(member.bytes.data()),
              static_cast<uInt>(member.bytes.size())));
    const std::size_t offset = archive.size();

    Zip::LocalHeader local{};
    local.signature = Zip::kLocalHeaderSignature;
    local.versionNeeded = Zip::kVersion20;
    local.method = member.stored ? Zip::kMethodStored : Zip::kMethodDeflated;
    local.modTime = Zip::kMemberTime;
    local.modDate = Zip::kMemberDate;
    local.crc32 = crc;
    local.compressedSize = static_cast<std::uint32_t>(packed.size());
    local.uncompressedSize = static_cast<std::uint32_t>(member.bytes.size());
    local.nameLength = static_cast<std::uint16_t>(member.name.size());
    AppendRecord(archive, local);
    archive.append(member.name);
    archive.append(packed);

    Zip::CentralHeader central{};
    central.signature = Zip::kCentralHeaderSignature;
    central.versionMadeBy = Zip::kVersion20;
    central.versionNeeded = Zip::kVersion20;
    central.method = local.method;
    central.modTime = local.modTime;
    central.modDate = local.modDate;
    central.crc32 = crc;
    central.compressedSize = local.compressedSize;
    central.uncompressedSize = local.uncompressedSize;
    central.nameLength = local.nameLength;
    central.localHeaderOffset = static_cast<std::uint32_t>(offset);
    AppendRecord(directory, central);
    directory.append(member.name);
    if (archive.size() > kMaxField) throw Platform::InvalidDataError("archive exceeds 4 GiB");
  }

  Zip::EndOfCentralDirectory end{};
  end.signature = Zip::kEndOfCentralDirectorySignature;
  end.entriesOnDisk = end.entriesTotal = static_cast<std::uint16_t>(members.size());
  end.centralDirectorySize = static_cast<std::uint32_t>(directory.size());
  end.centralDirectoryOffset = static_cast<std::uint32_t>(archive.size());
  archive.append(directory);
  AppendRecord(archive, end);
  return archive;
}

}  // namespace Morph::Build
