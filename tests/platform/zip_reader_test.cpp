/*
 * Checks the ZIP reader on archives built in memory. Undamaged ones must give back the members
 * they were built from. The damage tests change header fields or data bytes at offsets recorded by
 * the builder and expect InvalidDataError, whether it arises on opening or on unpacking. The last
 * group unpacks into a fresh folder and looks at the files and names found there.
 */
#include "platform/zip_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>

#include "platform/errors.h"
#include "platform/zip_format.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_zip_writer.h"

namespace {

namespace Zip = Platform::Zip;
using Platform::ZipReader;

// A view without ownership: the vector must outlive the span and any reader still using it, and
// must not be resized meanwhile.
std::span<const std::byte> Span(const std::vector<std::byte>& bytes) { return bytes; }

// Noise does not compress, so its packed form is as long as the text and a
// few kilobytes give several inflate chunks of output only when repeated.
std::string Noise(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string text(size, '\0');
  for (char& c : text) c = static_cast<char>(random());
  return text;
}

// The damage tests address these members by index, and the entry counts 6 and 4 there assume
// exactly five, so order and number must not change alone. big.bin is 1000 KiB, which takes at
// least four chunks of 256 KiB.
std::vector<TestZip::Member> SampleMembers() {
  return {
      {"AUTHORS", "Taro Yamada\nHanako Suzuki\n"},
      {"empty.bin", ""},
      {"stored.bin", Noise(1000, 1), Zip::kMethodStored},
      // Larger than one output chunk, so streaming crosses chunk boundaries.
      {"big.bin", Noise(300 * 1024, 2) + std::string(700 * 1024, 'x')},
      {"empty-stored.bin", "", Zip::kMethodStored},
  };
}

// Unpacks every member to memory; the damaged-archive tests need only to know
// that nothing but InvalidDataError ever comes out.
std::vector<std::string> ReadAll(std::span<const std::byte> archive) {
  // Exceptions from the constructor and from Extract both pass through, so one call covers damage
  // to the directory and to the data.
  const ZipReader reader(archive);
  std::vector<std::string> contents;
  for (const auto& entry : reader.Entries()) {
    std::string& content = contents.emplace_back();
    reader.Extract(entry, [&](std::span<const std::byte> chunk) {
      EXPECT_LE(chunk.size(), 256u * 1024);
      content.append(reinterpret_cast<const char*>(chunk.data()), chunk.size());
    });
  }
  return contents;
}

TEST(ZipReader, ReadsEveryMemberInDirectoryOrder) {
  const auto members = SampleMembers();
  // The comment holds a stray end-record signature that must be passed over.
  const std::string comment = std::string("PK\x05\x06", 4) + std::string(30, 'c');
  // The comment is 34 bytes long, so a backward search for the 22-byte end record meets the stray
  // signature first. Read as a record, it would claim 0x6363 comment bytes where only 12 are left,
  // which gives it away.
  for (const std::string& c : {std::string(), comment}) {
    const auto archive = TestZip::Build(members, c);
    const ZipReader reader(Span(archive.bytes));
    ASSERT_EQ(reader.Entries().size(), members.size());
    const auto contents = ReadAll(Span(archive.bytes));
    for (std::size_t i = 0; i < members.size(); ++i) {
      EXPECT_EQ(reader.Entries()[i].name, members[i].name);
      EXPECT_EQ(reader.Entries()[i].method, members[i].method);
      EXPECT_EQ(contents[i], members[i].content) << members[i].name;
    }
  }
}

TEST(ZipReader, EmptyArchiveHasNoEntries) {
  const auto archive = TestZip::Build({});
  EXPECT_TRUE(ZipReader(Span(archive.bytes)).Entries().empty());
}

struct DamageCase {
  const char* what;
  std::function<void(TestZip::Archive&)> damage;
};

TEST(ZipReader, DamagedArchivesFailWithInvalidData) {
  // Offsets inside the records, from the layouts in zip_format.h.
  constexpr std::size_t kLocalFlags = 6, kLocalMethod = 8, kLocalSize = 22;
  // Offsets count from the start of each record. The cases give three local fields as plain
  // numbers: 14 for the CRC, 18 for the packed size and 30 for the first byte of the name.
  constexpr std::size_t kCentralFlags = 8, kCentralMethod = 10, kCentralCrc = 16,
                        kCentralPacked = 20, kCentralSize = 24, kCentralLocal = 42;
  constexpr std::size_t kEndDisk = 4, kEndEntriesOnDisk = 8, kEndEntries = 10, kEndDirSize = 12,
                        kEndDirOffset = 16, kEndComment = 20;
  // Puts the same value into the local and the central header. With only one changed, the
  // disagreement alone could reject the archive before the check under test is reached. The
  // value's type must match the width of the field, hence the explicit 16- and 32-bit types in the
  // cases.
  auto both = [](TestZip::Archive& a, std::size_t member, std::size_t localField,
                 std::size_t centralField, auto value) {
    TestZip::Poke(a.bytes, a.localOffsets[member] + localField, value);
    TestZip::Poke(a.bytes, a.centralOffsets[member] + centralField, value);
  };
  const DamageCase cases[] = {
      {"flipped byte in deflated data", [](auto& a) { a.bytes[a.dataOffsets[0] + 3] ^= std::byte{0xFF}; }},
      {"flipped byte in stored data", [](auto& a) { a.bytes[a.dataOffsets[2] + 500] ^= std::byte{0x01}; }},
      {"CRC changed in both headers",
       [&](auto& a) { both(a, 3, 14, kCentralCrc, std::uint32_t{0x12345678}); }},
      {"size larger than the data", [&](auto& a) { both(a, 0, kLocalSize, kCentralSize, std::uint32_t{100}); }},
      {"size smaller than the data", [&](auto& a) { both(a, 3, kLocalSize, kCentralSize, std::uint32_t{1000}); }},
      {"stored size lying", [&](auto& a) { both(a, 2, kLocalSize, kCentralSize, std::uint32_t{999}); }},
      {"packed size past the directory",
       [&](auto& a) { both(a, 3, 18, kCentralPacked, std::uint32_t{0x7FFFFFF0}); }},
      {"local header offset out of range",
       [](auto& a) { TestZip::Poke(a.bytes, a.centralOffsets[1] + kCentralLocal, std::uint32_t{0x7FFFFFF0}); }},
      {"local header offset inside the directory",
       [](auto& a) {
         // This offset is inside the archive but lands on a central header, so a range check alone
         // is not enough; the record's signature has to be compared too.
         TestZip::Poke(a.bytes, a.centralOffsets[0] + kCentralLocal,
                       static_cast<std::uint32_t>(a.centralOffsets[0]));
       }},
      {"local header offset off by one",
       [](auto& a) {
         TestZip::Poke(a.bytes, a.centralOffsets[1] + kCentralLocal,
                       static_cast<std::uint32_t>(a.localOffsets[1] + 1));
       }},
      {"directory offset out of range",
       [](auto& a) { TestZip::Poke(a.bytes, a.endOffset + kEndDirOffset, std::uint32_t{0xFFFFFF00}); }},
      {"directory size out of range",
       [](auto& a) { TestZip::Poke(a.bytes, a.endOffset + kEndDirSize, std::uint32_t{0x10000}); }},
      {"more entries than the directory holds",
       [](auto& a) {
         // Both counts change together, so they still agree and only the directory's real content
         // contradicts them.
         TestZip::Poke(a.bytes, a.endOffset + kEndEntries, std::uint16_t{6});
         TestZip::Poke(a.bytes, a.endOffset + kEndEntriesOnDisk, std::uint16_t{6});
       }},
      {"fewer entries than the directory holds",
       [](auto& a) {
         // With four claimed, the fifth entry's bytes are left over in the directory, and that
         // must count as damage.
         TestZip::Poke(a.bytes, a.endOffset + kEndEntries, std::uint16_t{4});
         TestZip::Poke(a.bytes, a.endOffset + kEndEntriesOnDisk, std::uint16_t{4});
       }},
      {"comment length past the end",
       [](auto& a) { TestZip::Poke(a.bytes, a.endOffset + kEndComment, std::uint16_t{1}); }},
      {"second disk", [](auto& a) { TestZip::Poke(a.bytes, a.endOffset + kEndDisk, std::uint16_t{1}); }},
      {"ZIP64 entry count", [](auto& a) {
         // 0xFFFF marks a count kept in a ZIP64 record; it must not be taken as 65,535 entries.
         TestZip::Poke(a.bytes, a.endOffset + kEndEntries, std::uint16_t{0xFFFF});
         TestZip::Poke(a.bytes, a.endOffset + kEndEntriesOnDisk, std::uint16_t{0xFFFF});
       }},
      {"ZIP64 member size", [&](auto& a) { both(a, 0, kLocalSize, kCentralSize, std::uint32_t{0xFFFFFFFF}); }},
      {"encrypted member", [&](auto& a) { both(a, 1, kLocalFlags, kCentralFlags, std::uint16_t{1}); }},
      {"data descriptor", [&](auto& a) { both(a, 1, kLocalFlags, kCentralFlags, std::uint16_t{8}); }},
      {"unknown method", [&](auto& a) { both(a, 0, kLocalMethod, kCentralMethod, std::uint16_t{12}); }},
      {"local and central method differ",
       [](auto& a) { TestZip::Poke(a.bytes, a.localOffsets[2] + kLocalMethod, std::uint16_t{8}); }},
      {"local and central name differ", [](auto& a) { a.bytes[a.localOffsets[0] + 30] = std::byte{'a'}; }},
      {"garbage after the deflate stream",
       [&](auto& a) {
         // Claim one more packed byte than the stream uses: the next header's
         // first byte becomes trailing input.
         const auto packed = static_cast<std::uint32_t>(a.localOffsets[1] - a.dataOffsets[0] + 1);
         both(a, 0, 18, kCentralPacked, packed);
       }},
      {"truncated to half", [](auto& a) { a.bytes.resize(a.bytes.size() / 2); }},
      {"truncated by one byte", [](auto& a) { a.bytes.pop_back(); }},
      {"nothing but zeros", [](auto& a) { std::fill(a.bytes.begin(), a.bytes.end(), std::byte{0}); }},
      {"empty", [](auto& a) { a.bytes.clear(); }},
  };
  for (const auto& c : cases) {
    auto archive = TestZip::Build(SampleMembers());
    c.damage(archive);
    EXPECT_THROW(ReadAll(Span(archive.bytes)), Platform::InvalidDataError) << c.what;
  }
}

// Every prefix of an archive, and every single-byte change of it, either
// fails with InvalidDataError or reads back exactly the original members.
// Run under a sanitizer, this also shows that no field sends a read outside
// the span.
TEST(ZipReader, NoPrefixOrByteFlipReadsWrongData) {
  const std::vector<TestZip::Member> members = {
      {"a.txt", "abcabcabcabc hello hello"}, {"b.bin", "stored!", Zip::kMethodStored}};
  const auto original = TestZip::Build(members, "note");
  // Even a cut inside the four-byte comment must fail, because the end record still states the
  // full length.
  for (std::size_t size = 0; size < original.bytes.size(); ++size) {
    const std::vector<std::byte> prefix(original.bytes.begin(), original.bytes.begin() + size);
    EXPECT_THROW(ReadAll(Span(prefix)), Platform::InvalidDataError) << "prefix of " << size;
  }
  for (std::size_t at = 0; at < original.bytes.size(); ++at) {
    auto bytes = original.bytes;
    // Inverting all eight bits makes sure the byte differs. Some bytes, such as those of the
    // comment, carry no member data, so a flip there may still read back whole.
    bytes[at] ^= std::byte{0xFF};
    try {
      const auto contents = ReadAll(Span(bytes));
      ASSERT_EQ(contents.size(), members.size()) << "flip at " << at;
      for (std::size_t i = 0; i < members.size(); ++i) EXPECT_EQ(contents[i], members[i].content) << at;
    } catch (const Platform::InvalidDataError&) {
    }
  }
}

class ZipExtractTest : public ::testing::Test {
 protected:
  std::vector<std::string> FolderNames() const { return HarvelTest::Names(dir_.Path()); }
  HarvelTest::TempFolder dir_;
};

TEST_F(ZipExtractTest, WritesEveryMemberReplacingExistingFiles) {
  const auto members = SampleMembers();
  // Longer than the new content: a replacement that only overwrote in place
  // would leave its tail behind.
  HarvelTest::WriteBytes(dir_ / "AUTHORS", std::string(5000, 'o'));
  const auto archive = TestZip::Build(members);
  ZipReader(Span(archive.bytes)).ExtractToDirectory(dir_.Path());
  // ReadBytes also returns an empty string for a missing file, so for the two empty members only
  // the count below shows that they were created.
  for (const auto& m : members) EXPECT_EQ(HarvelTest::ReadBytes(dir_ / m.name), m.content) << m.name;
  EXPECT_EQ(FolderNames().size(), members.size());  // no temporary file left
}

TEST_F(ZipExtractTest, RefusesNamesThatLeaveTheFolderBeforeWriting) {
  // The last name needs its length given, or the string would end at the NUL and become plain "a".
  const std::string names[] = {"../evil", "a/b", "/abs", "a\\b", "..", ".", "", std::string("a\0b", 3)};
  for (const std::string& bad : names) {
    // The good member comes first: if names were checked one at a time while unpacking, good.txt
    // would already be in the folder when the bad one is refused.
    const auto archive = TestZip::Build({{"good.txt", "fine"}, {bad, "evil"}});
    // Opening must accept such names, as this line stands outside the EXPECT_THROW; the refusal
    // belongs to ExtractToDirectory.
    const ZipReader reader(Span(archive.bytes));
    EXPECT_THROW(reader.ExtractToDirectory(dir_.Path()), Platform::InvalidDataError) << bad;
    EXPECT_TRUE(FolderNames().empty()) << bad;
  }
}

TEST_F(ZipExtractTest, DamagedMemberLeavesNoFileUnderItsName) {
  auto archive = TestZip::Build(SampleMembers());
  // Member 3 is big.bin. Its CRC can be compared only after the last chunk, when damaged content
  // may already have been handed out, so the file must not carry its final name before that.
  archive.bytes[archive.dataOffsets[3] + 100] ^= std::byte{0x55};
  const ZipReader reader(Span(archive.bytes));
  EXPECT_THROW(reader.ExtractToDirectory(dir_.Path()), Platform::InvalidDataError);
  // The members before the damaged one were whole and stay; the damaged one
  // and those after it never appear, and no temporary file is left.
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"AUTHORS", "empty.bin", "stored.bin"}));
}

}  // namespace
