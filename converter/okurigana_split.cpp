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

void AppendOwn(std::u16string_view text, RomajiSystem system, std::vector<JapaneseElement>& elements) {
  const std::u16string katakana = Utilities::ToRawKatakana(text);
  elements.emplace_back(text, katakana, katakana, TextType::PureKana, system);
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

  std::vector<Piece> pieces;
  const bool cut = std::any_of(core.begin(), core.end(), IsInnerKana);
  if (cut) pieces.reserve(core.size());
  if (cut && PlanWalk(core, coreReading, corePronunciation, pieces)) {
    for (const Piece& piece : pieces) {
      const std::u16string_view text = core.substr(piece.textBegin, piece.textLength);
      if (piece.kanji) {
        elements.emplace_back(text, coreReading.substr(piece.readingBegin, piece.readingLength),
                              corePronunciation.substr(piece.readingBegin, piece.readingLength),
                              TextType::PureKanji, system);
      } else {
        AppendOwn(text, system, elements);
      }
    }
  } else {
    elements.emplace_back(core, coreReading, corePronunciation, TextType::PureKanji, system);
  }

  for (std::size_t i = surface.size() - trail; i < surface.size(); ++i) {
    AppendOwn(surface.substr(i, 1), system, elements);
  }
}

}  // namespace Yomi
