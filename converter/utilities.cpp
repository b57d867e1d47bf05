/*
 * Scans or maps text one UTF-16 unit at a time with the header's single-unit functions, so a
 * converted text keeps its length and its indexes stay valid.
 */
#include "converter/utilities.h"

#include <algorithm>

namespace Yomi {

bool Utilities::HasKana(std::u16string_view text) noexcept {
  return std::any_of(text.begin(), text.end(), [](char16_t c) { return IsKana(c); });
}

std::u16string Utilities::ToRawHiragana(std::u16string_view text) {
  std::u16string out(text.size(), u'\0');
  std::transform(text.begin(), text.end(), out.begin(), [](char16_t c) { return ToRawHiragana(c); });
  return out;
}

std::u16string Utilities::ToRawKatakana(std::u16string_view text) {
  std::u16string out(text.size(), u'\0');
  std::transform(text.begin(), text.end(), out.begin(), [](char16_t c) { return ToRawKatakana(c); });
  return out;
}

TextType Utilities::GetTextType(std::u16string_view text) noexcept {
  bool kanji = false;
  bool kana = false;
  for (const char16_t c : text) {
    if (IsKanji(c)) {
      kanji = true;
    } else if (IsKana(c)) {
      kana = true;
    }
    // Nothing later can change the answer once both are seen: 食べる stops at べ.
    if (kanji && kana) return TextType::KanjiKanaMixed;
  }
  // Other characters do not count: カ1 is PureKana, and an empty text is Others.
  if (kana) return TextType::PureKana;
  return kanji ? TextType::PureKanji : TextType::Others;
}

}  // namespace Yomi
