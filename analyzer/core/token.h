// One token record of a dictionary: the data of one word of one key.
//
// Read in place from the token area of a mapped dictionary (16 bytes each,
// little-endian, at 4-byte alignment since the area starts at 72 plus a
// multiple of 8), never copied field by field; only the unknown-word tokens
// are copied out, as whole records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

namespace Morph::Core {

struct Token {
  std::uint16_t LcAttr;    // left context id
  std::uint16_t RcAttr;    // right context id
  std::uint16_t PosId;     // part-of-speech id
  std::int16_t WCost;      // word cost
  std::uint32_t Feature;   // offset of the feature text in the feature area
  std::uint32_t Compound;  // never read by the analysis

  std::string ToString() const;
};

static_assert(sizeof(Token) == 16);
static_assert(alignof(Token) == 4);
static_assert(offsetof(Token, LcAttr) == 0);
static_assert(offsetof(Token, RcAttr) == 2);
static_assert(offsetof(Token, PosId) == 4);
static_assert(offsetof(Token, WCost) == 6);
static_assert(offsetof(Token, Feature) == 8);
static_assert(offsetof(Token, Compound) == 12);
static_assert(std::is_trivially_copyable_v<Token> && std::is_standard_layout_v<Token>);

}  // namespace Morph::Core
