// Code-point steps shared by every text codec of the project: reading and
// writing one scalar value in UTF-8 and UTF-16, and loading one UTF-16 or
// UTF-32 code unit in either byte order. The lenient codecs (the
// dictionary's encodings) turn an invalid step into U+FFFD; the strict ones
// (reading a user's text file) refuse it. Both walk the same steps, so they
// can never disagree on where a character begins or ends.
//
// All functions are allocation-free and work on pointers into memory that
// already exists; the caller guarantees p < end.
#pragma once

#include <cstdint>
#include <string>

namespace Platform::Unicode {

inline constexpr char32_t kReplacement = 0xFFFD;

constexpr bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
constexpr bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

constexpr char32_t CombineSurrogates(char16_t high, char16_t low) {
  return 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (static_cast<char32_t>(low) - 0xDC00);
}

// The two halves of a supplementary scalar value (c >= U+10000).
struct SurrogatePair {
  char16_t high;
  char16_t low;
};

constexpr SurrogatePair SplitSurrogates(char32_t c) {
  const char32_t v = c - 0x10000;
  return {static_cast<char16_t>(0xD800 + (v >> 10)), static_cast<char16_t>(0xDC00 + (v & 0x3FF))};
}

// A code unit of `width` bytes (2 or 4) stored in the given byte order.
inline std::uint32_t LoadUnit(const std::uint8_t* p, int width, bool bigEndian) {
  std::uint32_t value = 0;
  for (int i = 0; i < width; ++i) {
    const int shift = 8 * (bigEndian ? width - 1 - i : i);
    value |= static_cast<std::uint32_t>(p[i]) << shift;
  }
  return value;
}

// One step of a decoder: the scalar value read (U+FFFD when invalid), how many
// input units it took, and whether the input was well formed there.
struct Step {
  char32_t value;
  int length;
  bool valid;
};

// UTF-16: a surrogate pair is one step of two units; an unpaired surrogate is
// one invalid unit.
inline Step ReadUtf16(const char16_t* p, const char16_t* end) {
  const char16_t c = *p;
  if (!IsSurrogate(c)) return {c, 1, true};
  if (IsHighSurrogate(c) && end - p >= 2 && IsLowSurrogate(p[1])) {
    return {CombineSurrogates(c, p[1]), 2, true};
  }
  return {kReplacement, 1, false};
}

// UTF-8: an invalid sequence takes the longest prefix that could have begun a
// valid one (at least one byte), so one bad byte never swallows good ones.
inline Step ReadUtf8(const std::uint8_t* p, const std::uint8_t* end) {
  const std::uint8_t b0 = *p;
  if (b0 < 0x80) return {b0, 1, true};
  int need;
  char32_t value;
  std::uint8_t lo = 0x80, hi = 0xBF;  // range of the second byte
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1;
    value = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2;
    value = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;  // overlong
    if (b0 == 0xED) hi = 0x9F;  // surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3;
    value = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;  // overlong
    if (b0 == 0xF4) hi = 0x8F;  // above U+10FFFF
  } else {
    return {kReplacement, 1, false};
  }
  int taken = 1;
  for (int i = 0; i < need; ++i) {
    if (p + taken >= end) return {kReplacement, taken, false};
    const std::uint8_t b = p[taken];
    const std::uint8_t min = i == 0 ? lo : 0x80;
    const std::uint8_t max = i == 0 ? hi : 0xBF;
    if (b < min || b > max) return {kReplacement, taken, false};
    value = (value << 6) | (b & 0x3F);
    ++taken;
  }
  return {value, taken, true};
}

constexpr int Utf8Length(char32_t c) {
  return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

// Writes the UTF-8 form of a scalar value (never a surrogate) and returns its
// length in bytes.
inline int WriteUtf8(char32_t c, std::uint8_t* out) {
  if (c < 0x80) {
    out[0] = static_cast<std::uint8_t>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<std::uint8_t>(0xC0 | (c >> 6));
    out[1] = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = static_cast<std::uint8_t>(0xE0 | (c >> 12));
    out[1] = static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = static_cast<std::uint8_t>(0xF0 | (c >> 18));
  out[1] = static_cast<std::uint8_t>(0x80 | ((c >> 12) & 0x3F));
  out[2] = static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F));
  out[3] = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
  return 4;
}

// Writes the UTF-16 form of a scalar value and returns its length in units.
inline int WriteUtf16(char32_t c, char16_t* out) {
  if (c < 0x10000) {
    out[0] = static_cast<char16_t>(c);
    return 1;
  }
  const SurrogatePair pair = SplitSurrogates(c);
  out[0] = pair.high;
  out[1] = pair.low;
  return 2;
}

inline void AppendUtf16(std::u16string& out, char32_t c) {
  char16_t units[2];
  out.append(units, static_cast<std::size_t>(WriteUtf16(c, units)));
}

}  // namespace Platform::Unicode
