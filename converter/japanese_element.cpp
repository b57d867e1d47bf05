/*
 * Stores the views it is given and defers romaji to each call, but settles in the constructor
 * whether the system is usable.
 */
#include "converter/japanese_element.h"

#include "converter/utilities.h"
#include "platform/errors.h"

namespace Yomi {

JapaneseElement::JapaneseElement(std::u16string_view text, KanaText reading, KanaText pronunciation,
                                 TextType kind, RomajiSystem system)
    : Text(text),
      HiraganaReading(reading.hiragana),
      HiraganaPronunciation(pronunciation.hiragana),
      KatakanaReading(reading.katakana),
      KatakanaPronunciation(pronunciation.katakana),
      Kind(kind),
      system_(system) {
  // The conversion fails on the first code unit it has to look up; an empty
  // text has none.
  const bool romanized = kind != TextType::Others && !(reading.katakana.empty() && pronunciation.katakana.empty());
  const bool member =
      system == RomajiSystem::Nippon || system == RomajiSystem::Passport || system == RomajiSystem::Hepburn;
  // Punctuation of kind Others passes with any system value, because Romaji copies such text and
  // never consults the system. A kana or kanji piece passes with a bad system only when both
  // katakana texts are empty.
  if (romanized && !member) throw Platform::KeyNotFoundError();
}

std::u16string JapaneseElement::Romaji(std::u16string_view katakana) const {
  return Kind == TextType::Others ? std::u16string(katakana) : Utilities::ToRawRomaji(katakana, system_);
}

}  // namespace Yomi
