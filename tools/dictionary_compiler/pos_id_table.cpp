#include "tools/dictionary_compiler/pos_id_table.h"

#include "platform/errors.h"
#include "tools/dictionary_compiler/source_text.h"

namespace Morph::Build {

PosIdTable PosIdTable::Read(const std::filesystem::path& path) {
  PosIdTable table;
  const std::string text = ReadWholeFile(path);
  ForEachLine(text, [&](std::string_view line, std::size_t number) {
    if (line.empty()) return;
    const std::size_t space = line.rfind(' ');
    std::uint16_t id = 0;
    if (space == std::string_view::npos || !ParseInteger(line.substr(space + 1), id)) {
      throw SourceError(path, number, "expected \"fields id\"");
    }
    if (!table.ids_.emplace(std::string(line.substr(0, space)), id).second) {
      throw SourceError(path, number, "part of speech listed twice");
    }
  });
  return table;
}

std::uint16_t PosIdTable::IdOf(std::string_view feature) const {
  // The key ends at the fourth comma; a shorter feature is its own key.
  std::size_t end = std::string_view::npos;
  for (std::size_t field = 0, from = 0; field < 4; ++field, from = end + 1) {
    end = feature.find(',', from);
    if (end == std::string_view::npos) break;
  }
  const std::string_view key = feature.substr(0, end);
  const auto found = ids_.find(key);
  if (found == ids_.end()) {
    throw Platform::InvalidDataError("no part-of-speech id for \"" + std::string(key) + "\"");
  }
  return found->second;
}

}  // namespace Morph::Build
