// The kind of a lattice node, as a node's Stat holds it.
#pragma once

#include <cstdint>

namespace Morph {

enum class NodeStat : std::int32_t {
  KnownWord = 0,    // a dictionary word
  UnknownWord = 1,  // a word made up from character categories
  Bos = 2,          // sentence start
  Eos = 3,          // sentence end
};

}  // namespace Morph
