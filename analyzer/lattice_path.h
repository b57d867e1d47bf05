// One connection between a left and a right node of a lattice.
//
// Made only at lattice levels 1 and 2, by the search, from the lattice's own
// arena: a path lives exactly as long as its lattice and is never freed alone.
// Each path sits on two intrusive chains at once: the LeftPaths chain of its
// right node (through LeftNext) and the RightPaths chain of its left node
// (through RightNext), both newest first. Plain data, not thread-safe.
#pragma once

#include <cstdint>
#include <string>

#include "analyzer/debug_text.h"

namespace Morph {

template <class TNode>
class LatticePath {
 public:
  TNode* RNode = nullptr;
  LatticePath* RightNext = nullptr;
  TNode* LNode = nullptr;
  LatticePath* LeftNext = nullptr;
  // The step alone (matrix entry plus the right node's word cost), without
  // the left node's accumulated cost.
  std::int32_t Cost = 0;
  // Nothing sets it; the debug text shows it.
  float Prob = 0.0f;

  // "[Cost:c][Prob:p][LNode:...][RNode;...]"; the ';' after RNode is part of
  // the format, not a typo to correct.
  std::u16string ToString() const {
    using namespace DebugText;
    std::u16string text;
    AppendAscii(text, "[Cost:");
    AppendInteger(text, Cost);
    AppendAscii(text, "][Prob:");
    AppendFloat(text, Prob);
    AppendAscii(text, "][LNode:");
    text += LNode->ToString();
    AppendAscii(text, "][RNode;");
    text += RNode->ToString();
    AppendAscii(text, "]");
    return text;
  }
};

}  // namespace Morph
