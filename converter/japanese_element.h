// One piece of a word: its own code units with a reading and a pronunciation
// in hiragana, katakana and romaji.
//
// A small value record stored by value in its Division. The texts are views
// into storage that the division owns (WordTexts), so an element is only
// valid as long as its division. The kana forms are looked up, not built:
// the division keeps every katakana text with its hiragana form beside it.
// The romaji forms are worked out on each call, since only the romaji
// layouts read them; whether the system can convert at all is checked when
// the element is made, so a word that cannot be romanized fails at once
// whatever the layout. Elements of kind Others carry their texts
// unconverted: they are punctuation, Latin letters or digits, whose
// "reading" is themselves.
#pragma once

#include <string>
#include <string_view>

#include "converter/romaji_system.h"
#include "converter/text_type.h"

namespace Yomi {

// A katakana text and its hiragana form.
struct KanaText {
  std::u16string_view katakana;
  std::u16string_view hiragana;
};

class JapaneseElement {
 public:
  // `reading` and `pronunciation` are katakana as the dictionary gives them
  // (or the element's own kana), with their hiragana forms; for kind Others
  // both forms are the text unconverted. A system outside its members throws
  // Platform::KeyNotFoundError when there is anything to romanize.
  JapaneseElement(std::u16string_view text, KanaText reading, KanaText pronunciation, TextType kind,
                  RomajiSystem system);

  std::u16string_view Text;
  std::u16string_view HiraganaReading;
  std::u16string_view HiraganaPronunciation;
  std::u16string_view KatakanaReading;
  std::u16string_view KatakanaPronunciation;
  TextType Kind;

  std::u16string RomajiReading() const { return Romaji(KatakanaReading); }
  std::u16string RomajiPronunciation() const { return Romaji(KatakanaPronunciation); }

 private:
  std::u16string Romaji(std::u16string_view katakana) const;

  RomajiSystem system_;
};

}  // namespace Yomi
