/*
 * Cuts one word into elements by the class of its surface. The constructor fills the word's texts
 * first, then takes every element's views from them or from fixed slices of them, and the mixed
 * case hands the same texts and list to AppendOkuriganaSplit. The accessors afterwards read or
 * shrink that list and leave the texts alone.
 */
#include "converter/division.h"

#include <string_view>

#include "analyzer/ipa_dic_node.h"
#include "converter/okurigana_split.h"
#include "platform/errors.h"

namespace Yomi {
namespace {

void CheckIndex(std::size_t index, std::size_t size) {
  // The index is unsigned, so a negative value converted by a caller arrives as a huge one and is
  // refused too.
  if (index >= size) throw Platform::ArgumentOutOfRangeError("index");
}

}  // namespace

Division::Division(const Morph::Specialized::IpaDicNode& node, TextType type,
                   RomajiSystem romajiSystem, std::pmr::memory_resource* storage)
    : texts_(node, storage), elements_(storage) {
  const std::u16string_view surface = texts_.Surface();
  // Must come before back(), which is undefined on an empty view.
  if (surface.empty()) throw Platform::InvalidOperationError();
  EndsWithSmallTsu = surface.back() == u'っ' || surface.back() == u'ッ';

  switch (type) {
    case TextType::PureKanji:
      elements_.emplace_back(surface, texts_.Spell(texts_.Reading()), texts_.Spell(texts_.Pronunciation()),
                             TextType::PureKanji, romajiSystem);
      return;
    case TextType::KanjiKanaMixed:
      elements_.reserve(surface.size());  // at most one piece per code unit
      AppendOkuriganaSplit(texts_, romajiSystem, elements_);
      return;
    case TextType::PureKana: {
      // The pronunciation can be shared out per code unit only when it is as
      // long as the surface (こう コー); otherwise each kana is its own sound.
      const std::u16string_view pronunciation = texts_.Pronunciation();
      const bool parallel = pronunciation.size() == surface.size();
      elements_.reserve(surface.size());
      for (std::size_t i = 0; i < surface.size(); ++i) {
        // The reading comes from the kana itself and only the pronunciation from the dictionary:
        // for こう with コー, the second element reads ウ and is pronounced ー. An empty pronunciation
        // never matches the length of the surface, so it falls back to the kana.
        const KanaText own = texts_.Spell(texts_.OwnKatakana(surface.substr(i, 1)));
        elements_.emplace_back(surface.substr(i, 1), own,
                               parallel ? texts_.Spell(pronunciation.substr(i, 1)) : own, TextType::PureKana,
                               romajiSystem);
      }
      return;
    }
    case TextType::Others: {
      const std::u16string_view pronunciation = texts_.Pronunciation();
      elements_.emplace_back(surface, KanaText{surface, surface}, KanaText{pronunciation, pronunciation},
                             TextType::Others, romajiSystem);
      return;
    }
  }
  // Every case above returns, so only a value outside the enumerators gets here.
  throw Platform::ArgumentOutOfRangeError(
      "type", "Actual value was " + std::to_string(static_cast<int>(type)) + ".");
}

std::u16string Division::HiraReading() const {
  std::u16string joined;
  for (const JapaneseElement& element : elements_) joined.append(element.HiraganaReading);
  return joined;
}

const JapaneseElement& Division::operator[](std::size_t index) const {
  CheckIndex(index, elements_.size());
  return elements_[index];
}

// Shifts the later elements down, which invalidates references and iterators from `index` on.
// EndsWithSmallTsu keeps the value taken from the surface.
void Division::RemoveAt(std::size_t index) {
  CheckIndex(index, elements_.size());
  elements_.erase(elements_.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace Yomi
