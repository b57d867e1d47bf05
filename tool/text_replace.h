// Whole-text replacement and counting over UTF-16 code units, the two text
// operations the tool applies to every converted line.
//
// Matching is exact code-unit comparison, scanning left to right; matches
// never overlap. Fix applies a table's pairs one after the other, so a pair
// sees what earlier pairs wrote, never what later ones will, and never its
// own output. Each pair that matches costs one pass and one buffer swap; a
// pair that does not match costs one search and no allocation.
#pragma once

#include "tool/replacement_tables.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Harvel::Core {

// Replaces, for each pair in table order, every occurrence of its key in
// `builder` by its value. An empty key matches nowhere.
void Fix(std::u16string& builder, ReplacementTable table);

// The number of non-overlapping occurrences of `find` in `text`; 0 when
// either is empty.
std::int32_t CountSubString(std::u16string_view text, std::u16string_view find);

}  // namespace Harvel::Core
