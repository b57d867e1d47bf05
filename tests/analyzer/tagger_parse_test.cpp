// Parsing whole texts with the built dictionary: the words of the best path,
// their positions and costs, and the faults a text can raise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/errors.h"
#include "tests/analyzer/tagger_fixture.h"

namespace HarvelTest {
namespace {

using ParseTest = TaggerTest;

// Every node of a lattice must view its own stretch of the lattice's text;
// a byte cursor that drifts from the code units breaks this first.
void ExpectSurfacesInPlace(const Morph::Lattice<IpaDicNode>& lattice) {
  const std::u16string_view text = lattice.Text();
  for (std::size_t p = 0; p + 1 < lattice.BeginNodes.size(); ++p) {
    for (const IpaDicNode* n : BeginChain(lattice, p)) {
      ASSERT_EQ(n->BPos, static_cast<std::int32_t>(p));
      ASSERT_EQ(n->EPos, n->BPos + n->SpanLength);
      ASSERT_GE(n->SurfaceLength, 1);
      ASSERT_EQ(n->Surface.data(), text.data() + n->EPos - n->SurfaceLength) << "node " << n->Id;
      ASSERT_EQ(n->Surface.size(), static_cast<std::size_t>(n->SurfaceLength));
    }
  }
}

TEST_F(ParseTest, BestPathWordsAndTotalCost) {
  struct Case {
    std::u16string text;
    std::vector<std::string> words;
    std::int64_t eosCost;
  };
  const Case cases[] = {
      {u"すもももももももものうち", {"すもも", "も", "もも", "も", "もも", "の", "うち"}, 21245},
      {u"漢字", {"漢字"}, 4496},
  };
  for (const Case& c : cases) {
    auto lattice = ParseToLattice(c.text);
    const Morph::ParseResult<IpaDicNode> words = Parse(c.text);
    EXPECT_EQ(Surfaces(words), c.words) << Utf8(c.text);
    EXPECT_EQ(lattice->EosNode->Cost, c.eosCost) << Utf8(c.text);
    // The words tile the text and are linked left to right.
    const IpaDicNode* expectedPrev = nullptr;
    for (const IpaDicNode* word : words) {
      EXPECT_TRUE(word->IsBest);
      if (expectedPrev != nullptr) {
        EXPECT_EQ(word->Prev, expectedPrev);
        EXPECT_EQ(expectedPrev->Next, word);
      }
      EXPECT_NE(word->Stat, Morph::NodeStat::Bos);
      EXPECT_NE(word->Stat, Morph::NodeStat::Eos);
      expectedPrev = word;
    }
    ExpectSurfacesInPlace(*lattice);
  }
}

TEST_F(ParseTest, TextWithoutWordsConnectsEosToBos) {
  // -434 is the matrix entry for context ids 0 and 0.
  for (const std::u16string text : {u"", u" ", u"  \t\v\n "}) {
    EXPECT_TRUE(Parse(text).empty()) << Utf8(text);
    auto lattice = ParseToLattice(text);
    EXPECT_EQ(lattice->EosNode->Prev, lattice->BosNode);
    EXPECT_EQ(lattice->BosNode->Next, lattice->EosNode);
    EXPECT_EQ(lattice->EosNode->Cost, -434);
    EXPECT_EQ(lattice->EosNode->BPos, 0);
    EXPECT_EQ(lattice->EosNode->EPos, 0);
    EXPECT_TRUE(lattice->BestNodes.empty());
  }
}

TEST_F(ParseTest, SkippedSpacesBelongToTheSpanNotTheSurface) {
  struct Case {
    std::u16string text;
    std::vector<std::int32_t> bpos, epos, surfaceLength;
    std::int32_t eosPos;
  };
  const Case cases[] = {
      // Trailing spaces end no node: EOS joins where the last word ends.
      {u"漢字   ", {0}, {2}, {2}, 2},
      // A word after spaces begins where the spaces begin.
      {u"  漢字", {0}, {4}, {2}, 4},
      {u"漢字 \t漢字 ", {0, 2}, {2, 6}, {2, 2}, 6},
  };
  for (const Case& c : cases) {
    const auto words = Parse(c.text);
    ASSERT_EQ(words.size(), c.bpos.size()) << Utf8(c.text);
    for (std::size_t i = 0; i < words.size(); ++i) {
      EXPECT_EQ(words[i]->BPos, c.bpos[i]) << Utf8(c.text) << " word " << i;
      EXPECT_EQ(words[i]->EPos, c.epos[i]) << Utf8(c.text) << " word " << i;
      EXPECT_EQ(words[i]->SurfaceLength, c.surfaceLength[i]);
      EXPECT_EQ(Utf8(words[i]->Surface), "漢字");
    }
    auto lattice = ParseToLattice(c.text);
    EXPECT_EQ(lattice->EosNode->BPos, c.eosPos);
    EXPECT_EQ(lattice->EosNode->EPos, c.eosPos);
  }
}

TEST_F(ParseTest, NodesAreNumberedInCreationOrderPerLattice) {
  for (int round = 0; round < 2; ++round) {
    auto lattice = ParseToLattice(u"すもももももももものうち");
    EXPECT_EQ(lattice->BosNode->Id, 0u);
    EXPECT_EQ(lattice->EosNode->Id, 1u);
    // The chain is newest first, so its last node is the first one made.
    const auto chain = BeginChain(*lattice, 0);
    ASSERT_FALSE(chain.empty());
    EXPECT_EQ(chain.back()->Id, 2u);
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) EXPECT_EQ(chain[i]->Id, chain[i + 1]->Id + 1);
  }
}

TEST_F(ParseTest, EquallyCheapHomographsResolveToTheFirstToken) {
  struct Case {
    std::u16string text;
    std::string word;
    std::string reading;
  };
  const Case cases[] = {
      {u"新国", "新国", "ニックニ"},
      {u"行場一", "行場", "イキバ"},
  };
  for (const Case& c : cases) {
    const auto words = Parse(c.text);
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(Utf8(words[0]->Surface), c.word);
    EXPECT_EQ(Utf8(words[0]->GetFeatureAt(7)), c.reading) << Utf8(c.text);
  }
}

TEST_F(ParseTest, CharactersOutsideTheBmpKeepLaterLookupsAligned) {
  const std::u16string tail = u"すもももももももものうち";
  auto plain = ParseToLattice(tail);
  // One pair, and a run of pairs long enough that the fallback word takes a
  // high half alone, so a lookup starts on a low half.
  std::u16string longRun;
  for (int i = 0; i < 30; ++i) longRun += u"\U00020BB7";
  for (const std::u16string& head : {std::u16string(u"\U00020BB7"), longRun}) {
    auto mixed = ParseToLattice(head + tail);
    ExpectSurfacesInPlace(*mixed);
    const std::size_t shift = head.size();
    for (std::size_t p = 0; p < tail.size(); ++p) {
      const auto expected = BeginChain(*plain, p);
      const auto actual = BeginChain(*mixed, p + shift);
      if (expected.empty() || actual.empty()) continue;  // reachable in one text only
      std::vector<std::string> want, got;
      for (const IpaDicNode* n : expected) want.push_back(Utf8(n->Surface) + "/" + Utf8(*n->Feature()));
      for (const IpaDicNode* n : actual) got.push_back(Utf8(n->Surface) + "/" + Utf8(*n->Feature()));
      EXPECT_EQ(got, want) << "position " << p;
    }
    const auto words = tagger->Parse((head + tail).data(), static_cast<std::int32_t>(head.size() + tail.size()));
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(Utf8(words[words.size() - 1]->Surface), "うち");
  }
}

TEST_F(ParseTest, RefusedArgumentsAndTexts) {
  try {
    tagger->Parse(u"漢字", -1);
    FAIL() << "negative length accepted";
  } catch (const Platform::ArgumentOutOfRangeError& e) {
    EXPECT_EQ(e.ParamName(), "length");
  }
  for (const std::int32_t level : {3, -1}) {
    try {
      ParseToLattice(u"漢字", level);
      FAIL() << "level " << level << " accepted";
    } catch (const Platform::ArgumentOutOfRangeError& e) {
      EXPECT_EQ(e.ParamName(), "LatticeLevel");
    }
  }
  // U+FFFF has no character-table entry wherever the lookup meets it.
  for (const std::u16string text : {u"\uFFFF", u"漢字\uFFFF", u" \uFFFF", u"テレ\uFFFF"}) {
    EXPECT_THROW(Parse(text), Platform::IndexOutOfRangeError) << Utf8(text);
  }
}

TEST_F(ParseTest, LineOfSeveralMegabytesParses) {
  // Words far apart keep the lattice small while the encoded line is large;
  // the byte buffer alone would overflow a thread's stack.
  const std::u16string unit = u"漢字" + std::u16string(998, u' ');
  std::u16string text;
  while (text.size() < 5'000'000) text += unit;
  const auto words = Parse(text);
  EXPECT_EQ(words.size(), text.size() / unit.size());
  EXPECT_EQ(words[words.size() - 1]->EPos, static_cast<std::int32_t>(text.size()) - 998);
}

}  // namespace
}  // namespace HarvelTest
