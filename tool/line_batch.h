// A run of consecutive lines annotated together on one pool thread.
//
// A batch copies its lines into one buffer, so the job owns everything it
// reads: a run that ends early (a failure exit does not wait for the pool)
// leaves no job that points into the caller's list. Each line then goes
// through the whole of its annotation on the worker, the conversion and the
// tool's own steps around it, and the annotated lines come back one after
// the other in one buffer. Batching keeps the hand-offs to one per dozen
// lines or more, so the caller's thread is not what limits a run on many
// CPUs, and a run on one CPU switches threads once per batch, not per line.
//
// A line that fails ends its batch: the lines before it come back with the
// failure, which the caller raises after storing them, so a failing line and
// the lines after it are never replaced.
//
// Thread-safety: a batch is used by one thread at a time; the tagger and the
// replacement tables are only read, so any number of batches may run at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "analyzer/ipa_dic_tagger.h"

namespace Harvel::Core {

// Which of the replacement tables a line goes through.
struct TableChoice {
  bool normalizeVariants;
  bool repairReadings;
  bool preferReadings;
};

class LineBatch {
 public:
  // Takes lines from `next` on, at least one, until they hold `units` code
  // units (a line counts one more than its length, so empty lines add up
  // too), and moves `next` past them.
  LineBatch(const std::vector<std::u16string>& lines, std::size_t& next, std::size_t units);

  // The code units the batch counts for, as above.
  std::size_t Units() const noexcept { return text_.size() + ends_.size(); }

  struct Result {
    // The annotated lines, in order, up to a failure, one after the other
    // in `text`, each ending at its entry of `ends`.
    std::u16string text;
    std::vector<std::size_t> ends;
    std::int32_t count = 0;      // "()" in those lines
    std::exception_ptr failure;  // what stopped the batch, if anything
  };

  Result Annotate(const Morph::Specialized::IpaDicTagger& tagger, TableChoice tables) const;

 private:
  std::u16string text_;            // the lines, one after the other
  std::vector<std::size_t> ends_;  // where each line ends in text_
};

}  // namespace Harvel::Core
