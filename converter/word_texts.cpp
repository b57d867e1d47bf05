#include "converter/word_texts.h"

#include <algorithm>
#include <utility>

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
WordTexts::WordTexts(const Morph::Specialized::IpaDicNode& node, std::pmr::memory_resource* storage)
    : storage_(storage) {
  const std::u16string_view surface = node.Surface;
  std::size_t featureRoom = 0;
  const auto allocate = [&](std::size_t units) {
    featureRoom = units;
    const std::size_t size = 3 * units + 3 * surface.size();
    block_ = static_cast<char16_t*>(storage_->allocate(size * sizeof(char16_t), alignof(char16_t)));
    blockSize_ = size;
    return block_;
  };
  const std::optional<std::size_t> decoded = node.DecodeFeature(allocate);
  if (!decoded) allocate(0);

  char16_t* cursor = block_ + featureRoom;
  const auto copy = [&cursor](std::u16string_view text) {
    const std::u16string_view copied(cursor, text.size());
    cursor = std::copy(text.begin(), text.end(), cursor);
    return copied;
  };
  bool haveReading = false;
  bool havePronunciation = false;
  if (decoded) {
    const std::u16string_view feature(block_, *decoded);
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

WordTexts::WordTexts(WordTexts&& other) noexcept
    : storage_(other.storage_),
      block_(std::exchange(other.block_, nullptr)),
      blockSize_(std::exchange(other.blockSize_, 0)),
      surface_(other.surface_),
      partOfSpeech_{other.partOfSpeech_[0], other.partOfSpeech_[1], other.partOfSpeech_[2], other.partOfSpeech_[3]},
      reading_(other.reading_),
      pronunciation_(other.pronunciation_),
      own_(other.own_),
      hiraganaDistance_(other.hiraganaDistance_) {}

WordTexts::~WordTexts() {
  if (block_ != nullptr) storage_->deallocate(block_, blockSize_ * sizeof(char16_t), alignof(char16_t));
}

}  // namespace Yomi
