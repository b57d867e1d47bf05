// Helpers shared by the converter tests: UTF-8 forms of UTF-16 texts, so that
// a failing expectation prints readable Japanese instead of code-unit numbers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/unicode.h"

namespace YomiTest {

inline std::string Utf8(std::u16string_view text) {
  std::string out;
  const char16_t* p = text.data();
  const char16_t* end = p + text.size();
  while (p < end) {
    const Platform::Unicode::Step step = Platform::Unicode::ReadUtf16(p, end);
    std::uint8_t bytes[4];
    const int n = Platform::Unicode::WriteUtf8(step.valid ? step.value : *p, bytes);
    out.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(n));
    p += step.length;
  }
  return out;
}

}  // namespace YomiTest
