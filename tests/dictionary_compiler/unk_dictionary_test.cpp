/*
 * Checks the built unk.dic from three sides: its header fields, its category names with their
 * token counts, and its full content against unk.def. The last test uses the same source reader
 * and comparison as the system dictionary, so both follow one layout of keys and tokens.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/dictionary_compiler/dictionary_image.h"
#include "tests/dictionary_compiler/source_lexicon.h"

namespace DictionaryTest {
namespace {

TEST(UnkDictionaryTest, HeaderDescribesTheFile) {
  const DictionaryImage dic(ReadBytes(kDictDir / "unk.dic"));
  const std::size_t length = dic.Bytes().size();
  EXPECT_EQ(dic.Magic() ^ 0xEF718F77u, length);
  EXPECT_EQ(dic.Version(), 102u);
  EXPECT_EQ(dic.Type(), 2u);
  EXPECT_EQ(dic.LexSize(), 40u);
  EXPECT_EQ(dic.LSize(), 1316u);
  EXPECT_EQ(dic.RSize(), 1316u);
  // 40 tokens of 16 bytes each.
  EXPECT_EQ(dic.TSize(), 640u);
  EXPECT_EQ(dic.Dummy(), 0u);
  // The explicit length 6 takes in the terminating zero, so a longer charset name would not pass.
  EXPECT_EQ(dic.Charset().substr(0, 6), std::string_view("UTF-8\0", 6));
  EXPECT_EQ(72u + dic.DSize() + dic.TSize() + dic.FSize(), length);
}

TEST(UnkDictionaryTest, EveryCategoryHasItsTokens) {
  const DictionaryImage dic(ReadBytes(kDictDir / "unk.dic"));
  // The counts add up to 40, the LexSize expected from the header.
  const struct {
    const char* name;
    int count;
  } categories[] = {
      {"DEFAULT", 1}, {"SPACE", 1},    {"KANJI", 6},        {"SYMBOL", 1},
      {"NUMERIC", 1}, {"ALPHA", 6},    {"HIRAGANA", 7},     {"KATAKANA", 6},
      {"KANJINUMERIC", 1}, {"GREEK", 5}, {"CYRILLIC", 5},
  };
  for (const auto& category : categories) {
    const std::int64_t value = dic.ExactMatch(category.name);
    ASSERT_GE(value, 0) << category.name;
    EXPECT_EQ(value & 0xFF, category.count) << category.name;
  }
  // A prefix, an extension, another case and the empty key must all miss.
  for (const char* absent : {"DEFAUL", "DEFAULTS", "default", "KANJ", ""}) {
    EXPECT_EQ(dic.ExactMatch(absent), -1) << absent;
  }
}

TEST(UnkDictionaryTest, HoldsEveryUnknownWordLineInSourceOrder) {
  SourceKeys keys;
  AddSourceFile(keys, kSourceDir / "unk.def");
  ExpectHoldsSource(DictionaryImage(ReadBytes(kDictDir / "unk.dic")), keys,
                    ReadPosIds(kSourceDir / "pos-id.def"));
}

}  // namespace
}  // namespace DictionaryTest
