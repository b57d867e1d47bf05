#include "analyzer/core/left_set.h"
#include "analyzer/ipa_dic_node.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using Morph::Core::LeftSet;
using Morph::Specialized::IpaDicNode;

// Chains the nodes through EndNext in vector order.
IpaDicNode* Chain(std::vector<IpaDicNode>& nodes) {
  for (std::size_t i = 0; i + 1 < nodes.size(); ++i) nodes[i].EndNext = &nodes[i + 1];
  return nodes.empty() ? nullptr : &nodes.front();
}

TEST(LeftSet, GathersTheChainInOrder) {
  std::vector<IpaDicNode> nodes(3);
  const std::int64_t costs[] = {7, -3, 7};
  const std::uint16_t ids[] = {2, 0, 2};
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    nodes[i].Cost = costs[i];
    nodes[i].RCAttr = ids[i];
  }
  LeftSet<IpaDicNode> set;
  set.Gather(Chain(nodes));
  ASSERT_EQ(set.Lefts().size(), 3u);
  EXPECT_EQ(set.Head(), &nodes[0]);
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    EXPECT_EQ(set.Lefts()[i].node, &nodes[i]);
    EXPECT_EQ(set.Lefts()[i].cost, costs[i]);
    EXPECT_EQ(set.Lefts()[i].rcAttr, ids[i]);
  }
  // A second gathering replaces the first.
  std::vector<IpaDicNode> one(1);
  set.Gather(Chain(one));
  ASSERT_EQ(set.Lefts().size(), 1u);
  EXPECT_EQ(set.Head(), &one[0]);
}

// The scan picks its node by conditional moves; it must pick what the plain
// strict-less loop picks, ties included (the first in chain order), for
// costs near both ends of the 64-bit range.
TEST(LeftSet, CheapestIsTheFirstOfTheLeastTotals) {
  std::mt19937 random(11);
  const std::int64_t extremes[] = {0, -1, INT64_MAX - 65536, INT64_MIN + 65536, 1 << 20};
  std::vector<std::int16_t> row(8);
  for (int round = 0; round < 2000; ++round) {
    std::vector<IpaDicNode> nodes(1 + random() % 12);
    for (IpaDicNode& n : nodes) {
      // Few distinct costs and entries, so that equal totals are common.
      n.Cost = random() % 7 == 0 ? extremes[random() % std::size(extremes)] : static_cast<std::int64_t>(random() % 4);
      n.RCAttr = static_cast<std::uint16_t>(random() % row.size());
    }
    for (std::int16_t& e : row) e = static_cast<std::int16_t>(static_cast<int>(random() % 5) - 2);
    LeftSet<IpaDicNode> set;
    set.Gather(Chain(nodes));

    const IpaDicNode* expected = nullptr;
    std::int64_t least = INT64_MAX;
    for (const IpaDicNode& n : nodes) {
      const std::int64_t total = n.Cost + row[n.RCAttr];
      if (total < least) {
        least = total;
        expected = &n;
      }
    }
    std::int64_t cost = 0;
    const auto* chosen = set.Cheapest(row.data(), cost);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->node, expected) << "round " << round;
    EXPECT_EQ(cost, least) << "round " << round;
  }
}

}  // namespace
