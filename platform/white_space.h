// The Unicode White_Space code points, for the questions "is this argument
// blank?" that the tool asks of its file name and the analyzer of its folder.
//
// The set is fixed here rather than taken from a locale, so the answer never
// depends on the user's environment. Text arrives as UTF-8 bytes from the
// command line; a byte sequence that is not valid UTF-8 decodes to U+FFFD,
// which is not white space, so a malformed name always counts as given.
// Allocation-free and thread-safe.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/unicode.h"

namespace Platform::Unicode {

constexpr bool IsWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

// True for the empty text too.
inline bool IsBlankUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    const Step step = ReadUtf8(p, end);
    if (!IsWhiteSpace(step.value)) return false;
    p += step.length;
  }
  return true;
}

}  // namespace Platform::Unicode
