// One token record of a dictionary: the data of one word of one key.
//
// Read in place from the token area of a mapped dictionary (16 bytes each,
// little-endian, at 4-byte alignment since the area starts at 72 plus a
// multiple of 8), never copied field by field; only the unknown-word tokens
// are copied out, as whole records.
#pragma once

#include <cstddef>
#include <string>
#include <type_traits>

#include "analyzer/core/dictionary_format.h"

namespace Morph::Core {

struct Token : TokenRecord {
  std::string ToString() const;
};

// Token areas are cast to Token, so it must stay the bare record.
static_assert(sizeof(Token) == sizeof(TokenRecord));
static_assert(alignof(Token) == alignof(TokenRecord));
static_assert(offsetof(Token, LcAttr) == 0);
static_assert(offsetof(Token, Compound) == 12);
static_assert(std::is_trivially_copyable_v<Token> && std::is_standard_layout_v<Token>);

}  // namespace Morph::Core
