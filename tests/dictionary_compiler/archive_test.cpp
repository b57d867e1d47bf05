#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "analyzer/embedded_resources.h"
#include "platform/zip_format.h"
#include "tests/dictionary_compiler/test_files.h"

namespace DictionaryTest {
namespace {

namespace Zip = Platform::Zip;

// ZIP records are packed, so their fields may be misaligned: gtest's
// assertions bind references, so they get copies.
template <typename T>
T Copy(T value) {
  return value;
}

std::string RawInflate(std::string_view packed, std::size_t size) {
  std::string out(size, '\0');
  z_stream stream{};
  EXPECT_EQ(inflateInit2(&stream, -15), Z_OK);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  stream.avail_in = static_cast<uInt>(packed.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(inflate(&stream, Z_FINISH), Z_STREAM_END);
  EXPECT_EQ(stream.avail_in, 0u) << "data after the deflate stream";
  out.resize(stream.total_out);
  inflateEnd(&stream);
  return out;
}

TEST(ArchiveTest, MembersInOrderEachInflatingToTheBuiltFile) {
  const std::string archive = ReadBytes(HARVEL_DICT_ARCHIVE);
  ASSERT_GE(archive.size(), sizeof(Zip::EndOfCentralDirectory));
  const auto end = ReadAt<Zip::EndOfCentralDirectory>(
      archive, archive.size() - sizeof(Zip::EndOfCentralDirectory));
  ASSERT_EQ(Copy(end.signature), Zip::kEndOfCentralDirectorySignature);
  const char* const names[] = {"AUTHORS", "char.bin", "COPYING", "matrix.bin", "sys.dic",
                               "unk.dic"};
  ASSERT_EQ(Copy(end.entriesTotal), std::size(names));
  EXPECT_EQ(Copy(end.entriesOnDisk), std::size(names));
  EXPECT_EQ(end.centralDirectoryOffset + end.centralDirectorySize,
            archive.size() - sizeof(Zip::EndOfCentralDirectory));

  std::size_t at = end.centralDirectoryOffset;
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const auto central = ReadAt<Zip::CentralHeader>(archive, at);
    ASSERT_EQ(Copy(central.signature), Zip::kCentralHeaderSignature);
    EXPECT_EQ(archive.substr(at + sizeof(central), central.nameLength), name);
    EXPECT_EQ(Copy(central.method), Zip::kMethodDeflated);
    EXPECT_EQ(Copy(central.modDate), Zip::DosDate(2024, 3, 31));
    EXPECT_EQ(Copy(central.modTime), 0);
    EXPECT_EQ(Copy(central.flags), 0);
    at += sizeof(central) + central.nameLength + central.extraLength + central.commentLength;

    const auto local = ReadAt<Zip::LocalHeader>(archive, central.localHeaderOffset);
    ASSERT_EQ(Copy(local.signature), Zip::kLocalHeaderSignature);
    EXPECT_EQ(Copy(local.method), Zip::kMethodDeflated);
    EXPECT_EQ(Copy(local.modDate), Copy(central.modDate));
    EXPECT_EQ(Copy(local.crc32), Copy(central.crc32));
    EXPECT_EQ(Copy(local.compressedSize), Copy(central.compressedSize));
    EXPECT_EQ(Copy(local.uncompressedSize), Copy(central.uncompressedSize));
    EXPECT_EQ(archive.substr(central.localHeaderOffset + sizeof(local), local.nameLength), name);

    const std::string built = ReadBytes(kDictDir / name);
    const std::string member = RawInflate(
        std::string_view(archive).substr(
            central.localHeaderOffset + sizeof(local) + local.nameLength + local.extraLength,
            central.compressedSize),
        central.uncompressedSize);
    EXPECT_EQ(Copy(central.uncompressedSize), built.size());
    EXPECT_TRUE(member == built) << "member differs from the built file";
    EXPECT_EQ(crc32(0, reinterpret_cast<const Bytef*>(member.data()),
                    static_cast<uInt>(member.size())),
              Copy(central.crc32));
  }
}

TEST(ArchiveTest, CarriedInsideTheExecutableUnderItsNameOnly) {
  const auto carried = Morph::FindEmbeddedResource("Morph.dict.IpaDic.zip");
  ASSERT_TRUE(carried.has_value());
  const std::string archive = ReadBytes(HARVEL_DICT_ARCHIVE);
  ASSERT_EQ(carried->size(), archive.size());
  EXPECT_EQ(std::memcmp(carried->data(), archive.data(), archive.size()), 0);

  for (const char* other : {"", "morph.dict.ipadic.zip", "Morph.dict.IpaDic", "sys.dic",
                            "Morph.dict.IpaDic.zip "}) {
    EXPECT_FALSE(Morph::FindEmbeddedResource(other).has_value()) << "\"" << other << "\"";
  }
}

}  // namespace
}  // namespace DictionaryTest
