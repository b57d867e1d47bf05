// The two steps of the dictionary build: compiling an IPADIC-format source
// folder into the six dictionary files, and packing those six into the
// archive that the executable carries.
//
// Compile reads everything and builds every file in memory before it writes
// any, so a fault in the source leaves the output folder as it was. Both
// steps are deterministic: the same inputs give byte-identical outputs.
#pragma once

#include <array>
#include <filesystem>
#include <string_view>

namespace Morph::Build {

// The archive's members, in archive order.
inline constexpr std::array<std::string_view, 6> kArchiveMembers = {
    "AUTHORS", "char.bin", "COPYING", "matrix.bin", "sys.dic", "unk.dic"};

// source: a folder with *.csv, unk.def, char.def, matrix.def, pos-id.def,
// AUTHORS and COPYING. output: created if missing.
void CompileDictionary(const std::filesystem::path& source, const std::filesystem::path& output);

void PackDictionary(const std::filesystem::path& dictionary, const std::filesystem::path& archive);

}  // namespace Morph::Build
