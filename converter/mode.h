// The layout of a conversion's result: the readings alone, the readings with
// a space after each word, the text with each kanji piece's reading between
// two delimiters, or the text in ruby mark-up. As with To, a value outside the
// members reaches the rendering, which answers it with the empty text.
#pragma once

#include <cstdint>

namespace Yomi {

enum class Mode : std::int32_t {
  Plain = 0,
  Spaced = 1,
  Okurigana = 2,
  Furigana = 3,
};

}  // namespace Yomi
