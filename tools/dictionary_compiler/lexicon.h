// The word lines of the dictionary source, in source order.
//
// A line is "surface,left id,right id,cost,feature fields..." with no quoting;
// the feature text is everything after the cost, kept byte for byte. Entries
// are views into the file texts the lexicon owns, so a lexicon of 392,126
// lines costs its files' bytes plus 40 bytes per line, and moving a lexicon
// keeps every view valid (the texts live in a deque that never relocates).
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Morph::Build {

struct LexiconEntry {
  std::string_view surface;
  std::uint16_t lcAttr;
  std::uint16_t rcAttr;
  std::int16_t wcost;
  std::string_view feature;
};

class Lexicon {
 public:
  // Appends every non-empty line of one file, in file order.
  void AddFile(const std::filesystem::path& path);

  std::span<const LexiconEntry> Entries() const { return entries_; }

 private:
  std::deque<std::string> texts_;
  std::vector<LexiconEntry> entries_;
};

// The lexicon of a source folder: its *.csv files in byte-wise name order,
// the order on which ties between equally cheap homographs rest.
Lexicon ReadLexiconFolder(const std::filesystem::path& folder);

}  // namespace Morph::Build
