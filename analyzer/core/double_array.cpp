#include "analyzer/core/double_array.h"

namespace Morph::Core {

int DoubleArray::CommonPrefixSearch(const std::uint8_t* key, std::int32_t length,
                                    SearchResult* results, int limit) const noexcept {
  std::int32_t base = Root();
  int count = 0;
  for (std::int32_t i = 0; i < length; ++i) {
    if (count < limit) {
      const std::int32_t value = ValueOf(base);
      if (value >= 0) results[count++] = {value, i};
    }
    if (!Step(base, key[i])) return count;
  }
  if (count < limit) {
    const std::int32_t value = ValueOf(base);
    if (value >= 0) results[count++] = {value, length < 0 ? 0 : length};
  }
  return count;
}

std::int32_t DoubleArray::ExactMatchSearch(const std::uint8_t* key,
                                           std::int32_t length) const noexcept {
  std::int32_t base = Root();
  for (std::int32_t i = 0; i < length; ++i) {
    if (!Step(base, key[i])) return kNone;
  }
  return ValueOf(base);
}

}  // namespace Morph::Core
