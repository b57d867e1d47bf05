// The script a conversion writes its readings in. Callers hand over plain
// 32-bit values, so a value outside the members can arrive; the rendering
// answers it with the empty text rather than rejecting it.
#pragma once

#include <cstdint>

namespace Yomi {

enum class To : std::int32_t {
  Hiragana = 0,
  Katakana = 1,
  Romaji = 2,
};

}  // namespace Yomi
