// The class of a text by the code units it holds: whether it has kanji, kana,
// both or neither. Code units of any other kind (Latin letters, digits,
// punctuation, the iteration mark) never change the class, so the empty text
// and a text of symbols alike are Others. The values are part of the public
// data and may be stored, hence the fixed underlying type.
#pragma once

#include <cstdint>

namespace Yomi {

enum class TextType : std::int32_t {
  PureKanji = 0,
  KanjiKanaMixed = 1,
  PureKana = 2,
  Others = 3,
};

}  // namespace Yomi
