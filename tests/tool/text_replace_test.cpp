/*
 * Checks replacement and counting on small hand-made tables, then runs the built-in tables over
 * sample lines. The samples are already written in the converter's output layout and go straight
 * to Fix, so neither converter nor dictionary is needed. A helper applies the two after-conversion
 * tables in the tool's order, and its result is counted for "()" as a batch counts its lines.
 */
#include "tool/text_replace.h"

#include "tool/replacement_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Harvel::Core::CountSubString;
using Harvel::Core::Fix;
using Harvel::Core::ReplacementPair;

struct FixCase {
  std::u16string text;
  // The pairs are only views. The cases build them from string literals, so the text they point to
  // outlives the table.
  std::vector<ReplacementPair> table;
  std::u16string expected;
};

// Each pair makes one pass over the whole text before the next pair starts, so the order of pairs
// decides the result. In "aaaaa" with aa to b, matches start at 0 and 2 and the last "a" stays,
// giving "bba".
TEST(Fix, ReplacesLeftToRightWithoutOverlapOrRescan) {
  const FixCase cases[] = {
      {u"aaaa", {{u"aaa", u"b"}}, u"ba"},
      {u"aaaaa", {{u"aa", u"b"}}, u"bba"},
      {u"aaa", {{u"aaa", u"x"}, {u"aa", u"y"}}, u"x"},        // the longer key took the text first
      {u"aaa", {{u"aa", u"y"}, {u"aaa", u"x"}}, u"ya"},
      {u"ab", {{u"a", u"aa"}}, u"aab"},                       // its own value is not matched again
      {u"ab", {{u"a", u"b"}, {u"b", u"c"}}, u"cc"},            // a later pair sees an earlier one's output
      {u"ab", {{u"b", u"c"}, {u"a", u"b"}}, u"bc"},            // an earlier pair never sees a later one's
      {u"xyz", {{u"q", u"r"}}, u"xyz"},
      {u"abc", {{u"", u"!"}}, u"abc"},
      {u"", {{u"a", u"b"}}, u""},
      {u"a(b)a", {{u"a", u""}}, u"(b)"},
  };
  for (const FixCase& c : cases) {
    std::u16string builder = c.text;
    Fix(builder, c.table);
    EXPECT_EQ(builder, c.expected);
  }
}

// The search resumes after the end of a match: "aaa" holds "aa" at 0, then only one "a" is left,
// so the count is 1.
TEST(CountSubString, CountsNonOverlappingOccurrences) {
  const struct {
    std::u16string_view text;
    std::u16string_view find;
    int expected;
  } cases[] = {
      {u"漢()字()", u"()", 2},
      {u"(())", u"()", 1},
      {u"( )", u"()", 0},
      {u"()()()", u"()", 3},
      {u"aaaa", u"aa", 2},
      {u"aaa", u"aa", 1},
      {u"", u"()", 0},
      {u"abc", u"", 0},
      {u"a", u"abc", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(CountSubString(c.text, c.find), c.expected) << c.text.size();
}

// The converter's text after each of the tables the tool applies behind it.
std::u16string AfterConversionTables(std::u16string text) {
  // For 前()に二(に)人(にん), this pass fills in 前(まえ) and the next one joins 二人(ふたり).
  Fix(text, Harvel::Core::ReadingRepairs);
  Fix(text, Harvel::Core::PreferredReadings);
  return text;
}

TEST(ReplacementTables, CorrectTheConvertersText) {
  const struct {
    std::u16string_view converted;
    std::u16string_view stored;
    // How many "()" remain after both tables; 閾値() is no key in either, so its empty reading still
    // counts.
    int emptyReadings;
  } cases[] = {
      {u"一(いち)人(にん)がいる", u"一人(ひとり)がいる", 0},
      {u"遙()か", u"遙(はる)か", 0},
      {u"孤(こ)獨()", u"孤獨(こどく)", 0},
      {u"君(くん)等(とう)", u"君(きみ)等(とう)", 0},  // repairs ran before the preference made a key
      {u"君(きみ)等(とう)", u"君等(きみら)", 0},
      {u"前()に二(に)人(にん)", u"前(まえ)に二人(ふたり)", 0},
      {u"閾値()を", u"閾値()を", 1},
      {u"時(じ)の心(しん)", u"時(とき)の心(こころ)", 0},
  };
  for (const auto& c : cases) {
    const std::u16string stored = AfterConversionTables(std::u16string(c.converted));
    EXPECT_EQ(stored, c.stored);
    EXPECT_EQ(CountSubString(stored, u"()"), c.emptyReadings);
  }
}

TEST(ReplacementTables, VariantKanjiBecomeTheirCommonForms) {
  // Holds each key of the table once, so a pair that is lost or altered fails here.
  std::u16string line = u"黑い會に來た奧の聲、屆く體、戀の樓、亂れ虛しく曬す";
  Fix(line, Harvel::Core::KanjiVariants);
  EXPECT_EQ(line, u"黒い会に来た奥の声、届く体、恋の楼、乱れ虚しく晒す");
}

TEST(ReplacementTables, KeysAreUniqueWithinEachTable) {
  for (Harvel::Core::ReplacementTable table :
       {Harvel::Core::ReplacementTable(Harvel::Core::KanjiVariants),
        Harvel::Core::ReplacementTable(Harvel::Core::ReadingRepairs),
        Harvel::Core::ReplacementTable(Harvel::Core::PreferredReadings)}) {
    for (std::size_t i = 0; i < table.size(); ++i) {
      // An empty key matches nothing, which would make its pair dead.
      EXPECT_FALSE(table[i].first.empty());
      // A repeated key would come too late: the first pair has already rewritten its matches.
      for (std::size_t j = i + 1; j < table.size(); ++j) EXPECT_NE(table[i].first, table[j].first);
    }
  }
}

}  // namespace
