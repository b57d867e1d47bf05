// The lattice of one parse: every candidate word of a text, linked by where it
// begins and where it ends, and after the search the cheapest path through them.
//
// Ownership: the lattice owns everything a parse makes: its own copy of the
// text (every node's Surface is a view into it), every node and every path
// (from arenas, so a parse costs a few block allocations rather than one per
// node), and a share of the tagger's mapping state, so a node kept after the
// tagger is gone can still tell that its feature bytes are no longer mapped.
// Nodes and paths stay valid, at fixed addresses, for the lattice's whole life.
//
// Layout: BeginNodes[p] heads the chain (through BeginNext) of the nodes looked
// up at position p; EndNodes[p] heads the chain (through EndNext) of the nodes
// that end at p, most recently connected first. BOS (Id 0) sits in EndNodes[0]
// and EOS (Id 1) in BeginNodes[length]; neither is in the other array.
// BestNodes is a stack: the search pushes the best path from its last word to
// its first, so back() is the first word of the text.
//
// Not thread-safe; one parse fills it, then it is only read. Neither copyable
// nor movable: nodes point at its text and at each other.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "analyzer/arena.h"
#include "analyzer/core/mapping_state.h"
#include "analyzer/lattice_path.h"
#include "analyzer/node_stat.h"
#include "analyzer/parse_param.h"

namespace Morph {

template <class TNode>
class Lattice {
 public:
  Lattice(const char16_t* chars, std::int32_t length, const ParseParam& param,
          std::shared_ptr<const Core::MappingState> mappingState)
      : Param(param),
        BeginNodes(static_cast<std::size_t>(length) + 1, nullptr),
        EndNodes(static_cast<std::size_t>(length) + 1, nullptr),
        text_(chars, chars + length),
        mappingState_(std::move(mappingState)),
        // Japanese prose makes six to seven nodes per code unit; a first
        // block of eight per unit spares most lines any growth step.
        nodes_(static_cast<std::size_t>(length) * 8 + 16) {
    BosNode = NumberedNodeFactory();
    BosNode->IsBest = true;
    BosNode->Stat = NodeStat::Bos;
    EndNodes[0] = BosNode;
    EosNode = NumberedNodeFactory();
    EosNode->IsBest = true;
    EosNode->Stat = NodeStat::Eos;
    BeginNodes[static_cast<std::size_t>(length)] = EosNode;
  }

  Lattice(const Lattice&) = delete;
  Lattice& operator=(const Lattice&) = delete;

  // Every node of the lattice comes from here: zero-initialised, numbered in
  // creation order, and tied to the mapping state its feature reads consult.
  TNode* NumberedNodeFactory() {
    TNode* node = nodes_.New();
    node->Id = nextId_++;
    node->Mapping = mappingState_.get();
    return node;
  }

  LatticePath<TNode>* NewPath() { return paths_.New(); }

  // The lattice's own copy of the parsed text.
  std::u16string_view Text() const noexcept { return text_; }
  std::int32_t Length() const noexcept { return static_cast<std::int32_t>(text_.size()); }
  // Nodes made so far, BOS and EOS included.
  std::uint32_t NodeCount() const noexcept { return nextId_; }

  const ParseParam Param;
  std::vector<TNode*> BeginNodes;
  std::vector<TNode*> EndNodes;
  TNode* BosNode = nullptr;
  TNode* EosNode = nullptr;
  std::vector<TNode*> BestNodes;
  float Z = 0.0f;

 private:
  std::u16string text_;
  std::shared_ptr<const Core::MappingState> mappingState_;
  Arena<TNode> nodes_;
  Arena<LatticePath<TNode>> paths_{16};
  std::uint32_t nextId_ = 0;
};

}  // namespace Morph
