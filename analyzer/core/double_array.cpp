#include "analyzer/core/double_array.h"

namespace Morph::Core {

bool DoubleArray::Survey(std::uint32_t lexSize) noexcept {
  // A run ends below 2^24, so a bound past INT32_MAX admits every run and
  // the comparison can be a signed one, which SSE2 has.
  const std::int32_t bound = lexSize > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(lexSize);
  // The largest base whose node fits; meaningless when the area is smaller
  // than one node, which then is never closed.
  const std::uint32_t lastBase = unitCount_ >= kNodeSpan ? unitCount_ - kNodeSpan : 0;
  std::int32_t past = 0;
  std::uint32_t open = 0;
  for (std::uint32_t i = 0; i < unitCount_; ++i) {
    const DoubleArrayUnit unit = units_[i];
    // -1 - Base, the value when Base is negative; unused otherwise.
    const std::uint32_t value = ~static_cast<std::uint32_t>(unit.Base);
    const auto end = static_cast<std::int32_t>((value >> 8) + (value & 0xFF));
    past |= (unit.Check == i) & (unit.Base < 0) & (end > bound);
    // Unsigned: a negative Base counts as past the last base.
    open |= static_cast<std::uint32_t>(i - unit.Check - 1 < 256u) &
            static_cast<std::uint32_t>(static_cast<std::uint32_t>(unit.Base) > lastBase);
  }
  closed_ = unitCount_ >= kNodeSpan && open == 0 && static_cast<std::uint32_t>(units_[0].Base) <= lastBase;
  return past == 0;
}

int DoubleArray::CommonPrefixSearch(const std::uint8_t* key, std::int32_t length,
                                    SearchResult* results, int limit) const noexcept {
  return closed_ ? PrefixSearch<true>(key, length, results, limit) : PrefixSearch<false>(key, length, results, limit);
}

template <bool kClosed>
int DoubleArray::PrefixSearch(const std::uint8_t* key, std::int32_t length, SearchResult* results,
                              int limit) const noexcept {
  std::int32_t base = Root();
  int count = 0;
  for (std::int32_t i = 0; i < length; ++i) {
    if (count < limit) {
      const std::int32_t value = ValueOf<kClosed>(base);
      if (value >= 0) results[count++] = {value, i};
    }
    if (!Step<kClosed>(base, key[i])) return count;
  }
  if (count < limit) {
    const std::int32_t value = ValueOf<kClosed>(base);
    if (value >= 0) results[count++] = {value, length < 0 ? 0 : length};
  }
  return count;
}

std::int32_t DoubleArray::ExactMatchSearch(const std::uint8_t* key,
                                           std::int32_t length) const noexcept {
  std::int32_t base = Root();
  for (std::int32_t i = 0; i < length; ++i) {
    if (!Step<false>(base, key[i])) return kNone;
  }
  return ValueOf<false>(base);
}

}  // namespace Morph::Core
