// Character classes and script conversions on which the converter rests.
//
// Every operation works on single UTF-16 code units: a supplementary-plane
// character is two surrogates, neither of which is kanji or kana. The classes
// are whole Unicode blocks (hiragana U+3040..U+309F, katakana U+30A0..U+30FF,
// unassigned points and marks included) and three CJK ranges, so membership is
// a range test and the hot loops of the word split call it per code unit.
//
// All members are static, keep no state and are safe from any thread. The
// romaji tables behind ToRawRomaji are built once on first use and then only
// read.
#pragma once

#include <string>
#include <string_view>

#include "converter/romaji_system.h"
#include "converter/text_type.h"

namespace Yomi {

class Utilities {
 public:
  Utilities() = delete;

  static constexpr bool IsHiragana(char16_t c) noexcept { return c >= 0x3040 && c <= 0x309F; }
  static constexpr bool IsKatakana(char16_t c) noexcept { return c >= 0x30A0 && c <= 0x30FF; }
  static constexpr bool IsKana(char16_t c) noexcept { return IsHiragana(c) || IsKatakana(c); }
  static constexpr bool IsKanji(char16_t c) noexcept {
    return (c >= 0x4E00 && c <= 0x9FCF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0x3400 && c <= 0x4DBF);
  }

  static bool HasKana(std::u16string_view text) noexcept;

  // Only ァ..ヶ and ぁ..ゖ have a counterpart at a fixed distance of 0x60;
  // everything else, even marks the other script also has, is copied.
  static constexpr char16_t ToRawHiragana(char16_t c) noexcept {
    return c >= 0x30A1 && c <= 0x30F6 ? static_cast<char16_t>(c - 0x60) : c;
  }
  static constexpr char16_t ToRawKatakana(char16_t c) noexcept {
    return c >= 0x3041 && c <= 0x3096 ? static_cast<char16_t>(c + 0x60) : c;
  }
  static std::u16string ToRawHiragana(std::u16string_view text);
  static std::u16string ToRawKatakana(std::u16string_view text);

  static TextType GetTextType(std::u16string_view text) noexcept;

  // Kana (either script, also symbols and full-width digits) to romaji in the
  // given system. A system outside the members throws
  // Platform::KeyNotFoundError once a code unit has to be looked up.
  static std::u16string ToRawRomaji(std::u16string_view text, RomajiSystem system);
};

}  // namespace Yomi
