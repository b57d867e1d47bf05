// matrix.bin (dictionary_format.h) from matrix.def.
//
// A line "l r cost" gives the cost of a left word whose right context id is l
// followed by a right word whose left context id is r. Pairs the source does
// not list cost 0. The sides also go into both dictionary headers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace Morph::Build {

struct ConnectionMatrix {
  std::uint16_t lsize;
  std::uint16_t rsize;
  std::string file;  // the bytes of matrix.bin
};

ConnectionMatrix BuildMatrix(const std::filesystem::path& matrixDef);

}  // namespace Morph::Build
