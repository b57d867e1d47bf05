// One word of a parse cut into its pieces (JapaneseElement), in the order of
// their code units in the word's surface, together with the word's part of
// speech and whether it ends in a small tsu.
//
// Built once per word node from the node's surface and its feature fields 0
// to 3, 7 (reading) and 8 (pronunciation), which it copies into one block of
// its own (WordTexts) that its elements and part-of-speech fields view;
// nothing refers back to the node afterwards, so a division may outlive its
// parse. It can be moved but not copied, and it belongs to one conversion
// and is not shared between threads. The list only shrinks after
// construction (the romaji readings-only layouts drop a final small tsu), and
// HiraReading is joined anew on each access so it always reflects that.
#pragma once

#include <cstddef>
#include <memory_resource>
#include <string>
#include <vector>

#include "converter/japanese_element.h"
#include "converter/romaji_system.h"
#include "converter/text_type.h"
#include "converter/word_texts.h"

namespace Morph::Specialized {
class IpaDicNode;
}

namespace Yomi {

class Division {
 public:
  // `type` is the class of the node's surface; a value outside TextType's
  // members throws Platform::ArgumentOutOfRangeError("type"). An empty
  // surface throws Platform::InvalidOperationError. The texts and elements
  // are allocated from `storage`, which must outlive the division; a
  // conversion passes one that it frees as a whole.
  Division(const Morph::Specialized::IpaDicNode& node, TextType type, RomajiSystem romajiSystem,
           std::pmr::memory_resource* storage = std::pmr::new_delete_resource());

  std::u16string_view PartOfSpeech() const noexcept { return texts_.PartOfSpeech(0); }
  std::u16string_view PartOfSpeechDetail1() const noexcept { return texts_.PartOfSpeech(1); }
  std::u16string_view PartOfSpeechDetail2() const noexcept { return texts_.PartOfSpeech(2); }
  std::u16string_view PartOfSpeechDetail3() const noexcept { return texts_.PartOfSpeech(3); }
  bool EndsWithSmallTsu = false;

  std::u16string HiraReading() const;

  std::size_t size() const noexcept { return elements_.size(); }
  bool empty() const noexcept { return elements_.empty(); }
  // Both throw Platform::ArgumentOutOfRangeError("index") past the end.
  const JapaneseElement& operator[](std::size_t index) const;
  void RemoveAt(std::size_t index);

  std::pmr::vector<JapaneseElement>::const_iterator begin() const noexcept { return elements_.begin(); }
  std::pmr::vector<JapaneseElement>::const_iterator end() const noexcept { return elements_.end(); }

 private:
  WordTexts texts_;
  std::pmr::vector<JapaneseElement> elements_;
};

}  // namespace Yomi
