// The annotation of a file's lines: each line through the variant table, the
// reading converter (hiragana readings in "(" and ")" after each kanji piece)
// and the two correction tables, then the count of readings left empty.
//
// The one converter of the run is made on the first line, not before, so a
// file without lines never unpacks or loads the dictionary; it lives until
// the process ends and is never disposed (the failure exits end the process
// without unwinding, and nothing else would ever release it). Lines are
// converted strictly one after another, each on a pool thread while the
// caller waits, so the converter is never used by two threads at once.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Harvel::Core {

// Replaces every line by its annotated form, in order, and returns the number
// of "()" in the new lines. A failure (the converter cannot be made, a line
// cannot be converted) leaves at once: the lines before the failing one are
// already replaced, the failing one and those after it are untouched.
std::int32_t Convert(std::vector<std::u16string>& lines, bool normalizeVariants,
                     bool repairReadings, bool preferReadings);

}  // namespace Harvel::Core
