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
// katakana form (which leaves anything but hiragana as it is). `text` is a
// stretch of the word's surface.
void AppendOwn(const WordTexts& word, std::u16string_view text, RomajiSystem system,
               std::pmr::vector<JapaneseElement>& elements) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const KanaText own = word.Spell(word.OwnKatakana(text.substr(i, 1)));
    elements.emplace_back(text.substr(i, 1), own, own, TextType::PureKana, system);
  }
}

// A kanji piece: `reading` and `pronunciation` are stretches of the word's.
void AppendKanji(const WordTexts& word, std::u16string_view text, std::u16string_view reading,
                 std::u16string_view pronunciation, RomajiSystem system, std::pmr::vector<JapaneseElement>& elements) {
  elements.emplace_back(text, word.Spell(reading), word.Spell(pronunciation), TextType::PureKanji, system);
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
bool AppendWalk(const WordTexts& word, std::u16string_view core, std::u16string_view reading,
                std::u16string_view pronunciation, RomajiSystem system,
                std::pmr::vector<JapaneseElement>& elements) {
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
      AppendKanji(word, baseRun, reading.substr(position, end - position),
                  pronunciation.substr(position, end - position), system, elements);
    } else {
      AppendOwn(word, baseRun, system, elements);
    }
    AppendOwn(word, kanaRun, system, elements);
    position = end + kanaRun.size();
    base = next;
  }
  return true;
}

}  // namespace

void AppendOkuriganaSplit(const WordTexts& word, RomajiSystem system, std::pmr::vector<JapaneseElement>& elements) {
  const std::u16string_view surface = word.Surface();
  const std::u16string_view reading = word.Reading();
  const std::u16string_view pronunciation = word.Pronunciation();
  const auto firstCore = std::find_if_not(surface.begin(), surface.end(), Utilities::IsKana);
  if (firstCore == surface.end()) throw Platform::IndexOutOfRangeError();
  const auto lastCore = std::find_if_not(surface.rbegin(), surface.rend(), Utilities::IsKana);
  const auto lead = static_cast<std::size_t>(firstCore - surface.begin());
  const auto trail = static_cast<std::size_t>(lastCore - surface.rbegin());

  if (std::min(reading.size(), pronunciation.size()) < lead + trail) {
    AppendKanji(word, surface, reading, pronunciation, system, elements);
    return;
  }

  for (std::size_t i = 0; i < lead; ++i) {
    elements.emplace_back(surface.substr(i, 1), word.Spell(word.OwnKatakana(surface.substr(i, 1))),
                          word.Spell(pronunciation.substr(i, 1)), TextType::PureKana, system);
  }

  const std::u16string_view core = surface.substr(lead, surface.size() - lead - trail);
  const std::u16string_view coreReading = reading.substr(lead, reading.size() - lead - trail);
  const std::u16string_view corePronunciation =
      pronunciation.substr(lead, pronunciation.size() - lead - trail);

  const std::size_t mark = elements.size();
  const bool cut = std::any_of(core.begin(), core.end(), IsInnerKana);
  if (!cut || !AppendWalk(word, core, coreReading, corePronunciation, system, elements)) {
    elements.erase(elements.begin() + static_cast<std::ptrdiff_t>(mark), elements.end());
    AppendKanji(word, core, coreReading, corePronunciation, system, elements);
  }

  AppendOwn(word, surface.substr(surface.size() - trail), system, elements);
}

}  // namespace Yomi
