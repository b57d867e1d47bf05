#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/dictionary_compiler/test_files.h"

namespace DictionaryTest {
namespace {

enum Category { DEFAULT, SPACE, KANJI, SYMBOL, NUMERIC, ALPHA, HIRAGANA, KATAKANA, KANJINUMERIC,
                GREEK, CYRILLIC, kCategoryCount };

constexpr const char* kNames[kCategoryCount] = {
    "DEFAULT", "SPACE", "KANJI", "SYMBOL", "NUMERIC", "ALPHA", "HIRAGANA", "KATAKANA",
    "KANJINUMERIC", "GREEK", "CYRILLIC"};

// Length, Group, Invoke of a code unit whose default category is the index.
constexpr struct {
  unsigned length, group, invoke;
} kSettings[kCategoryCount] = {{0, 1, 0}, {0, 1, 0}, {2, 0, 0}, {0, 1, 1}, {0, 1, 1}, {0, 1, 1},
                               {2, 1, 0}, {2, 1, 1}, {0, 1, 1}, {0, 1, 1}, {0, 1, 1}};

struct Range {
  Category category;
  char32_t first, last;
};

// Membership of every code unit, as ranges of a single category.
constexpr Range kRanges[] = {
    {SPACE, 0x0009, 0x000B}, {SPACE, 0x0020, 0x0020},
    {SYMBOL, 0x0021, 0x002F}, {SYMBOL, 0x003A, 0x0040}, {SYMBOL, 0x005B, 0x0060},
    {SYMBOL, 0x007B, 0x007E}, {SYMBOL, 0x00A1, 0x00BF}, {SYMBOL, 0x2000, 0x206F},
    {SYMBOL, 0x20A0, 0x214F}, {SYMBOL, 0x2190, 0x23FF}, {SYMBOL, 0x2460, 0x24FF},
    {SYMBOL, 0x2501, 0x26FE}, {SYMBOL, 0x2700, 0x297F}, {SYMBOL, 0x2A00, 0x2BFF},
    {SYMBOL, 0x3000, 0x303F}, {SYMBOL, 0x3200, 0x32FE}, {SYMBOL, 0x3300, 0x33FF},
    {SYMBOL, 0xFE30, 0xFE6B}, {SYMBOL, 0xFF01, 0xFF0F}, {SYMBOL, 0xFF1A, 0xFF1F},
    {SYMBOL, 0xFF3B, 0xFF40}, {SYMBOL, 0xFF5B, 0xFF65}, {SYMBOL, 0xFFE0, 0xFFEF},
    {NUMERIC, 0x0030, 0x0039}, {NUMERIC, 0x2070, 0x209F}, {NUMERIC, 0x2150, 0x218F},
    {NUMERIC, 0xFF10, 0xFF19},
    {ALPHA, 0x0041, 0x005A}, {ALPHA, 0x0061, 0x007A}, {ALPHA, 0x00C0, 0x0236},
    {ALPHA, 0x1E00, 0x1EF9}, {ALPHA, 0xFF21, 0xFF3A}, {ALPHA, 0xFF41, 0xFF5A},
    {GREEK, 0x0374, 0x03FB},
    {CYRILLIC, 0x0400, 0x04F9}, {CYRILLIC, 0x0500, 0x050F},
    {HIRAGANA, 0x3041, 0x309F},
    {KATAKANA, 0x30A1, 0x30FF}, {KATAKANA, 0x31F0, 0x31FF}, {KATAKANA, 0xFF66, 0xFF9F},
    {KANJI, 0x2E80, 0x2EF3}, {KANJI, 0x2F00, 0x2FD5}, {KANJI, 0x3400, 0x4DB5},
    {KANJI, 0x4E00, 0x9FA5}, {KANJI, 0xF900, 0xFA2D}, {KANJI, 0xFA30, 0xFA6A},
};

constexpr char16_t kKanjiNumerals[] = {0x4E00, 0x4E03, 0x4E07, 0x4E09, 0x4E5D,
                                       0x4E8C, 0x4E94, 0x5104, 0x5146, 0x516B,
                                       0x516D, 0x5341, 0x5343, 0x56DB, 0x767E};

constexpr std::size_t kEntries = 0xFFFF;
constexpr std::size_t kEntryOffset = 4 + 32 * kCategoryCount;

std::uint32_t Entry(std::uint32_t type, Category defaultType) {
  const auto& s = kSettings[defaultType];
  return type | std::uint32_t{defaultType} << 18 | s.length << 26 | s.group << 30 |
         s.invoke << 31;
}

std::vector<std::uint32_t> ExpectedEntries() {
  std::vector<std::uint32_t> expected(kEntries, Entry(1u << DEFAULT, DEFAULT));
  for (const Range& range : kRanges) {
    for (char32_t c = range.first; c <= range.last; ++c) {
      expected[c] = Entry(1u << range.category, range.category);
    }
  }
  expected[0x3007] = Entry(1u << SYMBOL | 1u << KANJINUMERIC, SYMBOL);
  for (const char16_t c : kKanjiNumerals) {
    expected[c] = Entry(1u << KANJI | 1u << KANJINUMERIC, KANJINUMERIC);
  }
  return expected;
}

class CharTableTest : public ::testing::Test {
 protected:
  std::string table_ = ReadBytes(kDictDir / "char.bin");
  std::uint32_t At(char32_t c) const {
    return ReadAt<std::uint32_t>(table_, kEntryOffset + 4 * static_cast<std::size_t>(c));
  }
};

TEST_F(CharTableTest, CategoriesInDefinitionOrder) {
  ASSERT_EQ(table_.size(), 262496u);
  EXPECT_EQ(ReadAt<std::int32_t>(table_, 0), kCategoryCount);
  for (int i = 0; i < kCategoryCount; ++i) {
    std::string field = kNames[i];
    field.resize(32, '\0');
    EXPECT_EQ(table_.substr(4 + 32 * static_cast<std::size_t>(i), 32), field) << kNames[i];
  }
}

TEST_F(CharTableTest, EveryCodeUnitHasItsMembershipAndSettings) {
  ASSERT_EQ(table_.size(), kEntryOffset + 4 * kEntries);
  const std::vector<std::uint32_t> expected = ExpectedEntries();
  int faults = 0;
  for (char32_t c = 0; c < kEntries; ++c) {
    if (At(c) != expected[c] && ++faults <= 10) {
      ADD_FAILURE() << std::hex << "U+" << static_cast<unsigned>(c) << ": 0x" << At(c)
                    << ", expected 0x" << expected[c];
    }
  }
}

// Entries whose every field is spelled out, independently of the tables above.
TEST_F(CharTableTest, WorkedEntries) {
  const struct {
    char32_t code;
    unsigned type, defaultType, length, group, invoke;
  } cases[] = {
      {0x0020, 2, 1, 0, 1, 0},                    // space: SPACE only
      {0x000D, 1, 0, 0, 1, 0},                    // carriage return: DEFAULT
      {0x4E00, 1u << 2 | 1u << 8, 8, 0, 1, 1},    // 一: KANJI and KANJINUMERIC
      {0x4E01, 1u << 2, 2, 2, 0, 0},              // 丁: KANJI
      {0x3005, 1u << 3, 3, 0, 1, 1},              // 々: SYMBOL
      {0x30FC, 1u << 7, 7, 2, 1, 1},              // ー: KATAKANA
      {0x00D0, 1u << 5, 5, 0, 1, 1},              // Ð: ALPHA, not SPACE
      {0xFFFE, 1, 0, 0, 1, 0},                    // the last entry: DEFAULT
  };
  for (const auto& c : cases) {
    const std::uint32_t entry = At(c.code);
    SCOPED_TRACE(static_cast<unsigned>(c.code));
    EXPECT_EQ(entry & 0x3FFFF, c.type);
    EXPECT_EQ(entry >> 18 & 0xFF, c.defaultType);
    EXPECT_EQ(entry >> 26 & 0xF, c.length);
    EXPECT_EQ(entry >> 30 & 1, c.group);
    EXPECT_EQ(entry >> 31, c.invoke);
  }
}

}  // namespace
}  // namespace DictionaryTest
