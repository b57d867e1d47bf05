// One piece of a word: its own code units with a reading and a pronunciation
// in hiragana, katakana and romaji.
//
// A plain value record, stored by value in its Division. Every reading field
// is worked out when the element is made, whatever script the caller will
// render later, so the romaji fields cost two conversions per element even
// for hiragana output. Elements of kind Others carry their texts unconverted:
// they are punctuation, Latin letters or digits, whose "reading" is
// themselves.
#pragma once

#include <string>
#include <string_view>

#include "converter/romaji_system.h"
#include "converter/text_type.h"

namespace Yomi {

struct JapaneseElement {
  // `reading` and `pronunciation` are katakana as the dictionary gives them
  // (or the element's own kana). The system goes to the romaji conversion
  // unchecked, so a value outside its members fails there.
  JapaneseElement(std::u16string_view text, std::u16string_view reading,
                  std::u16string_view pronunciation, TextType kind, RomajiSystem system);

  std::u16string Text;
  std::u16string HiraganaReading;
  std::u16string HiraganaPronunciation;
  std::u16string KatakanaReading;
  std::u16string KatakanaPronunciation;
  std::u16string RomajiReading;
  std::u16string RomajiPronunciation;
  TextType Kind;
};

}  // namespace Yomi
