// The search's byte cursor against the encoding's own count of every prefix.
#include <gtest/gtest.h>

#include <string>

#include "analyzer/core/text_bytes.h"
#include "platform/encoding.h"
#include "platform/unicode.h"

namespace {

TEST(TextBytes, CursorMeetsTheEncodedPrefixAtEveryCharacterStart) {
  const std::u16string texts[] = {
      u"abc",
      u"é漢字テレビ",
      u"a\U00020BB7b\U0001F600\U0001F600c",
      // Unpaired halves are encoded alone, as U+FFFD (or '?').
      u"x\xD800y\xDC00z\xDBFF",
      u"\xDC00\xD800\xDC00\xD800",
      u"",
  };
  for (const Platform::Encoding* encoding : Platform::Encoding::Available()) {
    for (const std::u16string& text : texts) {
      SCOPED_TRACE(std::string(encoding->Name()) + ", " + std::to_string(text.size()) + " units");
      Morph::Core::TextBytes steps(*encoding);
      std::size_t cursor = 0;
      const char16_t* end = text.data() + text.size();
      for (std::size_t k = 0; k < text.size(); ++k) {
        const bool insidePair = k > 0 && Platform::Unicode::IsHighSurrogate(text[k - 1]) &&
                                Platform::Unicode::IsLowSurrogate(text[k]);
        const std::size_t prefix = encoding->GetByteCount(std::u16string_view(text).substr(0, k));
        if (insidePair) {
          // Within the pair's bytes, and past their start wherever there is
          // room, so no dictionary key can start at a low half.
          const std::size_t pair = encoding->GetByteCount(std::u16string_view(text).substr(k - 1, 2));
          const std::size_t pairStart = encoding->GetByteCount(std::u16string_view(text).substr(0, k - 1));
          EXPECT_LT(cursor, pairStart + pair);
          if (pair > 1) {
            EXPECT_GT(cursor, pairStart);
          }
        } else {
          EXPECT_EQ(cursor, prefix) << "unit " << k;
        }
        cursor += steps.Next(text.data() + k, end);
      }
      EXPECT_EQ(cursor, encoding->GetByteCount(text));
    }
  }
}

}  // namespace
