// The okurigana split of a word that mixes kanji and kana: its leading and
// trailing kana become kana pieces, and the kanji core between them is either
// one kanji piece or, when other kana stand inside it, cut at those kana.
//
// A cut core alternates base runs (kanji, ヶ, ケ and code units that are
// neither kanji nor kana, such as 々, letters and digits) and runs of inner
// kana. Each base run takes the stretch of the reading up to where the next
// kana run is found, searching on from where the previous one ended, so a
// run of kanji keeps the reading between the kana around it (待(ま)ち時間(じかん),
// not one slice per kanji). A base run that holds a kanji is one kanji piece
// with its whole text; one without a kanji has no reading of its own to show,
// so each of its code units is a piece read as itself.
//
// The dictionary holds words whose reading does not fit their kana (四ッ谷
// read ヨツヤ has no ツ for its ッ). Those never fail: when the walk cannot
// be made the core stays one kanji piece, and when the reading is shorter
// than the kana at the ends the whole word is one kanji piece. Either way the
// pieces' texts join to the surface.
#pragma once

#include <memory_resource>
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
void AppendOkuriganaSplit(const WordTexts& word, RomajiSystem system, std::pmr::vector<JapaneseElement>& elements);

}  // namespace Yomi
