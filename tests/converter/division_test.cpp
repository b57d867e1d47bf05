#include "converter/division.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analyzer/ipa_dic_node.h"
#include "converter/utilities.h"
#include "platform/encoding.h"
#include "platform/errors.h"
#include "tests/converter/test_text.h"

namespace {

using Yomi::Division;
using Yomi::JapaneseElement;
using Yomi::RomajiSystem;
using Yomi::TextType;
using Yomi::Utilities;
using YomiTest::Utf8;

// A word node as a parse hands it out: a view of the text and the
// dictionary's feature bytes, here a NUL-terminated literal.
struct Word {
  Word(std::u16string_view surface, const char* features) {
    node.Surface = surface;
    node.FeatureData = reinterpret_cast<const std::uint8_t*>(features);
    node.FeatureEncoding = &Platform::Encoding::Utf8();
  }
  Morph::Specialized::IpaDicNode node;
};

Division Divide(std::u16string_view surface, const char* features,
                RomajiSystem system = RomajiSystem::Hepburn) {
  const Word word(surface, features);
  return Division(word.node, Utilities::GetTextType(surface), system);
}

// The okurigana layout: each kanji piece followed by its reading.
std::string Render(const Division& division) {
  std::u16string out;
  for (const JapaneseElement& element : division) {
    out += element.Text;
    if (element.Kind != TextType::PureKanji) continue;
    out += u"(";
    out += element.HiraganaReading;
    out += u")";
  }
  return Utf8(out);
}

std::string Texts(const Division& division) {
  std::u16string out;
  for (const JapaneseElement& element : division) out += element.Text;
  return Utf8(out);
}

struct SplitCase {
  std::u16string surface;
  const char* features;
  const char* rendered;
};

// Each case rendered as expected, its pieces' texts joined back to its surface.
template <std::size_t N>
void ExpectSplits(const SplitCase (&cases)[N]) {
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(Utf8(c.surface));
    const Division division = Divide(c.surface, c.features);
    EXPECT_EQ(Render(division), c.rendered);
    EXPECT_EQ(Texts(division), Utf8(c.surface));
  }
}

TEST(Division, SplitsWordsIntoPieces) {
  const SplitCase cases[] = {
      {u"申し込み", "名詞,一般,*,*,*,*,申し込み,モウシコミ,モーシコミ", "申(もう)し込(こ)み"},
      {u"お茶", "名詞,一般,*,*,*,*,お茶,オチャ,オチャ", "お茶(ちゃ)"},
      {u"見積もり", "名詞,一般,*,*,*,*,見積もり,ミツモリ,ミツモリ", "見積(みつ)もり"},
      {u"取り扱い", "名詞,一般,*,*,*,*,取り扱い,トリアツカイ,トリアツカイ", "取(と)り扱(あつか)い"},
      {u"関ヶ原", "名詞,固有名詞,地域,一般,*,*,関ヶ原,セキガハラ,セキガハラ", "関ヶ原(せきがはら)"},
      {u"茅ヶ崎サティ", "名詞,固有名詞,組織,*,*,*,茅ヶ崎サティ,チガサキサティ,チガサキサティ",
       "茅ヶ崎(ちがさき)サティ"},
      {u"ヵ月", "名詞,接尾,助数詞,*,*,*,ヵ月,カゲツ,カゲツ", "ヵ月(げつ)"},
      {u"行っ", "動詞,自立,*,*,五段・カ行促音便,連用タ接続,行く,イッ,イッ", "行(い)っ"},
      {u"漢字", "名詞,一般,*,*,*,*,漢字,カンジ,カンジ", "漢字(かんじ)"},
      {u"こう", "副詞,助詞類接続,*,*,*,*,こう,コウ,コー", "こう"},
      {u"ｋワット", "名詞,接尾,助数詞,*,*,*,ｋワット,キロワット,キロワット", "ｋワット"},
      {u"、", "記号,読点,*,*,*,*,、,、,、", "、"},
      // Words made up from character categories have no reading fields.
      {u"123", "名詞,数,*,*,*,*,*", "123"},
      {u"鬱", "名詞,一般,*,*,*,*,*", "鬱()"},
      {u"\r", "記号,一般,*,*,*,*,*", "\r"},
  };
  ExpectSplits(cases);
}

// Each run of kanji (with any ヶ, ケ and other code units among them) is one
// piece taking the reading between the kana around it: the kana are found in
// the reading in their order and at their place, not paired with the kanji by
// count.
TEST(Division, EachRunOfKanjiTakesTheReadingBetweenTheKanaAroundIt) {
  const SplitCase cases[] = {
      {u"落とし物", "名詞,一般,*,*,*,*,落とし物,オトシモノ,オトシモノ", "落(お)とし物(もの)"},
      // The kanji takes at least one unit, so the second イ is the kana's.
      {u"言い方", "名詞,一般,*,*,*,*,言い方,イイカタ,イーカタ", "言(い)い方(かた)"},
      {u"当たり前", "名詞,形容動詞語幹,*,*,*,*,当たり前,アタリマエ,アタリマエ", "当(あ)たり前(まえ)"},
      {u"待ち時間", "名詞,一般,*,*,*,*,待ち時間,マチジカン,マチジカン", "待(ま)ち時間(じかん)"},
      {u"使い勝手", "名詞,一般,*,*,*,*,使い勝手,ツカイガッテ,ツカイガッテ", "使(つか)い勝手(がって)"},
      {u"龜の子束子", "名詞,一般,*,*,*,*,龜の子束子,カメノコダワシ,カメノコダワシ",
       "龜(かめ)の子束子(こだわし)"},
      // The second ノ is looked for after the first one, not from the start.
      {u"鷺ノ森西ノ丁",
       "名詞,固有名詞,地域,一般,*,*,鷺ノ森西ノ丁,サギノモリニシノチョウ,サギノモリニシノチョー",
       "鷺(さぎ)ノ森西(もりにし)ノ丁(ちょう)"},
      // A kana run is found whole: せき, not the first キ.
      {u"息せき切っ", "動詞,自立,*,*,五段・ラ行,連用タ接続,息せき切る,イキセキキッ,イキセキキッ",
       "息(いき)せき切(き)っ"},
      {u"手りゅう弾", "名詞,一般,*,*,*,*,手りゅう弾,シュリュウダン,シュリューダン", "手(しゅ)りゅう弾(だん)"},
      {u"照る照る坊主", "名詞,一般,*,*,*,*,照る照る坊主,テルテルボウズ,テルテルボーズ",
       "照(て)る照(て)る坊主(ぼうず)"},
      // Digits and letters belong to the run of kanji they stand in.
      {u"太田９の通り", "名詞,固有名詞,地域,一般,*,*,太田９の通り,オオタキュウノトオリ,オータキューノトーリ",
       "太田９(おおたきゅう)の通(とお)り"},
      {u"Ａ漢か字", "名詞,一般,*,*,*,*,*,カンカジ,カンカジ", "Ａ漢(かん)か字(じ)"},
      {u"日本ＵＮＩＸユーザ会",
       "名詞,固有名詞,組織,*,*,*,日本ＵＮＩＸユーザ会,ニホンユニックスユーザカイ,ニホンユニックスユーザカイ",
       "日本ＵＮＩＸ(にほんゆにっくす)ユーザ会(かい)"},
  };
  ExpectSplits(cases);
  // A piece's pronunciation is the pronunciation at its reading's positions.
  const Division piece = Divide(u"太田９の通り",
                                "名詞,固有名詞,地域,一般,*,*,太田９の通り,オオタキュウノトオリ,オータキューノトーリ");
  ASSERT_EQ(piece.size(), 4u);
  EXPECT_EQ(piece[0].Kind, TextType::PureKanji);
  EXPECT_EQ(Utf8(piece[0].KatakanaPronunciation), "オータキュー");
  EXPECT_EQ(Utf8(piece[2].KatakanaPronunciation), "トー");
}

// Readings that do not fit the kana of their word: the word is still split
// as far as its reading allows, never refused.
TEST(Division, ReadingsThatDoNotFitTheKanaFallBackToOnePiece) {
  const SplitCase cases[] = {
      // The reading says ツ for the inner ッ, nothing for ・ and ガ for ヵ.
      {u"四ッ谷", "名詞,固有名詞,地域,一般,*,*,四ッ谷,ヨツヤ,ヨツヤ", "四ッ谷(よつや)"},
      {u"二ッ岳", "名詞,固有名詞,一般,*,*,*,二ッ岳,フタツダケ,フタツダケ", "二ッ岳(ふたつだけ)"},
      {u"小・中学生", "名詞,一般,*,*,*,*,小・中学生,ショウチュウガクセイ,ショウチュウガクセイ",
       "小・中学生(しょうちゅうがくせい)"},
      {u"黒ヵ島", "名詞,固有名詞,地域,一般,*,*,黒ヵ島,クロガシマ,クロガシマ", "黒ヵ島(くろがしま)"},
      // Fewer reading units than kana at the ends: the whole word is one piece.
      {u"肉はさみ", "名詞,一般,*,*,*,*,肉はさみ,ニク,ニク", "肉はさみ(にく)"},
      // A pronunciation too short for the walk, though the reading fits.
      {u"申し込み", "名詞,一般,*,*,*,*,申し込み,モウシコミ,モシコミ", "申し込(もうしこ)み"},
      // A word made up from character categories with an inner kana.
      {u"漢か字", "名詞,一般,*,*,*,*,*", "漢か字()"},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(Utf8(c.surface));
    const Division division = Divide(c.surface, c.features);
    EXPECT_EQ(Render(division), c.rendered);
    for (const JapaneseElement& element : division) EXPECT_NE(element.Kind, TextType::KanjiKanaMixed);
  }
}

// Code units of a cut core that are neither kanji nor kana keep their place,
// and their share of the reading stays with the kanji around them.
TEST(Division, KeepsOtherCodeUnitsOfACutCore) {
  const SplitCase cases[] = {
      {u"駄々っ子", "名詞,一般,*,*,*,*,駄々っ子,ダダッコ,ダダッコ", "駄々(だだ)っ子(こ)"},
      {u"漢1字Bし本", "名詞,一般,*,*,*,*,*,カンイチジビーシホン,カンイチジビーシホン",
       "漢1字B(かんいちじびー)し本(ほん)"},
      {u"おA漢し字", "名詞,一般,*,*,*,*,*,オエーカンシジ,オエーカンシジ", "おA漢(えーかん)し字(じ)"},
      // No kanji between two kana: pieces of their own, read as themselves,
      // which need no reading (here they have none).
      {u"漢かAし字", "名詞,一般,*,*,*,*,*,カンカシジ,カンカシジ", "漢(かん)かAし字(じ)"},
  };
  ExpectSplits(cases);
  // Their stretch of the reading, if any, is not shown anywhere.
  const Division own = Divide(u"漢かAし字", "名詞,一般,*,*,*,*,*,カンカエーシジ,カンカエーシジ");
  ASSERT_EQ(own.size(), 5u);
  EXPECT_EQ(own[2].Kind, TextType::PureKana);
  EXPECT_EQ(Utf8(own[2].HiraganaReading), "A");
  EXPECT_EQ(Utf8(own[2].RomajiReading()), "A");
  EXPECT_EQ(Utf8(own.HiraReading()), "かんかAしじ");
}

struct ElementFields {
  const char* text;
  TextType kind;
  const char* katakanaReading;
  const char* katakanaPronunciation;
  const char* hiraganaReading;
  const char* hiraganaPronunciation;
  const char* romajiReading;
  const char* romajiPronunciation;
};

void ExpectElements(const Division& division, const std::vector<ElementFields>& expected) {
  ASSERT_EQ(division.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    const JapaneseElement& e = division[i];
    EXPECT_EQ(Utf8(e.Text), expected[i].text);
    EXPECT_EQ(e.Kind, expected[i].kind);
    EXPECT_EQ(Utf8(e.KatakanaReading), expected[i].katakanaReading);
    EXPECT_EQ(Utf8(e.KatakanaPronunciation), expected[i].katakanaPronunciation);
    EXPECT_EQ(Utf8(e.HiraganaReading), expected[i].hiraganaReading);
    EXPECT_EQ(Utf8(e.HiraganaPronunciation), expected[i].hiraganaPronunciation);
    EXPECT_EQ(Utf8(e.RomajiReading()), expected[i].romajiReading);
    EXPECT_EQ(Utf8(e.RomajiPronunciation()), expected[i].romajiPronunciation);
  }
}

TEST(Division, FillsEveryReadingOfItsElements) {
  constexpr auto K = TextType::PureKanji;
  constexpr auto H = TextType::PureKana;
  constexpr auto O = TextType::Others;
  const char* moushikomi = "名詞,一般,*,*,*,*,申し込み,モウシコミ,モーシコミ";
  ExpectElements(Divide(u"申し込み", moushikomi),
                 {{"申", K, "モウ", "モー", "もう", "もー", "mou", "mō"},
                  {"し", H, "シ", "シ", "し", "し", "shi", "shi"},
                  {"込", K, "コ", "コ", "こ", "こ", "ko", "ko"},
                  {"み", H, "ミ", "ミ", "み", "み", "mi", "mi"}});
  ExpectElements(Divide(u"申し込み", moushikomi, RomajiSystem::Nippon),
                 {{"申", K, "モウ", "モー", "もう", "もー", "mou", "mô"},
                  {"し", H, "シ", "シ", "し", "し", "si", "si"},
                  {"込", K, "コ", "コ", "こ", "こ", "ko", "ko"},
                  {"み", H, "ミ", "ミ", "み", "み", "mi", "mi"}});
  // A leading kana takes its pronunciation from the word's.
  ExpectElements(Divide(u"お茶", "名詞,一般,*,*,*,*,お茶,オチャ,オチャ"),
                 {{"お", H, "オ", "オ", "お", "お", "o", "o"},
                  {"茶", K, "チャ", "チャ", "ちゃ", "ちゃ", "cha", "cha"}});
  ExpectElements(Divide(u"ヵ月", "名詞,接尾,助数詞,*,*,*,ヵ月,カゲツ,カゲツ"),
                 {{"ヵ", H, "ヵ", "カ", "ゕ", "か", "ka", "ka"},
                  {"月", K, "ゲツ", "ゲツ", "げつ", "げつ", "getsu", "getsu"}});
  // A kana word shares out its pronunciation only when the lengths match.
  ExpectElements(Divide(u"こう", "副詞,助詞類接続,*,*,*,*,こう,コウ,コー"),
                 {{"こ", H, "コ", "コ", "こ", "こ", "ko", "ko"},
                  {"う", H, "ウ", "ー", "う", "ー", "u", "ー"}});
  ExpectElements(Divide(u"ｋワット", "名詞,接尾,助数詞,*,*,*,ｋワット,キロワット,キロワット"),
                 {{"ｋ", H, "ｋ", "ｋ", "ｋ", "ｋ", "ｋ", "ｋ"},
                  {"ワ", H, "ワ", "ワ", "わ", "わ", "wa", "wa"},
                  {"ッ", H, "ッ", "ッ", "っ", "っ", "tsu", "tsu"},
                  {"ト", H, "ト", "ト", "と", "と", "to", "to"}});
  ExpectElements(Divide(u"、", "記号,読点,*,*,*,*,、,、,、"), {{"、", O, "、", "、", "、", "、", "、", "、"}});
  ExpectElements(Divide(u"１２", "名詞,数,*,*,*,*,*"), {{"１２", O, "１２", "", "１２", "", "１２", ""}});
  ExpectElements(Divide(u"鬱", "名詞,一般,*,*,*,*,*"), {{"鬱", K, "", "", "", "", "", ""}});
}

TEST(Division, ReadsPartOfSpeechAndJoinsTheHiraganaReading) {
  const Division division = Divide(u"龜の子束子", "名詞,一般,*,*,*,*,龜の子束子,カメノコダワシ,カメノコダワシ");
  EXPECT_EQ(Utf8(division.PartOfSpeech()), "名詞");
  EXPECT_EQ(Utf8(division.PartOfSpeechDetail1()), "一般");
  EXPECT_EQ(Utf8(division.PartOfSpeechDetail2()), "*");
  EXPECT_EQ(Utf8(division.PartOfSpeechDetail3()), "*");
  EXPECT_EQ(Utf8(division.HiraReading()), "かめのこだわし");
  EXPECT_EQ(Utf8(Divide(u"ｋワット", "名詞,接尾,助数詞,*,*,*,ｋワット,キロワット,キロワット").HiraReading()),
            "ｋわっと");
  const Division unknown = Divide(u"漢", "名詞");
  EXPECT_EQ(Utf8(unknown.PartOfSpeechDetail1()), "");
  EXPECT_EQ(Utf8(unknown.HiraReading()), "");
}

TEST(Division, EndsWithSmallTsuForEveryType) {
  const struct {
    std::u16string surface;
    TextType type;
    bool expected;
  } cases[] = {
      {u"行っ", TextType::KanjiKanaMixed, true},
      {u"ッ", TextType::PureKana, true},
      {u"漢っ", TextType::PureKanji, true},
      {u"Aッ", TextType::Others, true},
      {u"っ行", TextType::KanjiKanaMixed, false},
      {u"ツ", TextType::PureKana, false},
  };
  for (const auto& c : cases) {
    const Word word(c.surface, "名詞,一般,*,*,*,*,*,イッ,イッ");
    EXPECT_EQ(Division(word.node, c.type, RomajiSystem::Hepburn).EndsWithSmallTsu, c.expected)
        << Utf8(c.surface);
  }
}

TEST(Division, RemovingTheLastElementShortensHiraReading) {
  Division division = Divide(u"行っ", "動詞,自立,*,*,五段・カ行促音便,連用タ接続,行く,イッ,イッ");
  ASSERT_EQ(division.size(), 2u);
  EXPECT_EQ(Utf8(division.HiraReading()), "いっ");
  division.RemoveAt(division.size() - 1);
  EXPECT_EQ(division.size(), 1u);
  EXPECT_EQ(Utf8(division.HiraReading()), "い");
  EXPECT_THROW(division.RemoveAt(1), Platform::ArgumentOutOfRangeError);
  EXPECT_THROW(division[1], Platform::ArgumentOutOfRangeError);
}

TEST(Division, Failures) {
  const Word empty(u"", "名詞,一般,*,*,*,*,*,,");
  EXPECT_THROW(Division(empty.node, TextType::PureKanji, RomajiSystem::Hepburn),
               Platform::InvalidOperationError);

  const Word word(u"漢字", "名詞,一般,*,*,*,*,漢字,カンジ,カンジ");
  for (const int type : {4, -1}) {
    try {
      Division(word.node, static_cast<TextType>(type), RomajiSystem::Hepburn);
      ADD_FAILURE() << "type " << type << " accepted";
    } catch (const Platform::ArgumentOutOfRangeError& e) {
      EXPECT_EQ(e.ParamName(), "type");
    }
  }

  // A type that does not match the surface: kana only, so no core is left.
  const Word kana(u"かな", "名詞,一般,*,*,*,*,かな,カナ,カナ");
  EXPECT_THROW(Division(kana.node, TextType::KanjiKanaMixed, RomajiSystem::Hepburn),
               Platform::IndexOutOfRangeError);

  // The romaji system is passed on unchecked; only pieces that are converted fail.
  const auto noSystem = static_cast<RomajiSystem>(3);
  EXPECT_THROW(Division(word.node, TextType::PureKanji, noSystem), Platform::KeyNotFoundError);
  const Word comma(u"、", "記号,読点,*,*,*,*,、,、,、");
  EXPECT_NO_THROW(Division(comma.node, TextType::Others, noSystem));
}

}  // namespace
