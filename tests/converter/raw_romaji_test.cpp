#include "converter/romaji_table.h"
#include "converter/utilities.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/errors.h"
#include "tests/converter/test_text.h"

namespace {

using Yomi::RomajiSystem;
using Yomi::Utilities;
using YomiTest::Utf8;

struct RomajiCase {
  std::u16string text;
  std::u16string nippon;
  std::u16string passport;
  std::u16string hepburn;
};

TEST(ToRawRomaji, InAllThreeSystems) {
  const RomajiCase cases[] = {
      {u"", u"", u"", u""},
      {u"きんえん", u"kin'en", u"kinen", u"kin'en"},
      {u"しんや", u"sin'ya", u"shinya", u"shin'ya"},
      {u"ンンア", u"nn'a", u"nna", u"nn'a"},
      {u"んゃ", u"n'ya", u"nya", u"n'ya"},
      {u"がっこう", u"gakkou", u"gakkou", u"gakkou"},
      {u"まっちゃ", u"mattya", u"matcha", u"matcha"},
      {u"いっぷん", u"ippun", u"ippun", u"ippun"},
      {u"あっ", u"atsu", u"atsu", u"atsu"},
      {u"っあ", u"tsua", u"tsua", u"tsua"},
      {u"っっか", u"tsukka", u"tsukka", u"tsukka"},
      {u"ッK", u"tsuK", u"tsuK", u"tsuK"},
      {u"っい", u"ii", u"ii", u"ii"},
      {u"トーキョー", u"tôkyô", u"tokyo", u"tōkyō"},
      {u"らーめん", u"râmen", u"ramen", u"rāmen"},
      {u"ンー", u"nー", u"n", u"nー"},
      {u"しんぶん", u"sinbun", u"shimbun", u"shimbun"},
      {u"さんぽ", u"sanpo", u"sampo", u"sampo"},
      {u"かんばん", u"kanban", u"kamban", u"kamban"},
      {u"ちぇ", u"tye", u"chie", u"che"},
      {u"ティ", u"tei", u"tei", u"ti"},
      {u"ふぁ", u"hwa", u"fua", u"fa"},
      {u"ゐ", u"wi", u"i", u"i"},
      {u"キェ", u"kye", u"kie", u"kye"},
      {u"きぇ", u"kye", u"kie", u"kye"},
      {u"ヴァイオリン", u"ヴaiorin", u"baiorin", u"vaiorin"},
      {u"ヴ", u"ヴ", u"b", u"vu"},
      {u"一", u"一", u"一", u"一"},
      {u"ゔ", u"ゔ", u"ゔ", u"ゔ"},
      {u"ABC", u"ABC", u"ABC", u"ABC"},
      {u"accent", u"accent", u"atcent", u"atcent"},
      {u"inbox", u"inbox", u"imbox", u"imbox"},
      // Matches do not overlap, and a turned letter makes no new match.
      {u"cccnnmnb", u"cccnnmnb", u"tccnmmmb", u"tccnmmmb"},
      // Symbols and digits, the same everywhere.
      {u"１２３\u3000４", u"123 4", u"123 4", u"123 4"},
      {u"「かな」", u"\"kana\"", u"\"kana\"", u"\"kana\""},
      {u"“’‘”", u"\"\"`\"", u"\"\"`\"", u"\"\"`\""},
      {u"・", u"･", u"･", u"･"},
      {u"￥、。", u"\\,.", u"\\,.", u"\\,."},
      {u"！～", u"!~", u"!~", u"!~"},
      {u"－Ａ", u"－Ａ", u"－Ａ", u"－Ａ"},  // full-width forms without a key pass
      // A key missing from one table falls back to its single kana there.
      {u"くゎ", u"kwa", u"kuwa", u"kuwa"},
      {u"すぃ", u"swi", u"sui", u"sui"},
      {u"うぉ", u"uo", u"uo", u"wo"},
      {u"わゐゑを", u"wawiwewo", u"waieo", u"waieo"},
      {u"ぢゃヂョ", u"dyadyo", u"jajo", u"jajo"},
      {u"きャ", u"kiya", u"kiya", u"kiya"},  // the small kana must be of the same script
      {u"きーゃ", u"kîya", u"kya", u"kīya"},  // Passport drops ー before pairing
      {u"ッ\n", u"tsu\n", u"tsu\n", u"tsu\n"},
      {u"\xD800", u"\xD800", u"\xD800", u"\xD800"},  // a lone surrogate passes
  };
  for (const RomajiCase& c : cases) {
    SCOPED_TRACE(Utf8(c.text));
    EXPECT_EQ(Utf8(Utilities::ToRawRomaji(c.text, RomajiSystem::Nippon)), Utf8(c.nippon));
    EXPECT_EQ(Utf8(Utilities::ToRawRomaji(c.text, RomajiSystem::Passport)), Utf8(c.passport));
    EXPECT_EQ(Utf8(Utilities::ToRawRomaji(c.text, RomajiSystem::Hepburn)), Utf8(c.hepburn));
  }
}

// A single kana is answered from results worked out once; with a control
// character after it the same unit goes through every step, and U+0001 has no
// key, forms no pair, marks no n and takes part in no rewrite, so the two
// must agree for every unit of the kana block.
TEST(ToRawRomaji, SingleUnitsAgreeWithTheFullSteps) {
  for (const RomajiSystem system : {RomajiSystem::Nippon, RomajiSystem::Passport, RomajiSystem::Hepburn}) {
    for (char16_t c = 0x3000; c <= 0x30FF; ++c) {
      const std::u16string single(1, c);
      std::u16string longer = Utilities::ToRawRomaji(single + u"\u0001", system);
      ASSERT_EQ(longer.back(), u'\u0001');
      longer.pop_back();
      EXPECT_EQ(Utilities::ToRawRomaji(single, system), longer)
          << "U+" << std::hex << static_cast<int>(c) << " in system " << static_cast<int>(system);
    }
  }
}

TEST(ToRawRomaji, SystemOutsideMembersFailsOnlyWhenSomethingIsLookedUp) {
  for (const int value : {3, -1}) {
    const auto system = static_cast<RomajiSystem>(value);
    EXPECT_EQ(Utilities::ToRawRomaji(u"", system), u"");
    EXPECT_THROW(Utilities::ToRawRomaji(u"か", system), Platform::KeyNotFoundError);
    EXPECT_THROW(Utilities::ToRawRomaji(u"A", system), Platform::KeyNotFoundError);
  }
}

// Every row of the tables has to arrive: a dropped or doubled row changes
// these counts even where no example above reaches it.
TEST(RomajiTable, HoldsEveryKey) {
  EXPECT_EQ(Yomi::RomajiTable::For(RomajiSystem::Hepburn)->size(), 357u);
  EXPECT_EQ(Yomi::RomajiTable::For(RomajiSystem::Passport)->size(), 283u);
  EXPECT_EQ(Yomi::RomajiTable::For(RomajiSystem::Nippon)->size(), 336u);
  EXPECT_EQ(Yomi::RomajiTable::For(static_cast<RomajiSystem>(3)), nullptr);
}

// Single keys are found through pages of code-unit blocks; a unit of another
// block that shares a key's low byte (U+2001 beside U+3001 、) must find
// nothing, so over the whole code-unit range exactly the single keys hit.
TEST(RomajiTable, SingleLookupFindsExactlyTheSingleKeys) {
  const std::pair<RomajiSystem, std::size_t> singles[] = {
      {RomajiSystem::Hepburn, 211}, {RomajiSystem::Passport, 211}, {RomajiSystem::Nippon, 210}};
  for (const auto& [system, expected] : singles) {
    const Yomi::RomajiTable& table = *Yomi::RomajiTable::For(system);
    std::size_t found = 0;
    for (char32_t c = 0; c <= 0xFFFF; ++c) found += table.FindSingle(static_cast<char16_t>(c)) != nullptr;
    EXPECT_EQ(found, expected) << static_cast<int>(system);
    EXPECT_EQ(*table.FindSingle(u'、'), u",");
    EXPECT_EQ(table.FindSingle(u'\u2001'), nullptr);
    EXPECT_EQ(table.FindSingle(u'\uFF5F'), nullptr);
  }
}

}  // namespace
