/*
 * Builds a piece's record in one step: the given texts are copied, and the hiragana and romaji
 * forms derived through helpers that branch on the kind.
 */
#include "converter/japanese_element.h"

#include "converter/utilities.h"

namespace Yomi {
namespace {

// Each field is built where it lives, not assigned from a temporary.
std::u16string Hiragana(std::u16string_view text, TextType kind) {
  return kind == TextType::Others ? std::u16string(text) : Utilities::ToRawHiragana(text);
}

std::u16string Romaji(std::u16string_view text, TextType kind, RomajiSystem system) {
  // Others never consults the system, so an invalid one fails only for other kinds with non-empty
  // text.
  return kind == TextType::Others ? std::u16string(text) : Utilities::ToRawRomaji(text, system);
}

}  // namespace

// All views are copied into owned strings, so callers may pass views of locals.
JapaneseElement::JapaneseElement(std::u16string_view text, std::u16string_view reading,
                                 std::u16string_view pronunciation, TextType kind,
                                 RomajiSystem system)
    : Text(text),
      HiraganaReading(Hiragana(reading, kind)),
      HiraganaPronunciation(Hiragana(pronunciation, kind)),
      KatakanaReading(reading),
      KatakanaPronunciation(pronunciation),
      RomajiReading(Romaji(reading, kind, system)),
      RomajiPronunciation(Romaji(pronunciation, kind, system)),
      Kind(kind) {}

}  // namespace Yomi
