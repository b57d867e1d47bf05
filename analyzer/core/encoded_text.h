// A text beside its encoding, and a cursor that walks both at once.
//
// The search encodes a whole line once; word lookup searches the dictionary
// from a byte position and turns the byte length of a match back into code
// units. A TextCursor is the one position in both: only EncodedText makes or
// moves one, so a unit and a byte that do not belong together cannot be passed.
// Both walks agree with the one-shot encoding exactly, or a node's surface
// would drift from its bytes.
//
// A surrogate pair is one character: its bytes are counted once and split
// between the two halves (half of them each), so a cursor at the low half
// points inside the character: no dictionary key begins there, and a cursor
// never leaves the buffer. The split depends only on the neighbouring unit, so
// a walk from any position meets the walk from the start. UTF-8, the only
// charset the built-in dictionary uses, is stepped inline; any other encoding
// asks the encoding object, one call per code unit.
//
// The cursor is two pointers; it and the text are views, so the caller keeps
// the code units and the bytes alive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/encoding.h"
#include "platform/unicode.h"

namespace Morph::Core {

class TextCursor {
 public:
  const char16_t* Unit() const noexcept { return unit_; }
  // The first byte of Unit()'s share of the encoding.
  const std::uint8_t* Byte() const noexcept { return byte_; }

 private:
  friend class EncodedText;
  TextCursor(const char16_t* unit, const std::uint8_t* byte) noexcept : unit_(unit), byte_(byte) {}

  const char16_t* unit_;
  const std::uint8_t* byte_;
};

class EncodedText {
 public:
  // `bytes` holds encoding.GetBytes(text), whole.
  EncodedText(std::u16string_view text, std::span<const std::uint8_t> bytes,
              const Platform::Encoding& encoding) noexcept
      : units_(text.data()),
        unitsEnd_(text.data() + text.size()),
        bytes_(bytes.data()),
        bytesEnd_(bytes.data() + bytes.size()),
        encoding_(&encoding),
        utf8_(&encoding == &Platform::Encoding::Utf8()) {}

  TextCursor Begin() const noexcept { return {units_, bytes_}; }
  const char16_t* UnitsEnd() const noexcept { return unitsEnd_; }
  // The encoding from the cursor to the end of the text.
  std::span<const std::uint8_t> BytesFrom(TextCursor at) const noexcept {
    return {at.byte_, static_cast<std::size_t>(bytesEnd_ - at.byte_)};
  }

  // Moves the cursor one code unit on; it must not be at the end.
  void Advance(TextCursor& at) const noexcept {
    at.byte_ += UnitBytes(at.unit_);
    ++at.unit_;
  }

 private:
  std::size_t UnitBytes(const char16_t* p) const noexcept {
    const char16_t c = *p;
    if (utf8_ && c < 0x800) return c < 0x80 ? 1 : 2;
    if (utf8_ && !Platform::Unicode::IsSurrogate(c)) return 3;
    return OtherUnitBytes(p);
  }

  std::size_t OtherUnitBytes(const char16_t* p) const noexcept {
    using Platform::Unicode::IsHighSurrogate;
    using Platform::Unicode::IsLowSurrogate;
    if (IsHighSurrogate(*p) && unitsEnd_ - p >= 2 && IsLowSurrogate(p[1])) return PairBytes(p) / 2;
    if (IsLowSurrogate(*p) && p > units_ && IsHighSurrogate(p[-1])) {
      const std::size_t pair = PairBytes(p - 1);
      return pair - pair / 2;
    }
    return utf8_ ? 3 : encoding_->GetByteCount(std::u16string_view(p, 1));
  }

  std::size_t PairBytes(const char16_t* high) const noexcept {
    return utf8_ ? 4 : encoding_->GetByteCount(std::u16string_view(high, 2));
  }

  const char16_t* units_;
  const char16_t* unitsEnd_;
  const std::uint8_t* bytes_;
  const std::uint8_t* bytesEnd_;
  const Platform::Encoding* encoding_;
  bool utf8_;
};

}  // namespace Morph::Core
