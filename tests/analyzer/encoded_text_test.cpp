// The search's byte cursor against the encoding's own count of every prefix.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analyzer/core/encoded_text.h"
#include "platform/encoding.h"
#include "platform/unicode.h"

namespace {

TEST(EncodedText, CursorMeetsTheEncodedPrefixAtEveryCharacterStart) {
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
      std::vector<std::uint8_t> bytes(encoding->GetByteCount(text));
      if (!bytes.empty()) encoding->GetBytes(text, bytes.data());
      const Morph::Core::EncodedText encoded(text, bytes, *encoding);
      Morph::Core::TextCursor at = encoded.Begin();
      for (std::size_t k = 0; k < text.size(); ++k) {
        const auto cursor = static_cast<std::size_t>(at.Byte() - bytes.data());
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
        encoded.Advance(at);
      }
      EXPECT_EQ(at.Byte(), bytes.data() + bytes.size());
    }
  }
}

}  // namespace
