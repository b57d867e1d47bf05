#include "tool/core.h"

#include <malloc.h>

#include <algorithm>
#include <deque>
#include <future>
#include <optional>

#include "converter/yomi_converter.h"
#include "platform/thread_pool.h"
#include "tool/line_batch.h"

namespace Harvel::Core {
namespace {

// The code units handed to the pool and not yet taken back. A worker that
// parses a line holds that line's lattice, about 2 KB per code unit, so
// this bounds the lattices alive at once, beside the longest line's, to
// some 64 MB, and still keeps a batch queued behind every running one.
constexpr std::size_t kUnitsInFlight = std::size_t{1} << 15;

// Deliberately leaked: a static object would be destroyed at exit, while a
// batch abandoned by a failure exit may still be parsing on its tagger.
const Yomi::YomiConverter& Converter() {
  static const Yomi::YomiConverter* const converter = new Yomi::YomiConverter(std::nullopt);
  return *converter;
}

// A worker's heap keeps what its lines freed at its top, up to glibc's trim
// threshold, which glibc raises to twice the largest block it has given back
// to the system: after one long line, megabytes a worker, on every worker,
// and out of malloc_trim's reach (it trims the inside of every heap but the
// top only of the main one). Fixing the thresholds keeps that to 1 MiB a
// worker; blocks up to 4 MiB still come from the heaps, so the lattices'
// growing blocks cost no system call each, as they do under the default.
// Measured on a 10.8 MB text on 15 CPUs: peak 110 MB before, 99 MB after, the
// same time.
void BoundWorkerHeaps() {
  static const bool bounded = [] {
    ::mallopt(M_MMAP_THRESHOLD, 4 << 20);
    ::mallopt(M_TRIM_THRESHOLD, 1 << 20);
    return true;
  }();
  (void)bounded;
}

struct InFlight {
  std::future<LineBatch::Result> result;
  std::size_t units;
};

// Stores a batch's lines from `stored` on. Each line is copied out on this
// thread, into the heap the replaced lines go back to, rather than kept in
// the worker's: the file's text then sits in one heap, and the workers'
// heaps hold only what their parses need for a while.
void Store(const LineBatch::Result& done, std::vector<std::u16string>& lines, std::size_t& stored) {
  std::size_t begin = 0;
  for (const std::size_t end : done.ends) {
    lines[stored++] = std::u16string(done.text, begin, end - begin);
    begin = end;
  }
}

}  // namespace

std::int32_t Convert(std::vector<std::u16string>& lines, bool normalizeVariants,
                     bool repairReadings, bool preferReadings) {
  if (lines.empty()) return 0;
  BoundWorkerHeaps();
  const Morph::Specialized::IpaDicTagger& tagger = *Converter().Tagger;
  const TableChoice tables{normalizeVariants, repairReadings, preferReadings};
  const std::size_t workers = Platform::ThreadPool::WorkerCount();
  const std::size_t batchUnits = std::max<std::size_t>(kUnitsInFlight / (2 * workers), 1);

  std::deque<InFlight> window;
  std::size_t unitsInFlight = 0;
  std::size_t next = 0;    // the first line not yet handed to the pool
  std::size_t stored = 0;  // the first line not yet replaced
  std::int32_t total = 0;
  while (stored < lines.size()) {
    while (next < lines.size() && unitsInFlight < kUnitsInFlight) {
      LineBatch batch(lines, next, batchUnits);
      const std::size_t units = batch.Units();
      window.push_back({Platform::ThreadPool::Submit(
                            [&tagger, tables, batch = std::move(batch)] { return batch.Annotate(tagger, tables); }),
                        units});
      unitsInFlight += units;
    }
    const LineBatch::Result done = window.front().result.get();
    unitsInFlight -= window.front().units;
    window.pop_front();
    Store(done, lines, stored);
    total += done.count;
    // The batches still in the window own their lines and the tagger is
    // never destroyed, so they may run on, or be cut off by the process's
    // end, after this has left.
    if (done.failure) std::rethrow_exception(done.failure);
  }
  // The parses' pages, free now in every worker's heap, go back to the
  // system before the caller builds the file's bytes beside the lines.
  ::malloc_trim(0);
  return total;
}

}  // namespace Harvel::Core
