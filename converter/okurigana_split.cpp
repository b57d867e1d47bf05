#include "converter/okurigana_split.h"

#include <algorithm>
#include <cstddef>

#include "converter/utilities.h"
#include "platform/errors.h"

namespace Yomi {
namespace {

constexpr std::size_t kNotFound = std::u16string_view::npos;

// ヶ and ケ inside a kanji core are read as part of a place name (関ヶ原
// セキガハラ), never as a syllable of their own, so they do not cut it.
constexpr bool IsInnerKana(char16_t c) {
  return Utilities::IsKana(c) && c != u'ヶ' && c != u'ケ';
}

// A kana piece, or a code unit of a base run without a kanji: read as its own
// katakana form (which leaves anything but hiragana as it is).
void AppendOwn(char16_t c, RomajiSystem system, std::vector<JapaneseElement>& elements) {
  const char16_t katakana = Utilities::ToRawKatakana(c);
  const std::u16string_view own(&katakana, 1);
  elements.emplace_back(std::u16string_view(&c, 1), own, own, TextType::PureKana, system);
}

// The first position at or after `from` where the reading spells `kana` in
// katakana, compared code unit by code unit so no converted copy is built.
std::size_t FindKatakana(std::u16string_view reading, std::u16string_view kana, std::size_t from) {
  for (std::size_t at = from; at + kana.size() <= reading.size(); ++at) {
    if (std::equal(kana.begin(), kana.end(), reading.begin() + static_cast<std::ptrdiff_t>(at),
                   [](char16_t k, char16_t r) { return Utilities::ToRawKatakana(k) == r; })) {
      return at;
    }
  }
  return kNotFound;
}

// Cuts the core into base runs and kana runs and appends their pieces. A
// base run with a kanji needs at least one code unit of reading, so the next
// kana run is looked for one past where it starts. False when a kana run is
// not found or the pronunciation is too short for a slice; the pieces
// appended so far are then the caller's to drop.
bool AppendWalk(std::u16string_view core, std::u16string_view reading,
                std::u16string_view pronunciation, RomajiSystem system,
                std::vector<JapaneseElement>& elements) {
  std::size_t position = 0;  // where the current base run's reading starts
  for (auto base = core.begin(); base != core.end();) {
    const auto kana = std::find_if(base, core.end(), IsInnerKana);
    const auto next = std::find_if_not(kana, core.end(), IsInnerKana);
    const std::u16string_view baseRun(base, kana);
    const std::u16string_view kanaRun(kana, next);
    const bool kanji = std::any_of(base, kana, Utilities::IsKanji);

    std::size_t end = reading.size();
    if (kanaRun.empty()) {
      if (pronunciation.size() < reading.size()) return false;
    } else {
      end = FindKatakana(reading, kanaRun, kanji ? position + 1 : position);
      if (end == kNotFound || pronunciation.size() < end) return false;
    }
    if (kanji) {
      elements.emplace_back(baseRun, reading.substr(position, end - position),
                            pronunciation.substr(position, end - position), TextType::PureKanji,
                            system);
    } else {
      for (const char16_t c : baseRun) AppendOwn(c, system, elements);
    }
    for (const char16_t c : kanaRun) AppendOwn(c, system, elements);
    position = end + kanaRun.size();
    base = next;
  }
  return true;
}

}  // namespace

void AppendOkuriganaSplit(std::u16string_view surface, std::u16string_view reading,
                          std::u16string_view pronunciation, RomajiSystem system,
                          std::vector<JapaneseElement>& elements) {
  const auto firstCore = std::find_if_not(surface.begin(), surface.end(), Utilities::IsKana);
  if (firstCore == surface.end()) throw Platform::IndexOutOfRangeError();
  const auto lastCore = std::find_if_not(surface.rbegin(), surface.rend(), Utilities::IsKana);
  const auto lead = static_cast<std::size_t>(firstCore - surface.begin());
  const auto trail = static_cast<std::size_t>(lastCore - surface.rbegin());

  if (std::min(reading.size(), pronunciation.size()) < lead + trail) {
    elements.emplace_back(surface, reading, pronunciation, TextType::PureKanji, system);
    return;
  }

  for (std::size_t i = 0; i < lead; ++i) {
    const char16_t c = surface[i];
    const char16_t katakana = Utilities::ToRawKatakana(c);
    elements.emplace_back(surface.substr(i, 1), std::u16string_view(&katakana, 1),
                          pronunciation.substr(i, 1), TextType::PureKana, system);
  }

  const std::u16string_view core = surface.substr(lead, surface.size() - lead - trail);
  const std::u16string_view coreReading = reading.substr(lead, reading.size() - lead - trail);
  const std::u16string_view corePronunciation =
      pronunciation.substr(lead, pronunciation.size() - lead - trail);

  const std::size_t mark = elements.size();
  const bool cut = std::any_of(core.begin(), core.end(), IsInnerKana);
  if (!cut || !AppendWalk(core, coreReading, corePronunciation, system, elements)) {
    elements.erase(elements.begin() + static_cast<std::ptrdiff_t>(mark), elements.end());
    elements.emplace_back(core, coreReading, corePronunciation, TextType::PureKanji, system);
  }

  for (std::size_t i = surface.size() - trail; i < surface.size(); ++i) {
    AppendOwn(surface[i], system, elements);
  }
}

}  // namespace Yomi
