#include "converter/okurigana_split.h"

#include <algorithm>
#include <cstddef>

#include "converter/utilities.h"
#include "platform/errors.h"

namespace Yomi {
namespace {

// ヶ and ケ inside a kanji core are read as part of a place name (関ヶ原
// セキガハラ), never as a syllable of their own, so they do not cut it.
constexpr bool IsInnerKana(char16_t c) {
  return Utilities::IsKana(c) && c != u'ヶ' && c != u'ケ';
}

// One planned piece of the core: a stretch of the core's text, and for a kanji
// piece the stretch of the reading (and pronunciation) it takes. Any other
// piece is read as its own text.
struct Piece {
  std::size_t textBegin;
  std::size_t textLength;
  std::size_t readingBegin;
  std::size_t readingLength;
  bool kanji;
};

// Pairs the kanji of the core with the inner kana by count: kanji number w
// takes the reading from the last boundary up to the first occurrence of
// inner kana number w, searched from the start of the reading; kanji after
// the last inner kana take everything after the last boundary. False when a
// kana is missing from the reading, lies at or before the boundary, or the
// pronunciation is too short for a slice.
bool PlanWalk(std::u16string_view core, std::u16string_view reading,
              std::u16string_view pronunciation, std::vector<Piece>& pieces) {
  std::size_t nextSlice = 0;  // one past the last boundary
  std::size_t innerScan = 0;  // where to look for the next inner kana of the core
  bool innerLeft = true;
  for (std::size_t i = 0; i < core.size(); ++i) {
    const char16_t c = core[i];
    if (Utilities::IsKanji(c)) {
      while (innerLeft && innerScan < core.size() && !IsInnerKana(core[innerScan])) ++innerScan;
      innerLeft = innerScan < core.size();
      if (innerLeft) {
        const std::size_t hit = reading.find(Utilities::ToRawKatakana(core[innerScan]));
        if (hit == std::u16string_view::npos || hit < nextSlice || pronunciation.size() < hit) {
          return false;
        }
        pieces.push_back({i, 1, nextSlice, hit - nextSlice, true});
        nextSlice = hit + 1;
        ++innerScan;
      } else {
        if (pronunciation.size() < reading.size()) return false;
        pieces.push_back({i, 1, nextSlice, reading.size() - nextSlice, true});
      }
    } else if (!Utilities::IsKana(c) && !pieces.empty() && pieces.back().kanji) {
      ++pieces.back().textLength;
    } else {
      pieces.push_back({i, 1, 0, 0, false});
    }
  }
  return true;
}

// A kanji piece: `reading` and `pronunciation` are stretches of the word's.
void AppendKanji(const WordTexts& word, std::u16string_view text, std::u16string_view reading,
                 std::u16string_view pronunciation, RomajiSystem system, std::vector<JapaneseElement>& elements) {
  elements.emplace_back(text, word.Spell(reading), word.Spell(pronunciation), TextType::PureKanji, system);
}

void AppendOwn(const WordTexts& word, std::u16string_view text, RomajiSystem system,
               std::vector<JapaneseElement>& elements) {
  const KanaText own = word.Spell(word.OwnKatakana(text));
  elements.emplace_back(text, own, own, TextType::PureKana, system);
}

}  // namespace

void AppendOkuriganaSplit(const WordTexts& word, RomajiSystem system, std::vector<JapaneseElement>& elements) {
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

  std::vector<Piece> pieces;
  const bool cut = std::any_of(core.begin(), core.end(), IsInnerKana);
  if (cut) pieces.reserve(core.size());
  if (cut && PlanWalk(core, coreReading, corePronunciation, pieces)) {
    for (const Piece& piece : pieces) {
      const std::u16string_view text = core.substr(piece.textBegin, piece.textLength);
      if (piece.kanji) {
        AppendKanji(word, text, coreReading.substr(piece.readingBegin, piece.readingLength),
                    corePronunciation.substr(piece.readingBegin, piece.readingLength), system, elements);
      } else {
        AppendOwn(word, text, system, elements);
      }
    }
  } else {
    AppendKanji(word, core, coreReading, corePronunciation, system, elements);
  }

  for (std::size_t i = surface.size() - trail; i < surface.size(); ++i) {
    AppendOwn(word, surface.substr(i, 1), system, elements);
  }
}

}  // namespace Yomi
