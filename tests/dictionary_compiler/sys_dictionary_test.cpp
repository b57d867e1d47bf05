#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/dictionary_compiler/dictionary_image.h"
#include "tests/dictionary_compiler/source_lexicon.h"

namespace DictionaryTest {
namespace {

// One mapping of the 49 MB file for every test of this suite.
class SysDictionaryTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { dic_ = new DictionaryImage(ReadBytes(kDictDir / "sys.dic")); }
  static void TearDownTestSuite() {
    delete dic_;
    dic_ = nullptr;
  }
  static const DictionaryImage& Dic() { return *dic_; }

 private:
  static inline DictionaryImage* dic_ = nullptr;
};

TEST_F(SysDictionaryTest, HeaderDescribesTheFile) {
  const DictionaryImage& dic = Dic();
  const std::size_t length = dic.Bytes().size();
  EXPECT_EQ(dic.Magic() ^ 0xEF718F77u, length);
  EXPECT_EQ(dic.Version(), 102u);
  EXPECT_EQ(dic.Type(), 0u);
  EXPECT_EQ(dic.LexSize(), 392126u);
  EXPECT_EQ(dic.LSize(), 1316u);
  EXPECT_EQ(dic.RSize(), 1316u);
  EXPECT_EQ(dic.TSize(), 16u * dic.LexSize());
  EXPECT_EQ(dic.Dummy(), 0u);
  std::string charset = "UTF-8";
  charset.resize(32, '\0');
  EXPECT_EQ(dic.Charset(), charset);
  EXPECT_EQ(dic.DSize() % 8, 0u);
  EXPECT_EQ(72u + dic.DSize() + dic.TSize() + dic.FSize(), length);
  // The double array must stay about as dense as the carried dictionary's.
  EXPECT_NEAR(static_cast<double>(length), 49205956.0, 4920595.0);
}

TEST_F(SysDictionaryTest, EveryProbeOfASearchStaysInsideTheArray) {
  const DictionaryImage& dic = Dic();
  std::int64_t maxBase = 0;
  for (std::size_t unit = 0; unit < dic.UnitCount(); ++unit) {
    maxBase = std::max<std::int64_t>(maxBase, dic.Base(static_cast<std::int64_t>(unit)));
  }
  EXPECT_LT(maxBase + 257, static_cast<std::int64_t>(dic.UnitCount()));
  // Unit 0 is the root pointer, never a unit of the root itself.
  EXPECT_GE(dic.Base(0), 1);
}

TEST_F(SysDictionaryTest, HoldsEveryLexiconLineUnderItsKeyInSourceOrder) {
  const SourceKeys keys = ReadSourceLexicon(kSourceDir);
  ASSERT_EQ(keys.size(), 325871u);
  ExpectHoldsSource(Dic(), keys, ReadPosIds(kSourceDir / "pos-id.def"));
}

// Worked values of the carried dictionary that the analysis rests on.
TEST_F(SysDictionaryTest, KnownKeysHaveTheirRunsAndReadings) {
  const struct {
    const char* key;
    int count;                          // -1: not a key
    std::vector<std::string> readings;  // leading readings, token order
  } cases[] = {
      {"東", 8, {}},
      {"東京", 1, {"トウキョウ"}},
      {"東京都", -1, {}},
      {"新国", 3, {"ニックニ", "ニイクニ", "ニツクニ"}},
      {"行場", 2, {"イキバ", "ユキバ"}},
      {"漢字", 1, {"カンジ"}},
      {"a", -1, {}},
  };
  const DictionaryImage& dic = Dic();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const std::int64_t value = dic.ExactMatch(c.key);
    if (c.count < 0) {
      EXPECT_EQ(value, -1);
      continue;
    }
    ASSERT_GE(value, 0);
    EXPECT_EQ(value & 0xFF, c.count);
    for (std::size_t i = 0; i < c.readings.size(); ++i) {
      const TokenView token = dic.Token(static_cast<std::size_t>(value >> 8) + i);
      EXPECT_EQ(FieldAt(dic.FeatureText(token.feature), 7), c.readings[i]) << "token " << i;
    }
  }
}

}  // namespace
}  // namespace DictionaryTest
