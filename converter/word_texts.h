// Every text a Division and its pieces show, in one block owned by the
// division: the word's surface, the feature fields it reads (part of speech
// 0 to 3, reading 7, pronunciation 8), each surface code unit's own katakana,
// and the hiragana form of every katakana text.
//
// A word costs one allocation and one decoding of its feature bytes, however
// many pieces it is cut into: the pieces are views into the block, and the
// node's own feature cache is never filled. The katakana texts (reading,
// pronunciation, own kana) lie side by side and their hiragana forms follow
// at a fixed distance, so any stretch of them finds its hiragana form by
// offset instead of by a conversion of its own.
//
// The block comes from a memory resource: the conversion's own, which hands
// out the blocks of all its words from a few large ones and frees them
// together, or the heap for a division made on its own. A move hands the
// block over unchanged, so the views stay valid when the owner moves; the
// owner cannot be copied.
#pragma once

#include <cstddef>
#include <memory_resource>
#include <string_view>

#include "converter/japanese_element.h"

namespace Morph::Specialized {
class IpaDicNode;
}

namespace Yomi {

class WordTexts {
 public:
  // Decodes the node's feature text (an ObjectDisposedError when its tagger
  // has released the bytes). A field past the last one is "", as
  // GetFeatureAt gives it.
  WordTexts(const Morph::Specialized::IpaDicNode& node, std::pmr::memory_resource* storage);
  WordTexts(WordTexts&& other) noexcept;
  WordTexts& operator=(WordTexts&&) = delete;
  ~WordTexts();

  std::u16string_view Surface() const noexcept { return surface_; }
  // Feature field 0 to 3.
  std::u16string_view PartOfSpeech(std::size_t level) const noexcept { return partOfSpeech_[level]; }
  // Feature fields 7 and 8, katakana as the dictionary gives them.
  std::u16string_view Reading() const noexcept { return reading_; }
  std::u16string_view Pronunciation() const noexcept { return pronunciation_; }

  // The katakana of each code unit of `text`, a stretch of Surface(): the
  // unit itself for anything but hiragana.
  std::u16string_view OwnKatakana(std::u16string_view text) const noexcept {
    return own_.substr(static_cast<std::size_t>(text.data() - surface_.data()), text.size());
  }

  // `katakana` is a stretch of Reading(), Pronunciation() or an OwnKatakana.
  KanaText Spell(std::u16string_view katakana) const noexcept {
    return {katakana, {katakana.data() + hiraganaDistance_, katakana.size()}};
  }

 private:
  std::pmr::memory_resource* storage_;
  char16_t* block_ = nullptr;
  std::size_t blockSize_ = 0;
  std::u16string_view surface_;
  std::u16string_view partOfSpeech_[4];
  std::u16string_view reading_;
  std::u16string_view pronunciation_;
  std::u16string_view own_;
  std::ptrdiff_t hiraganaDistance_ = 0;
};

}  // namespace Yomi
