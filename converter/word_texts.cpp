#include "converter/word_texts.h"

#include <algorithm>

#include "analyzer/core/str_utils.h"
#include "analyzer/ipa_dic_node.h"
#include "converter/utilities.h"

namespace Yomi {
namespace {

constexpr std::size_t kReadingField = 7;
constexpr std::size_t kPronunciationField = 8;

}  // namespace

// The block, in order: the decoded feature text; copies of the fields that
// are not plain stretches of it (quoted ones) and of the reading and the
// pronunciation; the surface's own katakana; the hiragana form of those
// katakana texts; the surface. A field's unquoted text is never longer than
// its stretch of the feature text, so the copies and their hiragana forms
// take at most twice the feature text's room beside it.
WordTexts::WordTexts(const Morph::Specialized::IpaDicNode& node) {
  const std::u16string_view surface = node.Surface;
  std::size_t featureRoom = 0;
  const auto allocate = [&](std::size_t units) {
    featureRoom = units;
    block_.reset(new char16_t[3 * units + 3 * surface.size()]);
    return block_.get();
  };
  const std::optional<std::size_t> decoded = node.DecodeFeature(allocate);
  if (!decoded) allocate(0);

  char16_t* cursor = block_.get() + featureRoom;
  const auto copy = [&cursor](std::u16string_view text) {
    const std::u16string_view copied(cursor, text.size());
    cursor = std::copy(text.begin(), text.end(), cursor);
    return copied;
  };
  bool haveReading = false;
  bool havePronunciation = false;
  if (decoded) {
    const std::u16string_view feature(block_.get(), *decoded);
    std::size_t index = 0;
    Morph::Core::StrUtils::ForEachCsvField(feature, [&](std::u16string_view field) {
      if (index < std::size(partOfSpeech_)) {
        // A quoted field is handed over in a buffer that lives only during
        // the call.
        const bool inFeature = field.data() >= feature.data() && field.data() <= feature.data() + feature.size();
        partOfSpeech_[index] = inFeature ? field : copy(field);
      } else if (index == kReadingField) {
        reading_ = copy(field);
        haveReading = true;
      } else if (index == kPronunciationField) {
        pronunciation_ = copy(field);
        havePronunciation = true;
      }
      ++index;
    });
  }
  if (!haveReading) reading_ = {cursor, 0};
  if (!havePronunciation) pronunciation_ = {cursor, 0};

  char16_t* const own = cursor;
  for (const char16_t c : surface) *cursor++ = Utilities::ToRawKatakana(c);
  own_ = {own, surface.size()};

  const char16_t* const katakana = reading_.data();
  hiraganaDistance_ = cursor - katakana;
  const char16_t* const katakanaEnd = cursor;
  cursor = std::transform(katakana, katakanaEnd, cursor, [](char16_t c) { return Utilities::ToRawHiragana(c); });
  surface_ = copy(surface);
}

}  // namespace Yomi
