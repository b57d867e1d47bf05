#include "tools/dictionary_compiler/matrix_builder.h"

#include <cstring>

#include "analyzer/core/dictionary_format.h"
#include "tools/dictionary_compiler/source_text.h"

namespace Morph::Build {

ConnectionMatrix BuildMatrix(const std::filesystem::path& matrixDef) {
  const std::string text = ReadWholeFile(matrixDef);
  ConnectionMatrix matrix{0, 0, {}};
  bool sized = false;
  ForEachLine(text, [&](std::string_view line, std::size_t number) {
    if (line.find_first_not_of(" \t") == std::string_view::npos) return;
    if (!sized) {
      if (!ParseInteger(TakeWord(line), matrix.lsize) ||
          !ParseInteger(TakeWord(line), matrix.rsize) || !TakeWord(line).empty()) {
        throw SourceError(matrixDef, number, "expected \"lsize rsize\"");
      }
      matrix.file.assign(Core::MatrixFileLength(matrix.lsize, matrix.rsize), '\0');
      const Core::MatrixHeader header{matrix.lsize, matrix.rsize};
      std::memcpy(matrix.file.data(), &header, sizeof(header));
      sized = true;
      return;
    }
    std::uint16_t left = 0, right = 0;
    std::int16_t cost = 0;
    if (!ParseInteger(TakeWord(line), left) || !ParseInteger(TakeWord(line), right) ||
        !ParseInteger(TakeWord(line), cost) || !TakeWord(line).empty()) {
      throw SourceError(matrixDef, number, "expected \"left right cost\" (cost in 16 bits)");
    }
    if (left >= matrix.lsize || right >= matrix.rsize) {
      throw SourceError(matrixDef, number, "context id outside lsize x rsize");
    }
    const std::size_t entry = Core::MatrixEntryIndex(matrix.lsize, left, right);
    std::memcpy(matrix.file.data() + sizeof(Core::MatrixHeader) + sizeof(cost) * entry, &cost, sizeof(cost));
  });
  if (!sized) throw SourceError(matrixDef, 1, "empty matrix");
  return matrix;
}

}  // namespace Morph::Build
