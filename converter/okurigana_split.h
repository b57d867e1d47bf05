// The okurigana split of a word that mixes kanji and kana: its leading and
// trailing kana become kana pieces, and the kanji core between them is either
// one kanji piece or, when other kana stand inside it, one piece per kanji,
// each taking the stretch of the reading up to the next inner kana.
//
// The dictionary holds words whose reading does not fit their kana (四ッ谷
// read ヨツヤ has no ツ for its ッ). Those never fail: when the per-kanji walk
// cannot be made the core stays one kanji piece, and when the reading is
// shorter than the kana at the ends the whole word is one kanji piece. The
// walk is planned as index ranges first, so a failed plan builds no element.
//
// Code units inside the core that are neither kanji nor kana (々, letters,
// digits) keep their place: one directly after a kanji joins that kanji's
// piece, any other is a piece of its own, so the pieces' texts always join to
// the surface.
#pragma once

#include <string_view>
#include <vector>

#include "converter/japanese_element.h"
#include "converter/romaji_system.h"
#include "converter/word_texts.h"

namespace Yomi {

// Appends the pieces of the word's surface to `elements`, as views into
// `word`. A surface made only of kana has no core and throws
// Platform::IndexOutOfRangeError: the caller passed a type that does not
// match the text.
void AppendOkuriganaSplit(const WordTexts& word, RomajiSystem system, std::vector<JapaneseElement>& elements);

}  // namespace Yomi
