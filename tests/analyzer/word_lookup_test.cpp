// Word lookup at one position, seen through the chain it leaves in the
// lattice (BeginNodes[0] is exactly the chain that lookup returned at 0).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/analyzer/tagger_fixture.h"

namespace HarvelTest {
namespace {

using LookupTest = TaggerTest;
using Morph::NodeStat;

// One node of a chain as the assertions need it.
struct Seen {
  std::string surface;
  std::int32_t spanLength;
  NodeStat stat;
  bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& s) {
  return out << "{" << s.surface << ", span " << s.spanLength << ", stat " << static_cast<int>(s.stat) << "}";
}

std::vector<Seen> Chain(const Morph::Lattice<IpaDicNode>& lattice) {
  std::vector<Seen> out;
  for (const IpaDicNode* n : BeginChain(lattice, 0)) out.push_back({Utf8(n->Surface), n->SpanLength, n->Stat});
  return out;
}

// n copies of one node description.
std::vector<Seen> Times(int n, const Seen& s) { return std::vector<Seen>(static_cast<std::size_t>(n), s); }

std::vector<Seen> Join(std::initializer_list<std::vector<Seen>> parts) {
  std::vector<Seen> out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

constexpr NodeStat kKnown = NodeStat::KnownWord;
constexpr NodeStat kUnknown = NodeStat::UnknownWord;

TEST_F(LookupTest, ChainsInNewestFirstOrder) {
  const std::string alphabet = "abcdefghijklmnopqrstuvwxyz";
  struct Case {
    std::u16string text;
    std::vector<Seen> chain;
  };
  const Case cases[] = {
      // KANJI does not invoke unknown words once the dictionary has some.
      {u" 漢字", {{"漢字", 3, kKnown}, {"漢", 2, kKnown}}},
      // KATAKANA (group, length 2, invoke): prefix words longest first, then
      // the group word, then the dictionary words longest first; six
      // unknown-word tokens each.
      {u"テレビ",
       Join({Times(6, {"テレ", 2, kUnknown}), Times(6, {"テ", 1, kUnknown}), Times(6, {"テレビ", 3, kUnknown}),
             {{"テレビ", 3, kKnown}, {"テレ", 2, kKnown}}})},
      // A run of exactly two: the prefix word of length 2 would repeat the
      // group word, so only the one of length 1 is made.
      {u"ヂヂ漢", Join({Times(6, {"ヂ", 1, kUnknown}), Times(6, {"ヂヂ", 2, kUnknown})})},
      {u"ヂ", Times(6, {"ヂ", 1, kUnknown})},
      // 26 letters are one more than a group may hold: only the fallback.
      {std::u16string(alphabet.begin(), alphabet.end()), Times(6, {"a", 1, kUnknown})},
      // CR is DEFAULT, not SPACE: a word of its own, grouped with the next CR.
      {u"\r", {{"\r", 1, kUnknown}}},
      {u"\r\r", {{"\r\r", 2, kUnknown}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Chain(*ParseToLattice(c.text)), c.chain) << Utf8(c.text);
  }
}

TEST_F(LookupTest, ChainCarriesTokenData) {
  auto lattice = ParseToLattice(u"テレビ");
  const auto chain = BeginChain(*lattice, 0);
  ASSERT_EQ(chain.size(), 20u);
  // Tokens of one word come last token first, so the feature texts of the six
  // KATAKANA unknown words repeat in reverse token order for each length.
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(chain[i]->FeatureData, chain[6 + i]->FeatureData);
    EXPECT_EQ(chain[i]->FeatureData, chain[12 + i]->FeatureData);
  }
  // unk.dic's KATAKANA tokens run from 名詞,一般 (cost 9461) to 感動詞 (14138).
  EXPECT_EQ(Utf8(chain[0]->GetFeatureAt(0)), "感動詞");
  EXPECT_EQ(chain[0]->WCost, 14138);
  EXPECT_EQ(Utf8(chain[5]->GetFeatureAt(1)), "一般");
  EXPECT_EQ(chain[5]->WCost, 9461);
  EXPECT_EQ(chain[5]->LCAttr, 1285);
  EXPECT_EQ(chain[5]->RCAttr, 1285);
  for (const IpaDicNode* n : chain) {
    EXPECT_EQ(n->CharType, 7u) << n->Id;  // KATAKANA
    EXPECT_EQ(n->FeatureEncoding, &Platform::Encoding::Utf8());
  }
  EXPECT_EQ(Utf8(chain[18]->GetFeatureAt(7)), "テレビ");
  // All nodes of one match share one surface.
  EXPECT_EQ(chain[0]->Surface.data(), chain[5]->Surface.data());
}

TEST_F(LookupTest, SpacesToTheEndOrToTheWindowEdgeGiveNoNode) {
  const std::u16string window(65535, u' ');
  struct Case {
    std::u16string text;
    bool found;
  };
  const Case cases[] = {
      {u"   ", false},
      {u" \t\v\n", false},
      // The skip never looks past 65,535 code units, even if a word follows.
      {window + u"漢字", false},
      {window.substr(1) + u"漢字", true},
  };
  for (const Case& c : cases) {
    auto lattice = ParseToLattice(c.text);
    EXPECT_EQ(lattice->BeginNodes[0] != nullptr, c.found) << c.text.size() << " units";
  }
}

}  // namespace
}  // namespace HarvelTest
