// The words of one parse, in text order, together with the lattice they live in.
//
// Parse hands this out. Every node belongs to the lattice and still points at
// other nodes of it (Prev, Next, the chains), so the result owns the lattice:
// the nodes stay valid for as long as the result lives, and moving the result
// moves that ownership without moving any node. BOS and EOS are never among
// the words. A node's feature text is read from the tagger's mapped
// dictionary, so read features before the tagger is disposed; afterwards the
// read throws ObjectDisposedError instead of touching unmapped memory.
//
// Usage:
//   Morph::ParseResult<Morph::IpaDicNode> words = tagger->Parse(text, length);
//   for (Morph::IpaDicNode* word : words) use(word->Surface, word->GetFeatureAt(7));
//   words.size(); words[0]->Surface;
//
// Move-only; not thread-safe (feature reads fill caches in the nodes).
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "analyzer/lattice.h"

namespace Morph {

template <class TNode>
class ParseResult {
 public:
  // Takes the filled lattice; its BestNodes stack is read from the top, which
  // is the first word of the text.
  explicit ParseResult(std::unique_ptr<Lattice<TNode>> lattice)
      : lattice_(std::move(lattice)), nodes_(lattice_->BestNodes.rbegin(), lattice_->BestNodes.rend()) {}

  ParseResult(ParseResult&&) noexcept = default;
  ParseResult& operator=(ParseResult&&) noexcept = default;
  ParseResult(const ParseResult&) = delete;
  ParseResult& operator=(const ParseResult&) = delete;

  std::size_t size() const noexcept { return nodes_.size(); }
  bool empty() const noexcept { return nodes_.empty(); }
  TNode* operator[](std::size_t i) const noexcept { return nodes_[i]; }
  auto begin() const noexcept { return nodes_.begin(); }
  auto end() const noexcept { return nodes_.end(); }
  std::span<TNode* const> Nodes() const noexcept { return nodes_; }

  const Lattice<TNode>& GetLattice() const noexcept { return *lattice_; }

 private:
  std::unique_ptr<Lattice<TNode>> lattice_;
  std::vector<TNode*> nodes_;
};

}  // namespace Morph
