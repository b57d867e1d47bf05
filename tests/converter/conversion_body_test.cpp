#include "converter/conversion_body.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "analyzer/ipa_dic_tagger.h"
#include "platform/errors.h"
#include "tests/converter/test_text.h"

namespace {

using Yomi::ConversionBody;
using Yomi::Mode;
using Yomi::RomajiSystem;
using Yomi::To;
using YomiTest::Utf8;

struct Case {
  std::u16string text;
  To to;
  Mode mode;
  std::u16string expected;
};

// One tagger over the built dictionary for the whole suite: loading maps
// about 50 MB, and the body only reads it.
class ConversionBodyTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { tagger_ = Morph::Specialized::IpaDicTagger::Create(HARVEL_DICT_DIR); }
  static void TearDownTestSuite() { tagger_.reset(); }

  static std::u16string Render(std::u16string_view text, To to, Mode mode,
                               RomajiSystem system = RomajiSystem::Hepburn, std::u16string_view start = u"(",
                               std::u16string_view end = u")") {
    return ConversionBody(*tagger_, text, to, mode, system, start, end);
  }

  // Every case with "(" and ")" as delimiters.
  static void ExpectAll(std::span<const Case> cases, RomajiSystem system = RomajiSystem::Hepburn) {
    for (const Case& c : cases) {
      EXPECT_EQ(Utf8(Render(c.text, c.to, c.mode, system)), Utf8(c.expected))
          << Utf8(c.text) << ", To " << static_cast<int>(c.to) << ", Mode " << static_cast<int>(c.mode);
    }
  }

  static std::unique_ptr<Morph::Specialized::IpaDicTagger> tagger_;
};

std::unique_ptr<Morph::Specialized::IpaDicTagger> ConversionBodyTest::tagger_;

std::u16string Ruby(std::u16string_view base, std::u16string_view reading) {
  return u"<ruby>" + std::u16string(base) + u"<rp>(</rp><rt>" + std::u16string(reading) + u"</rt><rp>)</rp></ruby>";
}

TEST_F(ConversionBodyTest, TwelveCombinationsOfOneSentence) {
  const std::u16string text = u"漢字を読む";
  const Case cases[] = {
      {text, To::Hiragana, Mode::Plain, u"かんじをよむ"},
      {text, To::Hiragana, Mode::Spaced, u"かんじ を よむ "},
      {text, To::Katakana, Mode::Plain, u"カンジヲヨム"},
      {text, To::Katakana, Mode::Spaced, u"カンジ ヲ ヨム "},
      {text, To::Romaji, Mode::Plain, u"kanjioyomu"},
      {text, To::Romaji, Mode::Spaced, u"kanji o yomu "},
      {text, To::Hiragana, Mode::Okurigana, u"漢字(かんじ)を読(よ)む"},
      {text, To::Katakana, Mode::Okurigana, u"漢字(カンジ)を読(ヨ)む"},
      {text, To::Romaji, Mode::Okurigana, u"漢字(kanji)を読(yo)む"},
      {text, To::Hiragana, Mode::Furigana,
       u"<ruby>漢字<rp>(</rp><rt>かんじ</rt><rp>)</rp></ruby>を<ruby>読<rp>(</rp><rt>よ</rt><rp>)</rp></ruby>む"},
      {text, To::Katakana, Mode::Furigana,
       u"<ruby>漢字<rp>(</rp><rt>カンジ</rt><rp>)</rp></ruby>を<ruby>読<rp>(</rp><rt>ヨ</rt><rp>)</rp></ruby>む"},
      {text, To::Romaji, Mode::Furigana,
       u"<ruby>漢字<rp>(</rp><rt>kanji</rt><rp>)</rp></ruby><ruby>を<rp>(</rp><rt>o</rt><rp>)</rp></ruby>"
       u"<ruby>読<rp>(</rp><rt>yo</rt><rp>)</rp></ruby><ruby>む<rp>(</rp><rt>mu</rt><rp>)</rp></ruby>"},
  };
  ExpectAll(cases);
}

// The readings-only romaji layouts are Hepburn whatever the call asks for;
// only the elements' romaji follow the requested system.
TEST_F(ConversionBodyTest, RomajiSystemReachesOnlyTheElementLayouts) {
  const std::u16string text = u"漢字を読む";
  const Case cases[] = {
      {text, To::Romaji, Mode::Plain, u"kanjioyomu"},
      {text, To::Romaji, Mode::Spaced, u"kanji o yomu "},
      {text, To::Romaji, Mode::Okurigana, u"漢字(kanzi)を読(yo)む"},
      {text, To::Romaji, Mode::Furigana, Ruby(u"漢字", u"kanzi") + Ruby(u"を", u"wo") + Ruby(u"読", u"yo") + Ruby(u"む", u"mu")},
      {u"地下鉄", To::Romaji, Mode::Plain, u"chikatetsu"},
      {u"地下鉄", To::Romaji, Mode::Okurigana, u"地下鉄(tikatetu)"},
  };
  ExpectAll(cases, RomajiSystem::Nippon);
}

TEST_F(ConversionBodyTest, NoWordsGiveTheEmptyTextInEveryCombination) {
  for (const std::u16string text : {u"", u"   "}) {
    for (int to = 0; to <= 2; ++to) {
      for (int mode = 0; mode <= 3; ++mode) {
        EXPECT_EQ(Utf8(Render(text, static_cast<To>(to), static_cast<Mode>(mode))), "")
            << "text of " << text.size() << " spaces, To " << to << ", Mode " << mode;
      }
    }
  }
}

TEST_F(ConversionBodyTest, ValuesOutsideTheMembersGiveTheEmptyText) {
  const struct {
    int to;
    int mode;
  } cases[] = {{3, 0}, {-1, 2}, {0, 4}, {2, -1}, {1, 4}};
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8(Render(u"漢字を読む。", static_cast<To>(c.to), static_cast<Mode>(c.mode))), "")
        << "To " << c.to << ", Mode " << c.mode;
  }
}

// The analysis runs before the script and layout are looked at, so its
// failure wins over a value that would have given the empty text.
TEST_F(ConversionBodyTest, AnalysisFailsEvenForValuesOutsideTheMembers) {
  EXPECT_THROW(Render(u"\uFFFF", static_cast<To>(3), Mode::Plain), Platform::IndexOutOfRangeError);
  EXPECT_THROW(Render(u"漢字\uFFFF", To::Hiragana, static_cast<Mode>(4)), Platform::IndexOutOfRangeError);
}

TEST_F(ConversionBodyTest, MissingTextFailsBeforeTheAnalysis) {
  try {
    ConversionBody(*tagger_, std::nullopt, To::Hiragana, Mode::Okurigana, RomajiSystem::Hepburn, u"(", u")");
    FAIL() << "no error";
  } catch (const Platform::ArgumentNullError& e) {
    EXPECT_EQ(e.ParamName(), "text");
  }
}

TEST_F(ConversionBodyTest, KanaScriptLayouts) {
  const Case cases[] = {
      // A space after every word, punctuation and the last word included.
      {u"漢字を読む。", To::Hiragana, Mode::Spaced, u"かんじ を よむ 。 "},
      {u"申し込み", To::Hiragana, Mode::Okurigana, u"申(もう)し込(こ)み"},
      {u"漢字", To::Katakana, Mode::Okurigana, u"漢字(カンジ)"},
      // Kana, punctuation, Latin letters and a carriage return pass through.
      {u"漢字\rかなABC。", To::Hiragana, Mode::Okurigana, u"漢字(かんじ)\rかなABC。"},
      // A kanji the lexicon lacks is an unknown word without a reading.
      {u"丂", To::Hiragana, Mode::Okurigana, u"丂()"},
      {u"丂", To::Hiragana, Mode::Furigana, Ruby(u"丂", u"")},
      {u"漢字", To::Hiragana, Mode::Furigana, Ruby(u"漢字", u"かんじ")},
      // The katakana readings-only layouts convert the hiragana reading.
      {u"申し込み", To::Katakana, Mode::Plain, u"モウシコミ"},
  };
  ExpectAll(cases);
}

TEST_F(ConversionBodyTest, DelimitersAreWrittenAsGiven) {
  const struct {
    Mode mode;
    std::u16string start;
    std::u16string end;
    std::u16string expected;
  } cases[] = {
      {Mode::Okurigana, u"《", u"》", u"漢字《かんじ》"},
      {Mode::Okurigana, u"", u"", u"漢字かんじ"},
      {Mode::Okurigana, u"[[", u"", u"漢字[[かんじ"},
      // The rp pairs stay, empty, so a reader without ruby support shows
      // nothing extra.
      {Mode::Furigana, u"", u"", u"<ruby>漢字<rp></rp><rt>かんじ</rt><rp></rp></ruby>"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8(Render(u"漢字", To::Hiragana, c.mode, RomajiSystem::Hepburn, c.start, c.end)), Utf8(c.expected));
  }
}

TEST_F(ConversionBodyTest, RomajiReadingsCarryTheSmallTsu) {
  const Case cases[] = {
      {u"言った", To::Romaji, Mode::Plain, u"itta"},
      // No space after the word that ends in the small tsu.
      {u"言った", To::Romaji, Mode::Spaced, u"itta "},
      // A final small tsu leaves no trace.
      {u"言っ", To::Romaji, Mode::Plain, u"i"},
      {u"言っ", To::Romaji, Mode::Spaced, u"i"},
      // Whatever comes first is doubled, a full stop too.
      {u"言っ。", To::Romaji, Mode::Plain, u"i.."},
      // Across words the doubled letter is written outside the romaji
      // conversion, so ち gives cchi, not tchi.
      {u"言っちゃう", To::Romaji, Mode::Plain, u"icchau"},
  };
  ExpectAll(cases);
}

TEST_F(ConversionBodyTest, RomajiElementLayouts) {
  const Case cases[] = {
      // Kana elements stay kana; no carry between elements.
      {u"言った", To::Romaji, Mode::Okurigana, u"言(i)った"},
      // The small tsu stands alone and doubles the next group's reading.
      {u"言った", To::Romaji, Mode::Furigana, Ruby(u"言", u"i") + u"っ" + Ruby(u"た", u"tta")},
      {u"引っ張る", To::Romaji, Mode::Furigana,
       Ruby(u"引", u"hi") + u"っ" + Ruby(u"張", u"ppa") + Ruby(u"る", u"ru")},
      // Punctuation is read as itself, unconverted.
      {u"読む。", To::Romaji, Mode::Furigana, Ruby(u"読", u"yo") + Ruby(u"む", u"mu") + Ruby(u"。", u"。")},
  };
  ExpectAll(cases);
}

// A word ending in a small tsu before a word with an empty romaji: the carry
// waits for the next word that has a first letter, in every romaji layout
// that carries.
TEST_F(ConversionBodyTest, SmallTsuCarryPassesOverAnEmptyReading) {
  const Case cases[] = {
      {u"言っ丂た", To::Romaji, Mode::Plain, u"itta"},
      {u"言っ丂た", To::Romaji, Mode::Spaced, u"i tta "},
      {u"言っ丂た", To::Romaji, Mode::Furigana, Ruby(u"言", u"i") + u"っ" + Ruby(u"丂", u"") + Ruby(u"た", u"tta")},
      {u"言っ丂", To::Romaji, Mode::Plain, u"i"},
  };
  ExpectAll(cases);
}

// Two words in a row ending in a small tsu: each sokuon doubles the letter
// after it, so none is lost.
TEST_F(ConversionBodyTest, SmallTsuAfterSmallTsuKeepsBothSokuon) {
  EXPECT_EQ(Utf8(Render(u"言っちゃった", To::Romaji, Mode::Plain)), "icchatta");
  EXPECT_EQ(Utf8(Render(u"言っちゃった", To::Romaji, Mode::Spaced)), "icchatta ");
}

}  // namespace
