/*
 * Pins down how UTF-16 code units are classed as hiragana, katakana or kanji, how those classes
 * decide the type of a whole text, and which units the two kana conversions change. The tables
 * lean on the edges of the Unicode ranges, where an off-by-one would show first. The calls depend
 * only on their arguments, so rows can be added or reordered freely.
 */
#include "converter/utilities.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Yomi::TextType;
using Yomi::Utilities;

// The type follows from which classes occur, not from their order or number. Units that are
// neither kanji nor kana count only when nothing else is there: 漢字1 is still PureKanji, while ABC
// alone is Others.
TEST(Utilities, GetTextTypeByCodeUnits) {
  const struct {
    std::u16string text;
    TextType expected;
  } cases[] = {
      {u"", TextType::Others},
      {u"ABC", TextType::Others},
      {u"。", TextType::Others},
      {u"々", TextType::Others},  // the iteration mark is no kanji
      {u"漢字", TextType::PureKanji},
      {u"漢字1", TextType::PureKanji},
      {u"送り", TextType::KanjiKanaMixed},
      {u"り送", TextType::KanjiKanaMixed},
      {u"かな!", TextType::PureKana},
      {u"ー", TextType::PureKana},
      {u"・", TextType::PureKana},
      {u"ｶﾅ", TextType::Others},            // half-width katakana is outside the block
      {u"\U00020B9F", TextType::Others},     // a supplementary ideograph is two surrogates
      {u"\U00020B9Fか", TextType::PureKana},
      {u"\u3040", TextType::PureKana},       // unassigned, but inside the hiragana block
      {u"\u9FD0か", TextType::PureKana},     // past the kanji range
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(Utilities::GetTextType(cases[i].text), cases[i].expected) << "case " << i;
  }
}

// Ranges are probed at their first and last unit and just outside. Kanji are three separate runs,
// 0x3400 to 0x4DBF, 0x4E00 to 0x9FCF and 0xF900 to 0xFAFF, so the gap at 0x4DC0 to 0x4DFF must
// stay false.
TEST(Utilities, CharacterClassBounds) {
  const struct {
    char16_t c;
    bool hiragana, katakana, kanji;
  } cases[] = {
      {0x303F, false, false, false},
      {0x3040, true, false, false},
      {0x309F, true, false, false},
      {0x30A0, false, true, false},
      {0x30FF, false, true, false},
      {0x3100, false, false, false},
      {0x31F0, false, false, false},  // katakana phonetic extensions are not kana
      {0xFF66, false, false, false},  // nor is half-width katakana
      {0x33FF, false, false, false},
      {0x3400, false, false, true},
      {0x4DBF, false, false, true},
      {0x4DC0, false, false, false},
      {0x4DFF, false, false, false},
      {0x4E00, false, false, true},
      {0x9FCF, false, false, true},
      {0x9FD0, false, false, false},
      {0xF8FF, false, false, false},
      {0xF900, false, false, true},
      {0xFAFF, false, false, true},
      {0xFB00, false, false, false},
      {0x3005, false, false, false},  // 々
      {0x3006, false, false, false},  // 〆
      {0xD840, false, false, false},  // a high surrogate
  };
  for (const auto& c : cases) {
    // Printed in decimal: a failure at 0x3040 is traced as 12352.
    SCOPED_TRACE(static_cast<int>(c.c));
    EXPECT_EQ(Utilities::IsHiragana(c.c), c.hiragana);
    EXPECT_EQ(Utilities::IsKatakana(c.c), c.katakana);
    EXPECT_EQ(Utilities::IsKana(c.c), c.hiragana || c.katakana);
    EXPECT_EQ(Utilities::IsKanji(c.c), c.kanji);
  }
}

// One kana anywhere is enough. ー and ゝ count because they lie inside the kana blocks, whereas 々
// (U+3005) lies before them.
TEST(Utilities, HasKana) {
  EXPECT_FALSE(Utilities::HasKana(u""));
  EXPECT_FALSE(Utilities::HasKana(u"漢字ABC々"));
  EXPECT_TRUE(Utilities::HasKana(u"漢字ー"));
  EXPECT_TRUE(Utilities::HasKana(u"ABCゝ"));
}

// Convertible kana sit 0x60 apart, as カ U+30AB and か U+304B do. ヽ stays although ゝ is exactly 0x60
// below it, so the shift must not be widened to the whole block.
TEST(Utilities, ScriptConversions) {
  const struct {
    std::u16string katakana;
    std::u16string hiragana;
  } toHiragana[] = {
      {u"", u""},
      {u"カタカナー", u"かたかなー"},  // the prolonged sound mark has no hiragana form
      {u"ヴヵヶ", u"ゔゕゖ"},
      {u"ァン", u"ぁん"},
      {u"゠ヷヸヹヺ・ヽヾヿ", u"゠ヷヸヹヺ・ヽヾヿ"},
      {u"漢A1 ", u"漢A1 "},
  };
  for (const auto& c : toHiragana) EXPECT_EQ(Utilities::ToRawHiragana(c.katakana), c.hiragana);

  // The run that moves is ぁ U+3041 to ゖ U+3096; its neighbours U+3040 and U+3097 must come back
  // unchanged.
  const struct {
    std::u16string hiragana;
    std::u16string katakana;
  } toKatakana[] = {
      {u"", u""},
      {u"ひらがなゝ", u"ヒラガナゝ"},  // the iteration mark stays
      {u"ぁゔゕゖ", u"ァヴヵヶ"},
      {u"\u3040\u3097\u3098゛゜ゝゞゟ", u"\u3040\u3097\u3098゛゜ゝゞゟ"},
      {u"Latin 123", u"Latin 123"},
  };
  for (const auto& c : toKatakana) EXPECT_EQ(Utilities::ToRawKatakana(c.hiragana), c.katakana);
}

}  // namespace
