/*
 * Checks the reader of char.bin, the table that holds one packed category word per UTF-16 code
 * unit, against files built in memory. Info packs one entry and CharBin lays out a whole file,
 * which a test writes into its own temporary folder before it calls Open on that folder.
 * Successful opens are checked by names and lookups, malformed files by the exact error message,
 * which carries the file's path. The CharInfo test needs no file, as it works on packed words
 * alone.
 */
#include "analyzer/core/char_property.h"
#include "platform/errors.h"

#include "tests/analyzer/expected_char_info.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {

using Morph::Core::CharInfo;
using Morph::Core::CharProperty;
using HarvelTest::TempFolder;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t Info(std::uint32_t type, std::uint32_t defaultType, std::uint32_t length,
                             bool group, bool invoke) {
  // Type takes bits 0 to 17, the default category 18 to 25, the length 26 to 29, then group and
  // invoke one bit each. Nothing is masked, so a length above 15 would spill into the group bit.
  // Info(0b10, 1, 0, true, false) gives 0x40040002.
  return type | defaultType << 18 | length << 26 | std::uint32_t{group} << 30 | std::uint32_t{invoke} << 31;
}

// A char.bin of the given names whose entries are `fill` except `entries`.
Bytes CharBin(std::int32_t csize, const std::vector<std::string>& names,
              const std::map<char16_t, std::uint32_t>& entries, std::uint32_t fill = Info(1, 0, 0, true, false)) {
  // csize is written as given and need not match names.size(), which lets a test state a false
  // count.
  Bytes bytes(4);
  std::memcpy(bytes.data(), &csize, 4);
  for (const std::string& name : names) {
    // The zeroed field supplies the NUL padding; a name of 32 bytes fills it and leaves no
    // terminator.
    std::uint8_t field[32] = {};
    std::memcpy(field, name.data(), std::min<std::size_t>(name.size(), 32));
    bytes.insert(bytes.end(), field, field + 32);
  }
  // The loop stops before 0xFFFF, so U+FFFF has no entry and the entries take 65,535 * 4 = 262,140
  // bytes. Five names give a file of 4 + 160 + 262,140 = 262,304 bytes.
  for (std::uint32_t c = 0; c < 0xFFFF; ++c) {
    const auto it = entries.find(static_cast<char16_t>(c));
    const std::uint32_t value = it == entries.end() ? fill : it->second;
    const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
    bytes.insert(bytes.end(), p, p + 4);
  }
  return bytes;
}

const std::vector<std::string> kNames = {"DEFAULT", "SPACE", "KANJI", "KANJINUMERIC",
                                         std::string(32, 'N')};  // a field without NUL
const std::map<char16_t, std::uint32_t> kEntries = {
    {u' ', Info(0b10, 1, 0, true, false)},
    {u'\u4E00', Info(0b1100, 3, 0, true, true)},
    {u'\u4E01', Info(0b100, 2, 2, false, false)},
    {u'\u3007', Info(0b1000, 3, 15, true, true)},
    {u'\u3000', Info(0b10000, 4, 0, true, true)},
    {u'\uFFFE', Info(0b1, 0, 0, true, false)},
};

TEST(CharProperty, OpensAndLooksUpEveryCodeUnit) {
  TempFolder folder;
  HarvelTest::WriteFile(folder, "char.bin", CharBin(5, kNames, kEntries));
  CharProperty table;
  EXPECT_EQ(table.GetCharInfo(u'a').Bits(), 0u);  // zero before Open
  table.Open(folder.Path());

  ASSERT_EQ(table.CategoryNames().size(), 5u);
  const auto name = CharProperty::NameBytes(table.CategoryNames()[3]);
  EXPECT_EQ(std::string(name.begin(), name.end()), "KANJINUMERIC");
  EXPECT_EQ(CharProperty::NameBytes(table.CategoryNames()[4]).size(), 32u);

  // U+000D is not in kEntries and so shows the fill value; U+FFFE is the last code unit with an
  // entry.
  const TestSupport::ExpectedCharInfo cases[] = {
      {u' ', 0b10, 1, 0, true, false},       {u'\u4E00', 0b1100, 3, 0, true, true},
      {u'\u4E01', 0b100, 2, 2, false, false}, {u'\u3007', 0b1000, 3, 15, true, true},
      {u'\uFFFE', 1, 0, 0, true, false},     {u'\r', 1, 0, 0, true, false},
  };
  TestSupport::ExpectCharInfos(table, cases);
  EXPECT_EQ(table.GetCharInfo(u' ').ToString(), "[Type:2][DefaultType:1][Length:0][Group:True][Invoke:False]");
  EXPECT_EQ(table.GetCharInfo(u'\u3007').ToString(),
            "[Type:8][DefaultType:3][Length:15][Group:True][Invoke:True]");
  EXPECT_THROW(table.GetCharInfo(u'\uFFFF'), Platform::IndexOutOfRangeError);
}

TEST(CharInfo, SharingACategoryLooksOnlyAtTypeBits) {
  const std::tuple<std::uint32_t, std::uint32_t, bool> cases[] = {
      {Info(0b10, 1, 0, true, false), Info(0b10000, 4, 0, true, true), false},  // space, ideographic space
      {Info(0b1100, 3, 0, true, true), Info(0b100, 2, 2, false, false), true},  // kanji numeral, kanji
      {Info(0b1100, 3, 0, true, true), Info(0b1000, 3, 15, true, true), true},
      // Same default, group and invoke bits but no common category.
      {Info(0b01, 5, 3, true, true), Info(0b10, 5, 3, true, true), false},
      {Info(1u << 17, 0, 0, false, false), Info(1u << 17, 1, 0, false, false), true},
      {0, 0, false},
  };
  // Checked in both directions, since sharing must be symmetric. Kanji numeral and kanji share
  // 0b1100 & 0b100 = 0b100, while type 0 shares nothing, not even with itself.
  for (const auto& [a, b, shares] : cases) {
    EXPECT_EQ(CharInfo(a).SharesCategoryWith(CharInfo(b)), shares) << a << " " << b;
    EXPECT_EQ(CharInfo(b).SharesCategoryWith(CharInfo(a)), shares) << a << " " << b;
  }
}

TEST(CharProperty, RefusesBadSizesAndContents) {
  TempFolder folder;
  const Bytes good = CharBin(5, kNames, kEntries);
  Bytes longer = good;
  longer.push_back(0);
  Bytes shorter = good;
  shorter.pop_back();
  // csize -1 with a length that 4 + 32 * csize + 262,140 agrees with.
  Bytes negative = CharBin(-1, {}, kEntries);
  // A count of -1 gives 4 - 32 + 262,140 = 262,112, so the length alone cannot refuse this file;
  // the sign of the count has to be looked at.
  negative.resize(262112);
  const std::pair<const char*, Bytes> sizeFaults[] = {
      {"one byte more", longer},
      {"one byte less", shorter},
      {"empty", {}},
      {"three bytes", {5, 0, 0}},
      {"negative count", negative},
      {"count overflowing 32 bits", CharBin(0x7FFFFFFF, kNames, kEntries)},
      {"count of names too large for the file", CharBin(6, kNames, kEntries)},
  };
  for (const auto& [why, bytes] : sizeFaults) {
    const std::string path = HarvelTest::WriteFile(folder, "char.bin", bytes);
    CharProperty table;
    try {
      table.Open(folder.Path());
      ADD_FAILURE() << why << ": opened";
    } catch (const Platform::InvalidDataError& error) {
      EXPECT_EQ(error.what(), "invalid file size. " + path) << why;
    }
    // A refused Open must leave the table without names.
    EXPECT_TRUE(table.CategoryNames().empty()) << why;
  }

  std::vector<std::string> nineteen(19, "X");
  // These files have the right length for their count, so the refusal has to come from the
  // contents. With five categories the valid defaults are 0 to 4, and 19 categories exceed the 18
  // type bits.
  const std::pair<const char*, Bytes> contentFaults[] = {
      {"more categories than Type can mark", CharBin(19, nineteen, {}, Info(1, 0, 0, true, false))},
      {"a default category past the last", CharBin(5, kNames, {{u'x', Info(1, 5, 0, true, false)}})},
      {"no category at all", CharBin(0, {}, {})},
  };
  for (const auto& [why, bytes] : contentFaults) {
    const std::string path = HarvelTest::WriteFile(folder, "char.bin", bytes);
    CharProperty table;
    try {
      // The folder is given with a trailing slash here, yet the message must hold the same path
      // that WriteFile returned.
      table.Open(folder.Path() + "/");
      ADD_FAILURE() << why << ": opened";
    } catch (const Platform::InvalidDataError& error) {
      EXPECT_EQ(error.what(), "dictionary file is broken. " + path) << why;
    }
  }
  // Eighteen is the largest count accepted, one category for each type bit.
  CharProperty eighteen;
  HarvelTest::WriteFile(folder, "char.bin", CharBin(18, std::vector<std::string>(18, "Y"), {}));
  eighteen.Open(folder.Path());
  EXPECT_EQ(eighteen.CategoryNames().size(), 18u);
}

TEST(CharProperty, MissingFileIsNotFound) {
  TempFolder folder;
  CharProperty table;
  EXPECT_THROW(table.Open(folder.Path()), Platform::FileNotFoundError);
  // A folder that does not exist must give the same error as an existing folder without char.bin.
  EXPECT_THROW(table.Open(folder / "absent"), Platform::FileNotFoundError);
}

}  // namespace
