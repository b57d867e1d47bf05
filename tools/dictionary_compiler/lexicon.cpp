#include "tools/dictionary_compiler/lexicon.h"

#include <algorithm>

#include "tools/dictionary_compiler/source_text.h"

namespace Morph::Build {

void Lexicon::AddFile(const std::filesystem::path& path) {
  const std::string_view text = texts_.emplace_back(ReadWholeFile(path));
  ForEachLine(text, [&](std::string_view line, std::size_t number) {
    if (line.empty()) return;
    LexiconEntry entry{};
    entry.surface = TakeField(line, ',');
    const std::string_view lc = TakeField(line, ',');
    const std::string_view rc = TakeField(line, ',');
    const std::string_view cost = TakeField(line, ',');
    if (!ParseInteger(lc, entry.lcAttr) || !ParseInteger(rc, entry.rcAttr) ||
        !ParseInteger(cost, entry.wcost)) {
      throw SourceError(path, number, "expected surface,left id,right id,cost,features");
    }
    if (entry.surface.empty()) throw SourceError(path, number, "empty surface");
    entry.feature = line;
    entries_.push_back(entry);
  });
}

Lexicon ReadLexiconFolder(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& item : std::filesystem::directory_iterator(folder)) {
    if (item.is_regular_file() && item.path().extension() == ".csv") {
      names.push_back(item.path().filename().string());
    }
  }
  if (names.empty()) {
    throw Platform::InvalidDataError("no lexicon (*.csv) in " + folder.string());
  }
  // char_traits<char> compares as unsigned char, which is the byte order.
  std::sort(names.begin(), names.end());
  Lexicon lexicon;
  for (const std::string& name : names) lexicon.AddFile(folder / name);
  return lexicon;
}

}  // namespace Morph::Build
