// Lattice levels 1 and 2: every connection kept as a path, and the marginal
// probabilities from the forward and backward scores.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "tests/analyzer/tagger_fixture.h"

namespace HarvelTest {
namespace {

using LevelTest = TaggerTest;

const std::u16string kTexts[] = {u"すもももももももものうち", u"漢字", u"テレビを見る", u"東京都に行った", u"のフォーマット", u""};

// Every node that the search connected: the lookup chains and EOS.
std::vector<const IpaDicNode*> ConnectedNodes(const Morph::Lattice<IpaDicNode>& lattice) {
  std::vector<const IpaDicNode*> out;
  for (std::size_t p = 0; p < lattice.BeginNodes.size(); ++p) {
    for (const IpaDicNode* n : BeginChain(lattice, p)) out.push_back(n);
  }
  return out;
}

std::size_t EndChainSize(const Morph::Lattice<IpaDicNode>& lattice, std::int32_t pos) {
  std::size_t n = 0;
  for (const IpaDicNode* l = lattice.EndNodes[static_cast<std::size_t>(pos)]; l != nullptr; l = l->EndNext) ++n;
  return n;
}

std::vector<std::uint32_t> BestIds(const Morph::Lattice<IpaDicNode>& lattice) {
  std::vector<std::uint32_t> ids;
  for (const IpaDicNode* n : lattice.BestNodes) ids.push_back(n->Id);
  return ids;
}

TEST_F(LevelTest, EveryLevelFindsTheSamePath) {
  for (const std::u16string& text : kTexts) {
    const auto level0 = ParseToLattice(text, 0);
    for (const IpaDicNode* n : ConnectedNodes(*level0)) {
      EXPECT_EQ(n->LeftPaths, nullptr);
      EXPECT_EQ(n->RightPaths, nullptr);
    }
    const auto nodes0 = ConnectedNodes(*level0);
    for (const std::int32_t level : {1, 2}) {
      const auto lattice = ParseToLattice(text, level);
      EXPECT_EQ(BestIds(*lattice), BestIds(*level0)) << Utf8(text) << " level " << level;
      // Level 0 shares one scan among nodes of one position and context id;
      // the levels with paths scan for every node. Both must choose alike.
      const auto nodes = ConnectedNodes(*lattice);
      ASSERT_EQ(nodes.size(), nodes0.size());
      for (std::size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_EQ(nodes[i]->Prev->Id, nodes0[i]->Prev->Id) << Utf8(text) << " node " << nodes[i]->Id;
        EXPECT_EQ(nodes[i]->Cost, nodes0[i]->Cost);
      }
    }
  }
}

TEST_F(LevelTest, PathsRecordEveryConnectionWithItsStepCost) {
  for (const std::u16string& text : kTexts) {
    const auto lattice = ParseToLattice(text, 1);
    for (const IpaDicNode* r : ConnectedNodes(*lattice)) {
      std::size_t paths = 0;
      std::int64_t cheapest = INT64_MAX;
      for (const auto* path = r->LeftPaths; path != nullptr; path = path->LeftNext, ++paths) {
        EXPECT_EQ(path->RNode, r);
        EXPECT_EQ(path->LNode->EPos, r->BPos);
        // The path is also on its left node's chain of right paths.
        bool onLeft = false;
        for (const auto* back = path->LNode->RightPaths; back != nullptr; back = back->RightNext) {
          onLeft = onLeft || back == path;
        }
        EXPECT_TRUE(onLeft);
        cheapest = std::min(cheapest, path->LNode->Cost + path->Cost);
      }
      EXPECT_EQ(paths, EndChainSize(*lattice, r->BPos)) << "node " << r->Id;
      // The step excludes the left node's own cost.
      EXPECT_EQ(r->Cost, cheapest) << "node " << r->Id;
    }
  }
}

TEST_F(LevelTest, MarginalsOfTheWordsOverEachCodeUnitSumToOne) {
  for (const std::u16string& text : kTexts) {
    const auto lattice = ParseToLattice(text, 2);
    EXPECT_EQ(lattice->EosNode->Prob, 1.0f);
    EXPECT_EQ(lattice->BosNode->Prob, 0.0f);
    EXPECT_EQ(lattice->Z, lattice->EosNode->Alpha);
    // Every path from BOS to EOS covers each code unit with exactly one word.
    std::vector<double> covered(text.size(), 0.0);
    for (const IpaDicNode* n : ConnectedNodes(*lattice)) {
      EXPECT_GE(n->Prob, 0.0f);
      EXPECT_LE(n->Prob, 1.0001f);
      for (std::int32_t k = n->BPos; k < n->EPos; ++k) covered[static_cast<std::size_t>(k)] += n->Prob;
    }
    for (std::size_t k = 0; k < covered.size(); ++k) EXPECT_NEAR(covered[k], 1.0, 1e-3) << Utf8(text) << " unit " << k;
  }
}

// Among equally cheap left neighbours the search keeps the one looked up at
// the greatest position, and among those the one connected last (for nodes
// of one lookup, the one made first).
TEST_F(LevelTest, TiesGoToTheLatestLookupThenTheLastConnected) {
  std::size_t tiesAcrossPositions = 0;
  for (const std::u16string text : {u"のフォーマット", u"新国", u"行場一", u"すもももももももものうち"}) {
    const auto lattice = ParseToLattice(text, 1);
    for (const IpaDicNode* r : ConnectedNodes(*lattice)) {
      std::int64_t least = INT64_MAX;
      for (const auto* path = r->LeftPaths; path != nullptr; path = path->LeftNext) {
        least = std::min(least, path->LNode->Cost + path->Cost);
      }
      const IpaDicNode* expected = nullptr;
      std::set<std::int32_t> tiedPositions;
      for (const auto* path = r->LeftPaths; path != nullptr; path = path->LeftNext) {
        const IpaDicNode* l = path->LNode;
        if (l->Cost + path->Cost != least) continue;
        tiedPositions.insert(l->BPos);
        if (expected == nullptr || l->BPos > expected->BPos || (l->BPos == expected->BPos && l->Id < expected->Id)) {
          expected = l;
        }
      }
      EXPECT_EQ(r->Prev, expected) << Utf8(text) << " node " << r->Id;
      if (tiedPositions.size() > 1) ++tiesAcrossPositions;
    }
  }
  // のフォーマット has equally cheap neighbours looked up at 2 and at 3.
  EXPECT_GT(tiesAcrossPositions, 0u);
}

TEST_F(LevelTest, PathDebugText) {
  const auto lattice = ParseToLattice(u"すもももももももものうち", 1);
  const Morph::LatticePath<IpaDicNode>* negative = nullptr;
  for (const IpaDicNode* r : ConnectedNodes(*lattice)) {
    for (const auto* path = r->LeftPaths; path != nullptr && negative == nullptr; path = path->LeftNext) {
      if (path->Cost < 0) negative = path;
    }
  }
  ASSERT_NE(negative, nullptr);
  const std::string digits = std::to_string(-negative->Cost);
  const std::u16string expected = u"[Cost:-" + std::u16string(digits.begin(), digits.end()) + u"][Prob:0][LNode:" +
                                  negative->LNode->ToString() + u"][RNode;" + negative->RNode->ToString() + u"]";
  EXPECT_EQ(Utf8(negative->ToString()), Utf8(expected));
}

}  // namespace
}  // namespace HarvelTest
