// char.bin from char.def: the category names and one 32-bit entry for each
// UTF-16 code unit U+0000 to U+FFFE.
//
// Category lines "NAME INVOKE GROUP LENGTH" define the categories, their
// index being their order of definition. A code-point line "0xXXXX[..0xYYYY]
// NAME..." gives its code units the set of the listed categories and the
// first of them as default; a later line replaces an earlier one's entry
// completely. A code unit that no line names belongs to DEFAULT. Length,
// Group and Invoke always come from the entry's default category.
//
// The entry's bits (dictionary_format.h) hold at most 18 categories and a
// Length of at most 15; a source beyond either fails the build rather than
// lose membership bits.
#pragma once

#include <filesystem>
#include <string>

namespace Morph::Build {

std::string BuildCharTable(const std::filesystem::path& charDef);

}  // namespace Morph::Build
