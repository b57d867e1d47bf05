#include "converter/japanese_element.h"

#include "converter/utilities.h"

namespace Yomi {

JapaneseElement::JapaneseElement(std::u16string_view text, std::u16string_view reading,
                                 std::u16string_view pronunciation, TextType kind,
                                 RomajiSystem system)
    : Text(text), KatakanaReading(reading), KatakanaPronunciation(pronunciation), Kind(kind) {
  if (kind == TextType::Others) {
    HiraganaReading = reading;
    HiraganaPronunciation = pronunciation;
    RomajiReading = reading;
    RomajiPronunciation = pronunciation;
    return;
  }
  HiraganaReading = Utilities::ToRawHiragana(reading);
  HiraganaPronunciation = Utilities::ToRawHiragana(pronunciation);
  RomajiReading = Utilities::ToRawRomaji(reading, system);
  RomajiPronunciation = Utilities::ToRawRomaji(pronunciation, system);
}

}  // namespace Yomi
