// Core::Convert with the real converter and dictionary: where the swap and
// the replacement tables meet the converter's text.
#include "tool/core.h"

#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Harvel::Core::Convert;

struct Flags {
  bool normalizeVariants;
  bool repairReadings;
  bool preferReadings;
};

constexpr Flags kAll{true, true, true};
constexpr Flags kNone{false, false, false};

std::int32_t ConvertLine(std::u16string& line, Flags flags) {
  std::vector<std::u16string> lines{line};
  const std::int32_t count = Convert(lines, flags.normalizeVariants, flags.repairReadings, flags.preferReadings);
  line = lines.front();
  return count;
}

TEST(CoreConvert, AnEmptyListCreatesNoConverter) {
  // Pointing the temporary folder elsewhere for this call shows any attempt
  // to make the converter: it would unpack the dictionary there.
  const HarvelTest::TempFolder tmpdir;
  std::vector<std::u16string> lines;
  std::int32_t count;
  {
    const HarvelTest::ScopedEnv env("TMPDIR", tmpdir.Path().c_str());
    count = Convert(lines, true, true, true);
  }
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(lines.empty());
  EXPECT_TRUE(HarvelTest::Names(tmpdir.Path()).empty());
}

TEST(CoreConvert, LinesCarryTheirSpacesTabsAndVerticalTabs) {
  const struct {
    std::u16string line;
    std::u16string expected;
    std::int32_t count;
  } cases[] = {
      {u"", u"", 0},
      {u"漢字", u"漢字(かんじ)", 0},
      {u"落とし物と閾値", u"落(お)とし物(もの)と閾値()", 1},
      {u" 漢字\tかな\v", u" 漢字(かんじ)\tかな\v", 0},
      {u"\t\u0001漢字 \v\u0002", u"\t\u0001漢字(かんじ) \v\u0002", 0},
      {u"()( )", u"()( )", 1},
  };
  for (const auto& c : cases) {
    std::u16string line = c.line;
    EXPECT_EQ(ConvertLine(line, kAll), c.count) << c.line.size();
    EXPECT_EQ(line, c.expected);
  }
}

// The tables meet the converter's real text: each flag turns its table on,
// and the count is taken after the tables ran.
TEST(CoreConvert, EachFlagAppliesItsTableToTheConvertersText) {
  const struct {
    std::u16string line;
    Flags flags;
    std::u16string expected;
    std::int32_t count;
  } cases[] = {
      {u"黑", kNone, u"黑()", 1},  // the old form has no reading of its own
      {u"黑", {true, false, false}, u"黒(くろ)", 0},
      {u"遙か", kNone, u"遙()か", 1},
      {u"遙か", {false, true, false}, u"遙(はる)か", 0},
      {u"孤獨", {false, true, false}, u"孤獨(こどく)", 0},
      {u"二重に", {false, true, false}, u"二重(ふたえ)に", 0},
      {u"二重に", {false, false, true}, u"二(に)重(じゅう)に", 0},
      {u"一人がいる", kNone, u"一(いち)人(にん)がいる", 0},
      {u"一人がいる", {false, false, true}, u"一人(ひとり)がいる", 0},
      {u"田中君", {false, true, false}, u"田中(たなか)君(くん)", 0},
      {u"田中君", {false, false, true}, u"田中(たなか)君(きみ)", 0},
      {u"君等 と 一人", kAll, u"君等(きみら) と 一人(ひとり)", 0},
  };
  for (const auto& c : cases) {
    std::u16string line = c.line;
    EXPECT_EQ(ConvertLine(line, c.flags), c.count) << c.expected.size();
    EXPECT_EQ(line, c.expected);
  }
}

TEST(CoreConvert, AFailingLineLeavesItAndTheLinesAfterItUntouched) {
  std::vector<std::u16string> lines{u"漢字", u"かな\uFFFF", u"漢字"};
  EXPECT_ANY_THROW(Convert(lines, true, true, true));
  EXPECT_EQ(lines, (std::vector<std::u16string>{u"漢字(かんじ)", u"かな\uFFFF", u"漢字"}));
}

// Many lines are out on the workers when one fails: those before it are
// stored, whatever became of those after it.
TEST(CoreConvert, AFailingLineAmongManyLeavesEveryLineFromItOnUntouched) {
  constexpr std::size_t kLines = 20000;  // some 60,000 code units
  for (const std::size_t failAt : {std::size_t{0}, kLines / 2, kLines - 1}) {
    std::vector<std::u16string> lines(kLines, u"漢字");
    lines[failAt] = u"かな\uFFFF";
    const std::vector<std::u16string> before = lines;
    EXPECT_ANY_THROW(Convert(lines, true, true, true));
    for (std::size_t i = 0; i < kLines; ++i) {
      ASSERT_EQ(lines[i], i < failAt ? u"漢字(かんじ)" : before[i]) << "line " << i << ", failing " << failAt;
    }
  }
}

}  // namespace
