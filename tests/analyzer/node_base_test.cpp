#include "analyzer/ipa_dic_node.h"
#include "analyzer/core/str_utils.h"
#include "platform/errors.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Morph::NodeStat;
using Morph::Specialized::IpaDicNode;
using Morph::Core::StrUtils::SplitCsvRow;

// Q stands for a double quote, as in the cases it comes from.
std::u16string Q(std::u16string text) {
  std::replace(text.begin(), text.end(), u'Q', u'"');
  return text;
}

TEST(SplitCsvRow, FollowsTheQuoteStates) {
  const std::pair<std::u16string, std::vector<std::u16string>> cases[] = {
      {u"a,b,", {u"a", u"b", u""}},
      {u"", {u""}},
      {u",", {u"", u""}},
      {Q(u"Qa,bQ,c"), {u"a,b", u"c"}},
      {Q(u"xQy"), {u"xy"}},
      {Q(u"QQ"), {Q(u"Q")}},
      {Q(u"QaQQbQ"), {Q(u"aQb")}},
      {Q(u"Qab"), {u"ab"}},
      {Q(u"QaQb,c"), {u"ab", u"c"}},
      {Q(u"Q,aQ"), {u",a"}},            // a comma right after the opening quote is kept
      {Q(u"QQ,x"), {Q(u"Q"), u"x"}},    // after "" the state is outside quotes again
      {Q(u"QaQ"), {u"a"}},
      {Q(u"QaQQ"), {Q(u"aQ")}},         // unclosed after a doubled quote
      {u"名詞,一般,*,*,*,*,東,ヒガシ,ヒガシ",
       {u"名詞", u"一般", u"*", u"*", u"*", u"*", u"東", u"ヒガシ", u"ヒガシ"}},
  };
  for (const auto& [text, fields] : cases) {
    EXPECT_EQ(SplitCsvRow(text), fields) << std::string(text.begin(), text.end());
  }
}

// The quote states written out plainly, one code unit at a time, as the
// reference for the splitter's shortcuts.
std::vector<std::u16string> SplitByStates(std::u16string_view text) {
  enum { Normal, AfterLeft, Inside, AfterRight } state = Normal;
  std::vector<std::u16string> fields(1);
  for (const char16_t c : text) {
    const bool quote = c == u'"';
    const bool comma = c == u',';
    if ((state == Normal || state == AfterRight) && comma) {
      fields.emplace_back();
      state = Normal;
    } else if (state == Normal && quote) {
      state = AfterLeft;
    } else if (state == Inside && quote) {
      state = AfterRight;
    } else {
      fields.back().push_back(c);
      if (state == AfterLeft) state = quote ? Normal : Inside;
      else if (state == AfterRight) state = quote ? Inside : Normal;
    }
  }
  return fields;
}

TEST(SplitCsvRow, AgreesWithTheStatesOnEveryShortText) {
  // Every text of up to eight units over a letter, a comma and a quote: the
  // texts with and without quotes, ends and runs of separators.
  constexpr char16_t kUnits[] = {u'a', u',', u'"'};
  for (std::size_t length = 0; length <= 8; ++length) {
    std::size_t combinations = 1;
    for (std::size_t i = 0; i < length; ++i) combinations *= 3;
    for (std::size_t n = 0; n < combinations; ++n) {
      std::u16string text;
      for (std::size_t rest = n, i = 0; i < length; ++i, rest /= 3) text.push_back(kUnits[rest % 3]);
      ASSERT_EQ(SplitCsvRow(text), SplitByStates(text)) << std::string(text.begin(), text.end());
    }
  }
}

struct FeatureNode {
  std::string bytes;
  IpaDicNode node;
  explicit FeatureNode(std::string text) : bytes(std::move(text)) {
    bytes.push_back('\0');
    node.FeatureData = reinterpret_cast<const std::uint8_t*>(bytes.data());
    node.FeatureEncoding = &Platform::Encoding::Utf8();
  }
};

TEST(NodeBase, FeatureIsDecodedOnceAndFieldsAreStable) {
  FeatureNode word("名詞,固有名詞,地域,一般,*,*,東京,トウキョウ,トーキョー");
  const std::u16string* feature = word.node.Feature();
  ASSERT_NE(feature, nullptr);
  EXPECT_EQ(*feature, u"名詞,固有名詞,地域,一般,*,*,東京,トウキョウ,トーキョー");
  const std::u16string& reading = word.node.GetFeatureAt(7);
  EXPECT_EQ(reading, u"トウキョウ");
  // Changing the bytes afterwards shows that nothing is decoded again.
  word.bytes[0] = 'X';
  EXPECT_EQ(word.node.Feature(), feature);
  EXPECT_EQ(&word.node.GetFeatureAt(7), &reading);
  EXPECT_EQ(word.node.GetFeatureAt(0), u"名詞");
  EXPECT_EQ(word.node.GetFeatureAt(8), u"トーキョー");
  EXPECT_EQ(word.node.GetFeatureAt(9), u"");
  EXPECT_EQ(word.node.GetFeatureAt(1000), u"");
  EXPECT_THROW(word.node.GetFeatureAt(-1), Platform::IndexOutOfRangeError);
}

TEST(NodeBase, FieldsReadFirstKeepTheTextToo) {
  FeatureNode word("名詞,サ変接続,*,*,*,*,変換,ヘンカン,ヘンカン");
  EXPECT_EQ(word.node.GetFeatureAt(7), u"ヘンカン");
  word.bytes[0] = 'X';
  ASSERT_NE(word.node.Feature(), nullptr);
  EXPECT_EQ(*word.node.Feature(), u"名詞,サ変接続,*,*,*,*,変換,ヘンカン,ヘンカン");
}

// Rows longer than a dictionary word's nine fields (a user dictionary may
// carry more) keep every field, in order, at a stable address.
TEST(NodeBase, RowsBeyondNineFieldsKeepEveryField) {
  FeatureNode word("f0,f1,f2,f3,f4,f5,f6,f7,f8,f9,a long tenth field,f11");
  const std::u16string& tenth = word.node.GetFeatureAt(10);
  EXPECT_EQ(tenth, u"a long tenth field");
  EXPECT_EQ(word.node.GetFeatureAt(8), u"f8");
  EXPECT_EQ(word.node.GetFeatureAt(9), u"f9");
  EXPECT_EQ(word.node.GetFeatureAt(11), u"f11");
  EXPECT_EQ(word.node.GetFeatureAt(12), u"");
  EXPECT_EQ(&word.node.GetFeatureAt(10), &tenth);
}

TEST(NodeBase, FieldsPastTheEndAreEmpty) {
  FeatureNode unknown("名詞,一般,*,*,*,*,*");  // an unknown word has seven fields
  EXPECT_EQ(unknown.node.GetFeatureAt(6), u"*");
  EXPECT_EQ(unknown.node.GetFeatureAt(7), u"");
  EXPECT_EQ(unknown.node.GetFeatureAt(8), u"");

  FeatureNode empty("");
  EXPECT_EQ(*empty.node.Feature(), u"");
  EXPECT_EQ(empty.node.GetFeatureAt(0), u"");
  EXPECT_EQ(empty.node.GetFeatureAt(1), u"");

  IpaDicNode bos;
  bos.Stat = NodeStat::Bos;
  EXPECT_EQ(bos.Feature(), nullptr);
  EXPECT_EQ(bos.GetFeatureAt(0), u"");
  // The cache is filled before the index is refused.
  EXPECT_THROW(bos.GetFeatureAt(-1), Platform::IndexOutOfRangeError);
  IpaDicNode noEncoding;
  const std::uint8_t bytes[] = {'a', 0};
  noEncoding.FeatureData = bytes;
  EXPECT_EQ(noEncoding.Feature(), nullptr);
}

TEST(NodeBase, ReleasedMappingRefusesTheFirstRead) {
  Morph::Core::MappingState mapping;
  FeatureNode read("名詞,一般");
  FeatureNode unread("動詞,自立");
  read.node.Mapping = &mapping;
  unread.node.Mapping = &mapping;
  IpaDicNode eos;
  eos.Stat = NodeStat::Eos;
  eos.Mapping = &mapping;
  ASSERT_NE(read.node.Feature(), nullptr);

  mapping.Released = true;
  try {
    unread.node.GetFeatureAt(0);
    FAIL() << "read unmapped bytes";
  } catch (const Platform::ObjectDisposedError& error) {
    EXPECT_EQ(error.ObjectName(), "Morph.Specialized.IpaDicTagger");
  }
  EXPECT_THROW(unread.node.Feature(), Platform::ObjectDisposedError);
  // What was decoded before the release stays readable; a node without
  // feature data never touched the mapping.
  EXPECT_EQ(read.node.GetFeatureAt(1), u"一般");
  EXPECT_EQ(eos.Feature(), nullptr);
}

TEST(NodeBase, DebugText) {
  IpaDicNode bos;
  bos.Stat = NodeStat::Bos;
  bos.IsBest = true;
  EXPECT_EQ(bos.ToString(),
            u"0 [Surface:BOS][Feature:][BPos:0][EPos:0][RCAttr:0][LCAttr:0][PosId:0][CharType:0]"
            u"[Stat:2][IsBest:True][Alpha:0][Beta:0][Prob:0][Cost:0]");

  FeatureNode word("名詞,固有名詞");
  const std::u16string text = u"東京";
  IpaDicNode& n = word.node;
  n.Surface = text;
  n.Id = 17;
  n.BPos = 1;
  n.EPos = 3;
  n.RCAttr = 1285;
  n.LCAttr = 1293;
  n.PosId = 44;
  n.CharType = 2;
  n.Alpha = -1.5f;
  n.Beta = 0.1f;
  n.Prob = 1e-10f;
  n.Cost = -9223372036854775807LL - 1;
  EXPECT_EQ(n.ToString(),
            u"17 [Surface:東京][Feature:名詞,固有名詞][BPos:1][EPos:3][RCAttr:1285][LCAttr:1293]"
            u"[PosId:44][CharType:2][Stat:0][IsBest:False][Alpha:-1.5][Beta:0.1][Prob:1e-10]"
            u"[Cost:-9223372036854775808]");

  IpaDicNode eos;
  eos.Stat = NodeStat::Eos;
  eos.Id = 1;
  eos.Surface = text;  // the label wins over any surface
  eos.Cost = 4496;
  EXPECT_EQ(eos.ToString().substr(0, 20), u"1 [Surface:EOS][Feat");
  EXPECT_NE(eos.ToString().find(u"[Stat:3][IsBest:False]"), std::u16string::npos);
  EXPECT_TRUE(eos.ToString().ends_with(u"[Cost:4496]"));
}

}  // namespace
