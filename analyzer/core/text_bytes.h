// Where each code unit of a text lies in the text's encoding.
//
// The search encodes a whole line once and walks a byte cursor beside its
// code-unit cursor; word lookup turns the byte length of a dictionary match
// back into code units. Both must agree with the one-shot encoding exactly, or
// a node's surface would drift from its bytes, so both go through here.
//
// A surrogate pair is one character: its bytes are counted once, and split
// between the two halves (half of them each), so that a lookup starting at the
// low half sees bytes from inside the character: no dictionary key begins
// there, and the cursor never leaves the buffer. UTF-8, the only charset the
// built-in dictionary uses, is stepped inline; any other encoding asks the
// encoding object, one call per code unit.
//
// Stateless apart from the pending low half of a pair; cheap to copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/encoding.h"
#include "platform/unicode.h"

namespace Morph::Core {

class TextBytes {
 public:
  explicit TextBytes(const Platform::Encoding& encoding) noexcept
      : encoding_(&encoding), utf8_(&encoding == &Platform::Encoding::Utf8()) {}

  // Bytes the encoding holds for the code unit at p, for a walk that visits
  // every code unit in order (p < end).
  std::size_t Next(const char16_t* p, const char16_t* end) noexcept {
    if (lowHalf_ != 0) {
      const std::size_t bytes = lowHalf_;
      lowHalf_ = 0;
      return bytes;
    }
    const char16_t c = *p;
    if (utf8_ && c < 0x800) return c < 0x80 ? 1 : 2;
    if (Platform::Unicode::IsHighSurrogate(c) && end - p >= 2 && Platform::Unicode::IsLowSurrogate(p[1])) {
      const std::size_t pair = utf8_ ? 4 : encoding_->GetByteCount(std::u16string_view(p, 2));
      lowHalf_ = pair - pair / 2;
      return pair / 2;
    }
    return utf8_ ? 3 : encoding_->GetByteCount(std::u16string_view(p, 1));
  }

 private:
  const Platform::Encoding* encoding_;
  bool utf8_;
  std::size_t lowHalf_ = 0;
};

}  // namespace Morph::Core
