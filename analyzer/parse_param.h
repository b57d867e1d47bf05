// The settings of one parse.
//
// A plain value: the tagger's Parse makes one per call (best path only,
// Theta 0.75, groups of up to 24 code units after the first); ParseToLattice
// takes the caller's. The lattice keeps its own copy, so the caller's object
// may change or go away while the lattice lives.
#pragma once

#include <cstdint>

namespace Morph {

struct ParseParam {
  // 0: best path only; 1: also every connection as a path; 2: also the
  // marginal probabilities. Any other value is refused by the search, so the
  // field is a plain integer rather than an enumeration that could not hold
  // the refused values.
  std::int32_t LatticeLevel = 0;
  // Temperature of the marginal probabilities; read at level 2 only.
  float Theta = 0.75f;
  // Code units after the first that a grouped unknown word may take.
  std::int32_t MaxGroupLength = 24;
};

}  // namespace Morph
