#include "tool/skipped_char_swap.h"

#include "analyzer/core/char_property.h"
#include "platform/errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Harvel::Core::kSpaceStandIn;
using Harvel::Core::kStandInCandidates;
using Harvel::Core::ProtectSkippedChars;
using Harvel::Core::RestoreSkippedChars;
using Harvel::Core::SkippedCharSwap;

// Every code unit from U+0001 to U+001F except tab to carriage return: the
// first stand-ins a line can be given.
std::u16string AllControlStandIns() {
  std::u16string units;
  for (char16_t c = 0x01; c <= 0x1F; ++c) {
    if (c < 0x09 || c > 0x0D) units.push_back(c);
  }
  return units;
}

// What the analyzer would drop; none may survive protection.
bool HoldsSkippedChar(const std::u16string& text) {
  // A carriage return is not searched for, since a protected space becomes one.
  return text.find_first_of(u" \t\v\n") != std::u16string::npos;
}

TEST(SkippedCharSwap, ProtectedLinesHoldNothingTheAnalyzerSkipsAndRestoreExactly) {
  const std::u16string lines[] = {
      u"",
      u"漢字 を\t読む\vこと",
      u"  両端に空白  ",
      u"\t\t\v\v",
      u"\u0001\u0002 already holds the first stand-ins\t\v",
      AllControlStandIns() + u"\t\v",
      AllControlStandIns() + u"\u007F\u0080\t",
      u"\f form feed is kept as it is \f",
  };
  for (const std::u16string& line : lines) {
    std::u16string text = line;
    const SkippedCharSwap swap = ProtectSkippedChars(text);
    EXPECT_EQ(text.size(), line.size());
    EXPECT_FALSE(HoldsSkippedChar(text)) << line.size();
    if (line.find(u'\t') != std::u16string::npos) {
      EXPECT_EQ(line.find(swap.tab), std::u16string::npos) << "tab stand-in already in the line";
    }
    if (line.find(u'\v') != std::u16string::npos) {
      EXPECT_EQ(line.find(swap.verticalTab), std::u16string::npos) << "VT stand-in already in the line";
    }
    EXPECT_NE(swap.tab, swap.verticalTab);
    RestoreSkippedChars(text, swap);
    EXPECT_EQ(text, line);
  }
}

TEST(SkippedCharSwap, StandInsAreFirstFreeCandidates) {
  const struct {
    std::u16string line;
    char16_t tab;
    char16_t verticalTab;
  } cases[] = {
      {u"a b", u'\t', u'\v'},  // nothing to stand in for: the characters themselves
      {u"a\tb", 0x0001, u'\v'},
      {u"a\vb", u'\t', 0x0001},
      {u"a\tb\vc", 0x0001, 0x0002},
      {u"\u0001\u0003\t\v", 0x0002, 0x0004},
      {AllControlStandIns() + u"\t\v", 0x007F, 0x0080},
  };
  // With U+0001 and U+0003 in the line, the tab takes U+0002 and the vertical tab U+0004.
  for (const auto& c : cases) {
    std::u16string text = c.line;
    const SkippedCharSwap swap = ProtectSkippedChars(text);
    EXPECT_EQ(swap.tab, c.tab) << c.line.size();
    EXPECT_EQ(swap.verticalTab, c.verticalTab) << c.line.size();
  }
}

TEST(SkippedCharSwap, SpacesBecomeCarriageReturnsAndComeBackFromTheConvertersText) {
  std::u16string line = u"漢字 を\t読む";
  const SkippedCharSwap swap = ProtectSkippedChars(line);
  EXPECT_EQ(line, u"漢字\rを\u0001読む");
  // The converter adds readings around the carried code units.
  std::u16string converted = u"漢字(かんじ)\rを\u0001読(よ)む";
  RestoreSkippedChars(converted, swap);
  EXPECT_EQ(converted, u"漢字(かんじ) を\t読(よ)む");
}

TEST(SkippedCharSwap, ALineHoldingEveryCandidateIsRefused) {
  std::u16string line = u"\t";
  for (char32_t c = 0x01; c <= 0xF8FF; ++c) {
    if (c != u'\t' && c != u'\n' && c != u'\v' && c != u'\r' && c != u' ') line.push_back(static_cast<char16_t>(c));
  }
  EXPECT_THROW(ProtectSkippedChars(line), Platform::InvalidOperationError);
}

// The swap rests on the character table the executable carries: in front of
// a word the analyzer skips a run of code units, each sharing a category with
// the one before and the first with the space, so the units such a run can
// hold must be exactly the ones the swap protects plus the line feed, which
// no line holds; and every stand-in must be a default-category unit, a word
// of its own that the converter passes through. A changed dictionary that
// broke either would drop or alter a user's text.
TEST(SkippedCharSwap, TheBuiltCharacterTableSkipsExactlyWhatIsProtected) {
  Morph::Core::CharProperty table;
  table.Open(HARVEL_DICT_DIR);
  const auto& names = table.CategoryNames();
  const auto defaultName = std::find_if(names.begin(), names.end(), [](const auto& field) {
    const auto name = Morph::Core::CharProperty::NameBytes(field);
    return std::string_view(reinterpret_cast<const char*>(name.data()), name.size()) == "DEFAULT";
  });
  ASSERT_NE(defaultName, names.end());
  const auto defaultIndex = static_cast<std::uint32_t>(defaultName - names.begin());

  // Tab and vertical tab get stand-ins, space the carriage return.
  const std::vector<int> protectedUnits = {u'\t', u'\n', u'\v', u' '};
  std::vector<Harvel::Core::StandInRange> standIns = {{kSpaceStandIn, kSpaceStandIn}};
  standIns.insert(standIns.end(), std::begin(kStandInCandidates), std::end(kStandInCandidates));

  // The categories a skipped run can reach from the space, grown until no
  // unit adds one; a unit can be skipped when it has one of them.
  Morph::Core::CharInfo reach = table.GetCharInfo(u' ');
  for (bool grown = true; grown;) {
    grown = false;
    for (char32_t c = 0; c < Morph::Core::CharProperty::kEntryCount; ++c) {
      const Morph::Core::CharInfo info = table.GetCharInfo(static_cast<char16_t>(c));
      if (info.SharesCategoryWith(reach) && (info.Type() & ~reach.Type()) != 0) {
        reach = Morph::Core::CharInfo(reach.Type() | info.Type());
        grown = true;
      }
    }
  }
  std::vector<int> skipped;
  for (char32_t c = 0; c < Morph::Core::CharProperty::kEntryCount; ++c) {
    if (table.GetCharInfo(static_cast<char16_t>(c)).SharesCategoryWith(reach)) skipped.push_back(static_cast<int>(c));
  }
  EXPECT_EQ(skipped, protectedUnits);

  for (const auto& range : standIns) {
    for (char32_t c = range.first; c <= range.last; ++c) {
      const Morph::Core::CharInfo info = table.GetCharInfo(static_cast<char16_t>(c));
      EXPECT_EQ(info.Type(), 1u << defaultIndex) << "U+" << std::hex << int(c);
      EXPECT_EQ(info.DefaultType(), defaultIndex) << "U+" << std::hex << int(c);
    }
  }
}

}  // namespace
