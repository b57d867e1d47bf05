// The left neighbours of one lattice position, gathered once and scanned for
// every right node connected there.
//
// The chain EndNodes[pos] is copied into an array of {cost, node, right
// context id}, in chain order, so a scan reads neither a node nor a link. The
// chain does not change while the nodes of pos are connected (every node spans
// at least one code unit), so one gathering serves them all.
//
// Thinning the set (dropping, of the nodes that share a right-context id, all
// but the cheapest) was tried and measured: it removed a third of the scan's
// steps but none of its cache misses, which are per distinct matrix entry, and
// the bookkeeping cost more instructions than it saved.
//
// Scratch of one search: not thread-safe, allocation-free once its array has
// grown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Morph::Core {

template <class TNode>
class LeftSet {
 public:
  struct Left {
    std::int64_t cost;
    TNode* node;
    std::uint32_t rcAttr;
  };

  LeftSet() { lefts_.reserve(64); }

  // Every node of the chain, in chain order.
  void Gather(TNode* chain) {
    lefts_.clear();
    for (TNode* l = chain; l != nullptr; l = l->EndNext) lefts_.push_back({l->Cost, l, l->RCAttr});
  }

  std::span<const Left> Lefts() const noexcept { return lefts_; }
  // The first node of the chain.
  TNode* Head() const noexcept { return lefts_.front().node; }

  // The first left node, in chain order, of least cost + row[its right-context
  // id]; `cost` receives that sum. Null only for an empty set.
  const Left* Cheapest(const std::int16_t* row, std::int64_t& cost) const noexcept {
    std::int64_t best = INT64_MAX;
    const Left* chosen = nullptr;
    for (const Left* l = lefts_.data(), *end = l + lefts_.size(); l != end; ++l) {
      const std::int64_t total = l->cost + row[l->rcAttr];
      // Both selects become conditional moves: which left node is cheapest
      // follows no pattern, and a branch here mispredicted often enough to
      // cost more than the scan's loads. Choosing the node before the cost
      // lets both moves share one compare, two instructions fewer a step.
      const bool less = total < best;
      chosen = less ? l : chosen;
      best = less ? total : best;
    }
    cost = best;
    return chosen;
  }

 private:
  std::vector<Left> lefts_;
};

}  // namespace Morph::Core
