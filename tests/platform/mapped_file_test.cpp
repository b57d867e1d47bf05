/*
 * Tests two ways of reading a file: a mapping of the whole file and a buffered sequential reader.
 * Both are compared with generated bytes whose values depend on position, so data from a wrong
 * offset is noticed. The failure cases pin down which error type each kind of bad path or short
 * file gives.
 */
#include "platform/binary_reader.h"
#include "platform/errors.h"
#include "platform/mapped_file.h"

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Platform::MappedFile;
using HarvelTest::TempFolder;
using HarvelTest::WriteFile;

// The i / 251 term keeps the bytes from repeating every 256: index 0 gives 0, index 256 gives 1
// and index 4096 gives 16. A view shifted by a whole page would therefore differ.
std::vector<std::uint8_t> Pattern(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
  return bytes;
}

TEST(MappedFile, MapsWholeFileAtItsFirstByte) {
  TempFolder folder;
  // Sizes around a page boundary: the view must cover the last partial page.
  for (std::size_t size : {std::size_t{1}, std::size_t{3}, std::size_t{4095}, std::size_t{4096},
                           std::size_t{4097}, std::size_t{70000}}) {
    const auto bytes = Pattern(size);
    const std::string path = WriteFile(folder, "f.bin", bytes);
    const MappedFile mapped = MappedFile::Map(path);
    ASSERT_TRUE(mapped.IsMapped());
    EXPECT_EQ(mapped.Length(), size);
    EXPECT_EQ(std::memcmp(mapped.Data(), bytes.data(), size), 0) << size;
  }
}

TEST(MappedFile, RefusesEmptyMissingAndFolder) {
  TempFolder folder;
  const std::string empty = WriteFile(folder, "empty.bin", {});
  EXPECT_THROW(MappedFile::Map(empty), Platform::ArgumentError);
  EXPECT_THROW(MappedFile::Map(folder / "absent.bin"), Platform::FileNotFoundError);
  EXPECT_THROW(MappedFile::Map(folder / "no-such-folder/sys.dic"), Platform::FileNotFoundError);
  // Handlers are tried in order. With IOError first, a not-found error derived from it would pass
  // unnoticed.
  try {
    MappedFile::Map(folder.Path());
    FAIL() << "a folder was mapped";
  } catch (const Platform::FileNotFoundError&) {
    FAIL() << "a folder is not a missing file";
  } catch (const Platform::IOError&) {
  }
}

TEST(MappedFile, ReleaseIsIdempotentAndMovesTransferOwnership) {
  TempFolder folder;
  const std::string path = WriteFile(folder, "f.bin", Pattern(10));
  MappedFile first = MappedFile::Map(path);
  const std::uint8_t* data = first.Data();
  MappedFile second = std::move(first);
  EXPECT_FALSE(first.IsMapped());
  // The same address shows that the move handed over the existing mapping instead of making
  // another.
  EXPECT_EQ(second.Data(), data);
  EXPECT_EQ(second.Data()[9], Pattern(10)[9]);
  second.Release();
  // The second call must find nothing left to unmap.
  second.Release();
  EXPECT_FALSE(second.IsMapped());
  EXPECT_EQ(second.Length(), 0u);
}

TEST(BinaryReader, ReadsIntegersAndBlocksAcrossItsBuffer) {
  TempFolder folder;
  const auto bytes = Pattern(10000);
  const std::string path = WriteFile(folder, "f.bin", bytes);
  Platform::BinaryReader reader = Platform::BinaryReader::Open(path);
  EXPECT_EQ(reader.Length(), 10000u);
  std::int32_t expected;
  std::memcpy(&expected, bytes.data(), 4);
  EXPECT_EQ(reader.ReadInt32(), expected);
  // Block sizes chosen to straddle the 4,096-byte buffer and to bypass it.
  std::vector<std::uint8_t> got(10000);
  std::size_t at = 4;
  // The reads end at offsets 7, 4097, 4102, 9102 and 10000: the second crosses the buffer's end by
  // one byte, and the fourth is larger than the buffer.
  for (std::size_t n : {std::size_t{3}, std::size_t{4090}, std::size_t{5}, std::size_t{5000},
                        std::size_t{898}}) {
    reader.ReadBytes(got.data() + at, n);
    at += n;
  }
  ASSERT_EQ(at, 10000u);
  // The first four bytes went to ReadInt32, so got holds nothing from the file there.
  EXPECT_TRUE(std::equal(bytes.begin() + 4, bytes.end(), got.begin() + 4));
  std::uint8_t extra;
  EXPECT_THROW(reader.ReadBytes(&extra, 1), Platform::EndOfStreamError);
}

TEST(BinaryReader, ShortFileEndsTheStreamAndMissingFileIsNotFound) {
  TempFolder folder;
  const std::string path = WriteFile(folder, "short.bin", {1, 2, 3});
  Platform::BinaryReader reader = Platform::BinaryReader::Open(path);
  // Three bytes cannot fill four: the reader must throw rather than return a partly read number.
  EXPECT_THROW(reader.ReadInt32(), Platform::EndOfStreamError);
  EXPECT_THROW(Platform::BinaryReader::Open(folder / "absent.bin"), Platform::FileNotFoundError);
}

}  // namespace
