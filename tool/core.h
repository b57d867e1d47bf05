// The annotation of a file's lines: each line through the variant table, the
// reading converter (hiragana readings in "(" and ")" after each kanji piece)
// and the two correction tables, then the count of readings left empty.
//
// The one converter of the run is made on the first line, not before, so a
// file without lines never unpacks or loads the dictionary; it lives until
// the process ends and is never disposed (the failure exits end the process
// without unwinding, and nothing else would ever release it).
//
// Lines are annotated in batches of consecutive lines on the pool's workers,
// many batches at once; the caller's thread only cuts the list into batches,
// blocks on the oldest batch still out and stores its lines, so the lines
// are stored strictly in order. The lines out at one time are bounded by
// their length, which bounds the memory the parses hold at once. Every
// batch owns a copy of its lines: one still running when Convert leaves
// through a failure touches nothing of the caller's. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Harvel::Core {

// Replaces every line by its annotated form, in order, and returns the number
// of "()" in the new lines. A failure (the converter cannot be made, a line
// cannot be converted) leaves as soon as the lines before the failing one are
// replaced: the failing one and those after it are untouched, whatever the
// workers had already done with them.
std::int32_t Convert(std::vector<std::u16string>& lines, bool normalizeVariants,
                     bool repairReadings, bool preferReadings);

}  // namespace Harvel::Core
