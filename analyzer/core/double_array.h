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

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace Morph::Core {

struct DoubleArrayUnit {
  std::int32_t Base;
  std::uint32_t Check;
};

static_assert(sizeof(DoubleArrayUnit) == 8);
static_assert(offsetof(DoubleArrayUnit, Base) == 0);
static_assert(offsetof(DoubleArrayUnit, Check) == 4);
static_assert(std::is_trivially_copyable_v<DoubleArrayUnit>);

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

  // True when every value stored in the area names a run of tokens that
  // ends at or before `lexSize`. The dictionary asks once at open so that no
  // search can later name a token that does not exist. Branch-free: a branch
  // on the end-of-key units, which lie irregularly among the transitions,
  // mispredicted so often that it cost more than reading the whole area.
  bool RunsEndWithin(std::uint32_t lexSize) const noexcept {
    // A run ends below 2^24, so a bound past INT32_MAX admits every run and
    // the comparison can be a signed one, which SSE2 has.
    const std::int32_t bound = lexSize > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(lexSize);
    std::int32_t past = 0;
    for (std::uint32_t i = 0; i < unitCount_; ++i) {
      const DoubleArrayUnit unit = units_[i];
      // -1 - Base, the value when Base is negative; unused otherwise.
      const std::uint32_t value = ~static_cast<std::uint32_t>(unit.Base);
      const auto end = static_cast<std::int32_t>((value >> 8) + (value & 0xFF));
      past |= (unit.Check == i) & (unit.Base < 0) & (end > bound);
    }
    return past == 0;
  }

 private:
  static constexpr std::int32_t kNone = -1;

  bool InArea(std::int64_t index) const noexcept {
    return static_cast<std::uint64_t>(index) < unitCount_;
  }
  std::int32_t Root() const noexcept { return unitCount_ == 0 ? kNone : units_[0].Base; }
  // The value that node `base` holds, or -1.
  std::int32_t ValueOf(std::int32_t base) const noexcept {
    if (!InArea(base)) return kNone;
    const DoubleArrayUnit unit = units_[base];
    return unit.Check == static_cast<std::uint32_t>(base) && unit.Base < 0 ? -1 - unit.Base : kNone;
  }
  // Follows the transition by `byte` from node `base`; false when it does not
  // exist. Check is compared as a 64-bit number so a negative base matches no
  // unit, whatever its Check.
  bool Step(std::int32_t& base, std::uint8_t byte) const noexcept {
    const std::int64_t index = std::int64_t{base} + byte + 1;
    if (!InArea(index)) return false;
    const DoubleArrayUnit unit = units_[index];
    if (std::int64_t{unit.Check} != std::int64_t{base}) return false;
    base = unit.Base;
    return true;
  }

  const DoubleArrayUnit* units_ = nullptr;
  std::uint32_t size_ = 0;
  std::uint32_t unitCount_ = 0;
};

}  // namespace Morph::Core
