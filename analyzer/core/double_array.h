// The double-array trie of a dictionary: maps the bytes of a key to one
// stored value (the run of token records of that key).
//
// Layout: an array of 8-byte units read in place from the mapped file. A node
// is named by its base b: its end-of-key unit sits at index b, its transition
// by byte c at index b + c + 1, and every unit a node owns carries b in its
// Check. Node b holds a value when unit b has Check == b and a negative Base
// (the value is -1 - Base); the root's base is the Base of unit 0.
//
// Every unit index is checked against the area before it is read: an index
// outside it, or a negative base, is simply a miss. So a search never reads
// outside the area whatever the file holds, and costs two compares per step.
// The searches allocate nothing and keep no state: any number of threads may
// search one trie while its mapping lives. The trie does not own the units.
#pragma once

#include <cstdint>

#include "analyzer/core/dictionary_format.h"

namespace Morph::Core {

// One key of the trie that is a prefix of the searched bytes.
struct SearchResult {
  std::int32_t Value;   // the value its node holds
  std::int32_t Length;  // its length in bytes
};

class DoubleArray {
 public:
  DoubleArray() noexcept = default;
  // `size` is the area's byte size; a trailing part of a unit is ignored.
  DoubleArray(const DoubleArrayUnit* units, std::uint32_t size) noexcept
      : units_(units), size_(size), unitCount_(size / sizeof(DoubleArrayUnit)) {}

  const DoubleArrayUnit* Units() const noexcept { return units_; }
  std::uint32_t Size() const noexcept { return size_; }
  std::uint32_t UnitCount() const noexcept { return unitCount_; }

  // Writes (value, length) for every key that is a prefix of key[0, length),
  // shortest first, at most `limit` of them; returns the number written.
  int CommonPrefixSearch(const std::uint8_t* key, std::int32_t length, SearchResult* results,
                         int limit) const noexcept;
  // The value held for exactly key[0, length), or -1.
  std::int32_t ExactMatchSearch(const std::uint8_t* key, std::int32_t length) const noexcept;

  // Reads every unit once, for the dictionary's open. Returns false when a
  // stored value names a run of tokens that ends past `lexSize`, which no
  // search may then be allowed to name. Also records whether the area is
  // closed: the root and every unit that can be a transition (its index 1 to
  // 256 past its Check) hold a base whose node lies wholly inside the area,
  // so no search can compute an index outside it and later searches drop
  // their bounds checks. The carried dictionaries are closed; any other area
  // keeps the checked searches. Branch-free: a branch on the end-of-key units,
  // which lie irregularly among the transitions, mispredicted so often that
  // it cost more than reading the whole area.
  bool Survey(std::uint32_t lexSize) noexcept;
  // Whether Survey found the area closed (false before it ran).
  bool Closed() const noexcept { return closed_; }

 private:
  static constexpr std::int32_t kNone = -1;

  bool InArea(std::int64_t index) const noexcept {
    return static_cast<std::uint64_t>(index) < unitCount_;
  }
  std::int32_t Root() const noexcept { return unitCount_ == 0 ? kNone : units_[0].Base; }
  // Nodes a search can span from one base: its end-of-key unit and the
  // transitions by the 256 byte values.
  static constexpr std::uint32_t kNodeSpan = 257;

  template <bool kClosed>
  int PrefixSearch(const std::uint8_t* key, std::int32_t length, SearchResult* results, int limit) const noexcept;

  // The value that node `base` holds, or -1. In a closed area every base a
  // search holds is inside it.
  template <bool kClosed>
  std::int32_t ValueOf(std::int32_t base) const noexcept {
    if (!kClosed && !InArea(base)) return kNone;
    const DoubleArrayUnit unit = units_[base];
    return unit.Check == static_cast<std::uint32_t>(base) && unit.Base < 0 ? -1 - unit.Base : kNone;
  }
  // Follows the transition by `byte` from node `base`; false when it does not
  // exist. Check is compared as a 64-bit number so a negative base matches no
  // unit, whatever its Check.
  template <bool kClosed>
  bool Step(std::int32_t& base, std::uint8_t byte) const noexcept {
    const std::int64_t index = std::int64_t{base} + byte + 1;
    if (!kClosed && !InArea(index)) return false;
    const DoubleArrayUnit unit = units_[index];
    if (std::int64_t{unit.Check} != std::int64_t{base}) return false;
    base = unit.Base;
    return true;
  }

  const DoubleArrayUnit* units_ = nullptr;
  std::uint32_t size_ = 0;
  std::uint32_t unitCount_ = 0;
  bool closed_ = false;
};

}  // namespace Morph::Core
