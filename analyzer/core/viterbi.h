// The best-path search over a lattice, and the owner of word lookup and the
// cost matrix.
//
// One Viterbi lives with its tagger: it owns the Tokenizer (dictionaries, the
// character table, the unknown-word tokens) and the Connector (matrix.bin),
// which the tagger's load sequence fills, and after that it is only read:
// Analyze keeps every bit of a parse in the lattice it is given and in one byte
// buffer of its own, so concurrent parses need no lock (Dispose must not race
// them).
//
// Cost: the text is encoded once; Lookup runs only where some node ends; each
// connection is one matrix read and 64-bit integer arithmetic. Level 0, the
// only one the tool uses, is a separate instantiation of the search with no
// path bookkeeping at all; paths and floating point exist only at levels 1
// and 2. Nothing recurses, so the length of a line is bounded by memory, not
// by the stack.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "analyzer/core/connector.h"
#include "analyzer/core/left_set.h"
#include "analyzer/core/encoded_text.h"
#include "analyzer/core/tokenizer.h"
#include "analyzer/lattice.h"
#include "platform/errors.h"

namespace Morph::Core {

template <class TNode>
class Viterbi {
 public:
  Viterbi() = default;
  Viterbi(const Viterbi&) = delete;
  Viterbi& operator=(const Viterbi&) = delete;
  ~Viterbi() { Dispose(); }

  Core::Tokenizer<TNode>& GetTokenizer() noexcept { return tokenizer_; }
  const Core::Tokenizer<TNode>& GetTokenizer() const noexcept { return tokenizer_; }
  Core::Connector<TNode>& GetConnector() noexcept { return connector_; }
  const Core::Connector<TNode>& GetConnector() const noexcept { return connector_; }

  // Fills the lattice from its own copy of the text. A level outside 0..2 is
  // refused before anything is encoded or looked up.
  void Analyze(Lattice<TNode>& lattice) const {
    switch (lattice.Param.LatticeLevel) {
      case 0:
        DoViterbi<false>(lattice);
        break;
      case 1:
        DoViterbi<true>(lattice);
        break;
      case 2:
        DoViterbi<true>(lattice);
        ForwardBackward(lattice);
        break;
      default:
        throw Platform::ArgumentOutOfRangeError("LatticeLevel");
    }
    WalkBestPath(lattice);
  }

  // Releases the tokenizer's dictionaries, then the matrix; idempotent.
  void Dispose() noexcept {
    if (disposed_) return;
    tokenizer_.Dispose();
    connector_.Dispose();
    disposed_ = true;
  }
  bool Disposed() const noexcept { return disposed_; }

 private:
  // The cost of a path can never pass this: the largest 64-bit value less the
  // largest 32-bit one, so adding any step to a capped cost cannot overflow,
  // and it lies below best's starting value, so every node gets a Prev.
  static constexpr std::int64_t kCostCap = INT64_MAX - INT32_MAX;

  // Lines up to this many encoded bytes keep their buffer on the stack; longer
  // ones take it from the heap, so a line of megabytes cannot exhaust the stack.
  static constexpr std::size_t kStackBytes = 8192;

  // Defined below the class, so not inline: where its instantiation is
  // declared extern, no other file compiles the search again.
  template <bool kAllPaths>
  void DoViterbi(Lattice<TNode>& lattice) const;

  // The cheapest left neighbour for one left-context id, before the right
  // node's own word cost: the first left node of least cost plus matrix
  // entry (the connector's cost less the word cost it adds).
  struct Cheapest {
    std::uint16_t lcAttr;
    std::int64_t cost;
    TNode* left;
  };

  void Scan(const LeftSet<TNode>& lefts, const TNode& r, Cheapest& out) const {
    // For one right node the entries of every left id lie in one row.
    std::int64_t cost;
    const auto* chosen = lefts.Cheapest(connector_.Row(r.LCAttr), cost);
    // Written field by field: a whole-struct copy out of a temporary stalled
    // on store forwarding, measurably.
    out.lcAttr = r.LCAttr;
    out.cost = cost;
    out.left = chosen->node;
  }

  template <bool kAllPaths>
  void ConnectChain(Lattice<TNode>& lattice, std::int32_t pos, const LeftSet<TNode>& lefts, TNode* chain) const {
    // Nodes of one position often share a left-context id (the tokens of one
    // unknown-word category recur for every length), and at level 0 the
    // choice depends on nothing else, so each id is scanned once.
    std::array<Cheapest, 16> seen;
    std::size_t seenCount = 0;
    for (TNode* r = chain; r != nullptr; r = r->BeginNext) {
      if constexpr (kAllPaths) {
        ConnectWithPaths(lattice, lefts, r);
      } else {
        const Cheapest* best = nullptr;
        for (std::size_t i = 0; i < seenCount && best == nullptr; ++i) {
          if (seen[i].lcAttr == r->LCAttr) best = &seen[i];
        }
        Cheapest scanned;
        if (best == nullptr) {
          Cheapest& slot = seenCount < seen.size() ? seen[seenCount++] : scanned;
          Scan(lefts, *r, slot);
          best = &slot;
        }
        // Adding the word cost keeps the first least total first, unless
        // even the least total reaches the cap: then every total is the cap
        // and the first of the chain wins.
        const std::int64_t total = best->cost + r->WCost;
        if (total < kCostCap) {
          r->Prev = best->left;
          r->Cost = total;
        } else {
          r->Prev = lefts.Head();
          r->Cost = kCostCap;
        }
      }
      Place(lattice, pos, r);
    }
  }

  // Levels 1 and 2 record every connection, so there is nothing to share.
  void ConnectWithPaths(Lattice<TNode>& lattice, const LeftSet<TNode>& lefts, TNode* r) const {
    std::int64_t best = INT64_MAX;
    const typename LeftSet<TNode>::Left* chosen = nullptr;
    for (const auto& l : lefts.Lefts()) {
      const std::int32_t step = connector_.Cost(*l.node, *r);
      std::int64_t total = l.cost + step;
      if (total > kCostCap) total = kCostCap;
      // Strictly less: among equal totals the first of the chain (the one
      // connected last) wins, which is what fixes the homograph order.
      if (total < best) {
        best = total;
        chosen = &l;
      }
      LatticePath<TNode>* path = lattice.NewPath();
      path->RNode = r;
      path->LNode = l.node;
      path->Cost = step;
      path->LeftNext = r->LeftPaths;
      r->LeftPaths = path;
      path->RightNext = l.node->RightPaths;
      l.node->RightPaths = path;
    }
    r->Prev = chosen->node;
    r->Cost = best;
  }

  static void Place(Lattice<TNode>& lattice, std::int32_t pos, TNode* r) {
    r->BPos = pos;
    r->EPos = pos + r->SpanLength;
    if (r->Stat != NodeStat::Eos) {
      TNode*& head = lattice.EndNodes[static_cast<std::size_t>(r->EPos)];
      r->EndNext = head;
      head = r;
    }
  }

  // The stack is filled from the last word back to the first, so its top is
  // the first word of the text; BOS and EOS are not on it.
  static void WalkBestPath(Lattice<TNode>& lattice) {
    TNode* n = lattice.EosNode->Prev;
    n->Next = lattice.EosNode;
    while (n->Prev != nullptr) {
      n->IsBest = true;
      n->Prev->Next = n;
      lattice.BestNodes.push_back(n);
      n = n->Prev;
    }
  }

  static void ForwardBackward(Lattice<TNode>& lattice) {
    const double theta = static_cast<double>(lattice.Param.Theta);
    const std::size_t slots = lattice.BeginNodes.size();
    for (std::size_t p = 0; p < slots; ++p) {
      for (TNode* n = lattice.BeginNodes[p]; n != nullptr; n = n->BeginNext) CalcAlpha(n, theta);
    }
    for (std::size_t p = slots; p-- > 0;) {
      for (TNode* n = lattice.EndNodes[p]; n != nullptr; n = n->EndNext) CalcBeta(n, theta);
    }
    lattice.Z = lattice.EosNode->Alpha;
    for (std::size_t p = 0; p < slots; ++p) {
      for (TNode* n = lattice.BeginNodes[p]; n != nullptr; n = n->BeginNext) {
        const float exponent = n->Alpha + n->Beta - lattice.Z;
        n->Prob = static_cast<float>(std::exp(static_cast<double>(exponent)));
      }
    }
  }

  // Each partial sum is stored as a float before the next path is added, so
  // the rounding matches a float field updated in place.
  static void CalcAlpha(TNode* node, double theta) {
    node->Alpha = 0.0f;
    bool first = true;
    for (const LatticePath<TNode>* path = node->LeftPaths; path != nullptr; path = path->LeftNext) {
      const double v = static_cast<double>(path->Cost) * -theta + static_cast<double>(path->LNode->Alpha);
      node->Alpha = static_cast<float>(first ? v : LogSumExp(node->Alpha, v));
      first = false;
    }
  }

  static void CalcBeta(TNode* node, double theta) {
    node->Beta = 0.0f;
    bool first = true;
    for (const LatticePath<TNode>* path = node->RightPaths; path != nullptr; path = path->RightNext) {
      const double v = static_cast<double>(path->Cost) * -theta + static_cast<double>(path->RNode->Beta);
      node->Beta = static_cast<float>(first ? v : LogSumExp(node->Beta, v));
      first = false;
    }
  }

  // Past a gap of 50 the smaller term no longer changes a double's result;
  // skipping it also keeps exp() away from underflow.
  static double LogSumExp(double x, double y) {
    const double lo = x < y ? x : y;
    const double hi = x < y ? y : x;
    if (hi > lo + 50.0) return hi;
    return hi + std::log(std::exp(lo - hi) + 1.0);
  }

  Core::Tokenizer<TNode> tokenizer_;
  Core::Connector<TNode> connector_;
  bool disposed_ = false;
};

template <class TNode>
template <bool kAllPaths>
void Viterbi<TNode>::DoViterbi(Lattice<TNode>& lattice) const {
  const std::u16string_view text = lattice.Text();
  const std::int32_t length = lattice.Length();
  const Platform::Encoding& encoding = *tokenizer_.Encoding;

  const std::size_t byteCount = encoding.GetByteCount(text);
  std::array<std::uint8_t, kStackBytes> stackBytes;
  std::unique_ptr<std::uint8_t[]> heapBytes;
  std::uint8_t* bytes = stackBytes.data();
  if (byteCount > kStackBytes) {
    heapBytes = std::make_unique_for_overwrite<std::uint8_t[]>(byteCount);
    bytes = heapBytes.get();
  }
  if (byteCount != 0) encoding.GetBytes(text, bytes);

  const EncodedText encoded(text, {bytes, byteCount}, encoding);
  auto newNode = [&lattice] { return lattice.NumberedNodeFactory(); };

  LeftSet<TNode> lefts;
  TextCursor at = encoded.Begin();
  for (std::int32_t pos = 0; pos < length; ++pos) {
    if (lattice.EndNodes[static_cast<std::size_t>(pos)] != nullptr) {
      TNode* chain = tokenizer_.Lookup(encoded, at, lattice.Param, newNode);
      lattice.BeginNodes[static_cast<std::size_t>(pos)] = chain;
      if (chain != nullptr) {
        lefts.Gather(lattice.EndNodes[static_cast<std::size_t>(pos)]);
        ConnectChain<kAllPaths>(lattice, pos, lefts, chain);
      }
    }
    encoded.Advance(at);
  }

  // Trailing SPACE-category code units end no node, so EOS joins the path
  // where the last word ends, not at the length.
  std::int32_t p = length;
  while (lattice.EndNodes[static_cast<std::size_t>(p)] == nullptr) --p;
  lefts.Gather(lattice.EndNodes[static_cast<std::size_t>(p)]);
  ConnectChain<kAllPaths>(lattice, p, lefts, lattice.EosNode);
}

}  // namespace Morph::Core
