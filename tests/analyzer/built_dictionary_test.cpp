// The analyzer's file readers on the dictionary the build produces.
#include "analyzer/core/char_property.h"
#include "analyzer/core/connector.h"
#include "analyzer/core/dictionary.h"
#include "analyzer/ipa_dic_node.h"
#include "platform/errors.h"
#include "platform/path.h"

#include "tests/analyzer/expected_char_info.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

namespace {

using Morph::Core::CharProperty;
using Morph::Core::Connector;
using Morph::Core::Dictionary;
using Morph::Core::DictionaryHeader;
using Morph::Core::DictionaryType;
using Morph::Core::SearchResult;
using Morph::Specialized::IpaDicNode;
using HarvelTest::TempFolder;
using Bytes = std::vector<std::uint8_t>;

const std::string kDictDir = HARVEL_DICT_DIR;

std::string DictFile(const std::string& name) { return Platform::PathJoin(kDictDir, name); }

// Returns a copy in memory, so tests can edit the bytes without touching the built file.
Bytes ReadFile(const std::string& name) {
  const std::string bytes = HarvelTest::ReadBytes(DictFile(name));
  return Bytes(bytes.begin(), bytes.end());
}

// The build makes the dictionary before these tests: its absence is a fault.
class BuiltDictionary : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so a missing dictionary shows up as
  // this one message with the folder's name.
  void SetUp() override { ASSERT_TRUE(std::filesystem::exists(DictFile("sys.dic"))) << kDictDir; }
};

const std::uint8_t* Data(const std::string& s) { return reinterpret_cast<const std::uint8_t*>(s.data()); }

// `limit` must not exceed the 512 slots allotted here. The key's length is passed in bytes, not
// characters, and the vector is cut to the count returned.
std::vector<SearchResult> Prefixes(const Dictionary& dictionary, const std::string& key, int limit = 512) {
  std::vector<SearchResult> results(512);
  const int count = dictionary.Trie().CommonPrefixSearch(Data(key), static_cast<std::int32_t>(key.size()),
                                                         results.data(), limit);
  results.resize(static_cast<std::size_t>(count));
  return results;
}

// The tests expect -1 when the key is absent. Otherwise the low 8 bits hold the number of tokens
// for the key and the higher bits the index of the first one.
std::int32_t Exact(const Dictionary& dictionary, const std::string& key) {
  return dictionary.Trie().ExactMatchSearch(Data(key), static_cast<std::int32_t>(key.size()));
}

// The reference points into the vector's own buffer, so edits change the file image, and it must
// not be used after the vector has been resized.
DictionaryHeader& HeaderOf(Bytes& bytes) { return *reinterpret_cast<DictionaryHeader*>(bytes.data()); }

// Opens the bytes as a dictionary file and expects it to raise Error with
// `message` + its path; an empty message expects it to open.
template <class Error>
void ExpectOpen(const TempFolder& folder, const Bytes& bytes, const std::string& message) {
  // The path is needed for the comparison below: the expected messages end in a space because the
  // path follows directly. An exception that is not an Error is not caught here and fails the
  // test.
  const std::string path = HarvelTest::WriteFile(folder, "edited.dic", bytes);
  Dictionary dictionary;
  try {
    dictionary.Open(path);
    EXPECT_EQ(message, "") << "opened";
  } catch (const Error& error) {
    EXPECT_EQ(error.what(), message + path);
  }
}

TEST_F(BuiltDictionary, HeadersOfBothDictionaries) {
  struct Expected {
    const char* name;
    DictionaryType type;
    std::uint32_t lexSize;
  };
  for (const Expected& e : {Expected{"sys.dic", DictionaryType::SystemDic, 392126},
                            Expected{"unk.dic", DictionaryType::UnkDic, 40}}) {
    Dictionary dictionary;
    dictionary.Open(DictFile(e.name));
    EXPECT_EQ(dictionary.Version(), 102u);
    EXPECT_EQ(dictionary.Type(), e.type) << e.name;
    EXPECT_EQ(dictionary.LexSize(), e.lexSize) << e.name;
    EXPECT_EQ(dictionary.LSize(), 1316u);
    EXPECT_EQ(dictionary.RSize(), 1316u);
    // Compares addresses: the dictionary must hand out the one shared UTF-8 object, not an equal
    // one.
    EXPECT_EQ(dictionary.Encoding(), &Platform::Encoding::Utf8());
    EXPECT_EQ(dictionary.FileName(), DictFile(e.name));
    // No search over the carried tries can leave their area, so they are
    // searched without per-step bounds checks.
    EXPECT_TRUE(dictionary.Trie().Closed()) << e.name;
    // Called twice to check that disposing of an already closed dictionary does no harm.
    dictionary.Dispose();
    dictionary.Dispose();
  }
}

TEST_F(BuiltDictionary, CommonPrefixSearchOverSysDic) {
  Dictionary sys;
  sys.Open(DictFile("sys.dic"));
  const auto results = Prefixes(sys, "東京都");
  // Lengths count UTF-8 bytes at three per kanji, so 3 and 6 stand for one and two characters.
  // Matches come shortest first, and the full nine-byte key has no entry of its own.
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].Length, 3);
  EXPECT_EQ(results[0].Value & 0xFF, 8);  // 東
  EXPECT_EQ(results[1].Length, 6);
  EXPECT_EQ(results[1].Value & 0xFF, 1);  // 東京
  EXPECT_TRUE(Prefixes(sys, "a").empty());
  // With room for one result the search must keep the shortest match, not the longest.
  const auto limited = Prefixes(sys, "東京都", 1);
  ASSERT_EQ(limited.size(), 1u);
  EXPECT_EQ(limited[0].Length, 3);

  // The word read the way word lookup reads it: token, then feature text.
  IpaDicNode node;
  // The value's upper bits index the token area, and the token's Feature is in turn an offset into
  // the feature area.
  const auto& token = sys.TokenArea()[results[1].Value >> 8];
  node.FeatureData = sys.FeatureArea() + token.Feature;
  node.FeatureEncoding = sys.Encoding();
  EXPECT_EQ(*node.Feature(), u"名詞,固有名詞,地域,一般,*,*,東京,トウキョウ,トーキョー");
  // Fields are counted from 0, so 8 is the ninth and last one.
  EXPECT_EQ(node.GetFeatureAt(8), u"トーキョー");
}

TEST_F(BuiltDictionary, UnkDicHoldsEveryCategoryOfCharBin) {
  Dictionary unk;
  unk.Open(DictFile("unk.dic"));
  CharProperty table;
  table.Open(kDictDir);
  // The order matters: a category's position is its bit number in the character table, as with
  // KANJI at 2 and KANJINUMERIC at 8 in CharBinEntries. The second value is the number of tokens
  // unk.dic holds for it.
  const std::pair<const char*, int> categories[] = {
      {"DEFAULT", 1}, {"SPACE", 1},    {"KANJI", 6},        {"SYMBOL", 1}, {"NUMERIC", 1},  {"ALPHA", 6},
      {"HIRAGANA", 7}, {"KATAKANA", 6}, {"KANJINUMERIC", 1}, {"GREEK", 5},  {"CYRILLIC", 5},
  };
  // Fatal, because the loop below indexes the names by the size of `categories`.
  ASSERT_EQ(table.CategoryNames().size(), std::size(categories));
  int total = 0;
  for (std::size_t i = 0; i < std::size(categories); ++i) {
    const auto name = CharProperty::NameBytes(table.CategoryNames()[i]);
    EXPECT_EQ(std::string(name.begin(), name.end()), categories[i].first);
    const std::int32_t value = Exact(unk, categories[i].first);
    EXPECT_EQ(value & 0xFF, categories[i].second) << categories[i].first;
    total += value & 0xFF;
  }
  // Equals unk.dic's LexSize in the header test, so the categories' runs account for all of its
  // tokens.
  EXPECT_EQ(total, 40);
  // An exact search must refuse a key that stops short of an entry as well as one that runs past
  // it.
  EXPECT_EQ(Exact(unk, "DEFAUL"), -1);
  EXPECT_EQ(Exact(unk, "DEFAULTS"), -1);
  EXPECT_EQ(Exact(unk, "LATIN"), -1);
}

TEST_F(BuiltDictionary, CharsetIsMatchedIgnoringCaseOnly) {
  TempFolder folder;
  const auto withCharset = [](const char* name) {
    Bytes bytes = ReadFile("unk.dic");
    // The whole field is cleared first, so no tail of the old name stays behind a shorter one and
    // the new name ends in a zero byte.
    std::memset(HeaderOf(bytes).Charset, 0, 32);
    std::memcpy(HeaderOf(bytes).Charset, name, std::strlen(name));
    return bytes;
  };
  for (const char* name : {"utf-8", "Utf-8", "UTF-8", "uTF-8"}) {
    SCOPED_TRACE(name);
    ExpectOpen<Platform::Error>(folder, withCharset(name), "");
  }
  // Only case may differ: "UTF8" is refused for its missing hyphen. The message repeats the name
  // as it stands in the file.
  for (const char* name : {"UTF8", "EUC-JP", "Shift_JIS"}) {
    SCOPED_TRACE(name);
    ExpectOpen<Platform::GeneralError>(folder, withCharset(name),
                                       std::string("not supported encoding dictionary. ") + name + " ");
  }
}

TEST_F(BuiltDictionary, BrokenCopiesAreRefused) {
  TempFolder folder;
  // One byte more than the header accounts for must be enough to refuse the file.
  Bytes appended = ReadFile("sys.dic");
  appended.push_back(0);
  ExpectOpen<Platform::InvalidDataError>(folder, appended, "dictionary file is broken. ");

  Bytes version = ReadFile("unk.dic");
  HeaderOf(version).Version = 101;
  ExpectOpen<Platform::InvalidDataError>(folder, version, "incompatible version dictionaly. ");

  // unk.dic with its last token given to the feature area: the last
  // category's run now passes lexsize.
  Bytes run = ReadFile("unk.dic");
  // The 16 bytes taken from the tokens are added to the features, so the sum of the areas stays
  // the same and a check of the file size alone would not notice. LexSize drops from 40 to 39
  // while the trie's runs still cover 40 tokens.
  HeaderOf(run).LexSize -= 1;
  HeaderOf(run).TSize -= 16;
  HeaderOf(run).FSize += 16;
  ExpectOpen<Platform::InvalidDataError>(folder, run, "dictionary file is broken. ");

  Bytes feature = ReadFile("unk.dic");
  // A copy, so the sizes used below do not depend on the buffer being edited.
  const DictionaryHeader header = HeaderOf(feature);
  auto* tokens = reinterpret_cast<Morph::Core::Token*>(feature.data() + 72 + header.DSize);
  // Valid offsets run from 0 to FSize - 1, so FSize is the first one outside the feature area.
  tokens[header.LexSize - 1].Feature = header.FSize;
  ExpectOpen<Platform::InvalidDataError>(folder, feature, "dictionary file is broken. ");
}

// A copy of the built file one byte longer, then one byte shorter, must fail
// the reader's exact-size check with this message.
template <class Reader>
void ExpectOneByteOffRefused(const std::string& name, const std::string& message) {
  TempFolder folder;
  const Bytes original = ReadFile(name);
  for (int delta : {1, -1}) {
    // Each round starts from the original; otherwise the second would only undo the first and open
    // normally.
    Bytes bytes = original;
    if (delta > 0) {
      bytes.push_back(0);
    } else {
      bytes.pop_back();
    }
    // Written under its real name, because the reader is given the folder and looks for the file
    // itself. The message must still end in the file's full path.
    const std::string path = HarvelTest::WriteFile(folder, name, bytes);
    Reader edited;
    try {
      edited.Open(folder.Path());
      ADD_FAILURE() << name << " " << delta << ": opened";
    } catch (const Platform::InvalidDataError& error) {
      EXPECT_EQ(error.what(), message + path);
    }
  }
}

TEST_F(BuiltDictionary, CharBinEntries) {
  CharProperty table;
  table.Open(kDictDir);
  EXPECT_EQ(std::filesystem::file_size(DictFile("char.bin")), 262496u);
  constexpr std::uint32_t kKanji = 1u << 2, kKanjiNumeric = 1u << 8, kSymbol = 1u << 3;
  // After the character come the category mask, default category, length, group and invoke, in the
  // order ToString prints them. U+4E00 has bits 2 and 8 set, with 8 as its default.
  const TestSupport::ExpectedCharInfo cases[] = {
      {u' ', 1u << 1, 1, 0, true, false},
      {u'\r', 1u << 0, 0, 0, true, false},
      {u'\u4E00', kKanji | kKanjiNumeric, 8, 0, true, true},
      {u'\u4E01', kKanji, 2, 2, false, false},
      {u'\u3007', kSymbol | kKanjiNumeric, 3, 0, true, true},
      {u'\uFFFE', 1u << 0, 0, 0, true, false},
  };
  TestSupport::ExpectCharInfos(table, cases);
  EXPECT_EQ(table.GetCharInfo(u' ').ToString(), "[Type:2][DefaultType:1][Length:0][Group:True][Invoke:False]");
  EXPECT_FALSE(table.GetCharInfo(u' ').SharesCategoryWith(table.GetCharInfo(u'\u3000')));
  // Sharing means a common bit in the masks: U+4E00 meets U+4E01 in KANJI and U+3007 in
  // KANJINUMERIC. The plain and the ideographic space have none in common.
  EXPECT_TRUE(table.GetCharInfo(u'\u4E00').SharesCategoryWith(table.GetCharInfo(u'\u4E01')));
  EXPECT_TRUE(table.GetCharInfo(u'\u4E00').SharesCategoryWith(table.GetCharInfo(u'\u3007')));
  // U+FFFE is the last character the table covers, so U+FFFF must throw rather than read past the
  // end.
  EXPECT_THROW(table.GetCharInfo(u'\uFFFF'), Platform::IndexOutOfRangeError);

  ExpectOneByteOffRefused<CharProperty>("char.bin", "invalid file size. ");
}

// Sets just the attributes that face each other, the left node's RCAttr and the right node's
// LCAttr. The word cost belongs to the right node.
int Cost(const Connector<IpaDicNode>& matrix, std::uint16_t leftRc, std::uint16_t rightLc, std::int16_t wCost = 0) {
  IpaDicNode left, right;
  left.RCAttr = leftRc;
  right.LCAttr = rightLc;
  right.WCost = wCost;
  return matrix.Cost(left, right);
}

TEST_F(BuiltDictionary, MatrixOrientationAndChecks) {
  Connector<IpaDicNode> matrix;
  matrix.Open(kDictDir);
  EXPECT_EQ(matrix.LSize(), 1316);
  EXPECT_EQ(matrix.RSize(), 1316);
  // The mirrored pairs 5/9 and 9/5 cost 455 and -346, so a reader that swapped rows and columns
  // would fail. The last case adds the word cost: -434 - 5 = -439.
  const std::tuple<std::uint16_t, std::uint16_t, std::int16_t, int> cases[] = {
      {0, 0, 0, -434}, {1, 0, 0, 80}, {0, 1, 0, 1}, {5, 9, 0, 455}, {9, 5, 0, -346}, {0, 0, -5, -439},
  };
  for (const auto& [leftRc, rightLc, wCost, expected] : cases) {
    EXPECT_EQ(Cost(matrix, leftRc, rightLc, wCost), expected) << leftRc << "/" << rightLc;
  }
  for (const char* name : {"sys.dic", "unk.dic"}) {
    Dictionary dictionary;
    dictionary.Open(DictFile(name));
    EXPECT_NO_THROW(matrix.CheckAttributes(dictionary)) << name;
  }

  ExpectOneByteOffRefused<Connector<IpaDicNode>>("matrix.bin", "File size is invalid. ");
  matrix.Dispose();
  matrix.Dispose();
}

}  // namespace
