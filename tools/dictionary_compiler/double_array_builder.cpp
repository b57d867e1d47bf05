#include "tools/dictionary_compiler/double_array_builder.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>

#include "platform/errors.h"

namespace Morph::Build {
namespace {

// Labels of a node: 0 for its end-of-key unit, c+1 for its transition by c.
constexpr int kLabelCount = 257;

// A free unit that has failed this often as a first-fit candidate is given
// up as a search start; higher keeps the array denser, lower builds faster.
constexpr std::uint8_t kMaxFailures = 16;

constexpr std::int32_t kNone = -1;

// Unit 0 is never free, so its free-list links serve as the list's sentinel.
constexpr std::int32_t kHead = 0;

class Builder {
 public:
  explicit Builder(std::span<const KeyValue> keys) : keys_(keys) {
    // Unit 0 holds the root pointer and is never free.
    Grow(1);
    used_[0] = true;
  }

  std::vector<Core::DoubleArrayUnit> Build() {
    const std::int32_t root = keys_.empty() ? EmptyRoot() : Insert(0, keys_.size(), 0);
    units_[0].Base = root;
    std::size_t size = 1;
    std::int64_t maxBase = root;
    for (std::size_t i = 0; i < units_.size(); ++i) {
      if (!used_[i]) continue;
      size = i + 1;
      maxBase = std::max<std::int64_t>(maxBase, units_[i].Base);
    }
    size = std::max<std::size_t>(size, static_cast<std::size_t>(maxBase) + kLabelCount + 1);
    units_.resize(size, Core::DoubleArrayUnit{0, 0});
    return std::move(units_);
  }

 private:
  std::int32_t EmptyRoot() {
    baseUsed_[1] = true;
    return 1;
  }

  struct Labels {
    std::array<std::uint16_t, kLabelCount> label;
    // Children of label[i] are keys [begin[i], begin[i + 1]).
    std::array<std::size_t, kLabelCount + 1> begin;
    int count = 0;
  };

  // Places the node shared by keys [lo, hi), whose common prefix has depth
  // bytes, then its children; returns its base.
  std::int32_t Insert(std::size_t lo, std::size_t hi, std::size_t depth) {
    Labels labels;
    for (std::size_t i = lo; i < hi; ++i) {
      const std::string_view key = keys_[i].key;
      // Sorted unique keys put the one that ends here first.
      const int label = key.size() == depth ? 0 : static_cast<std::uint8_t>(key[depth]) + 1;
      if (labels.count == 0 || labels.label[labels.count - 1] != label) {
        labels.label[labels.count] = static_cast<std::uint16_t>(label);
        labels.begin[labels.count] = i;
        ++labels.count;
      }
    }
    labels.begin[labels.count] = hi;

    const std::int32_t base = FindBase(labels);
    Occupy(base, labels);
    for (int i = 0; i < labels.count; ++i) {
      const std::size_t unit = static_cast<std::size_t>(base) + labels.label[i];
      if (labels.label[i] == 0) {
        units_[unit].Base = -keys_[labels.begin[i]].value - 1;
      } else {
        // The recursion may grow units_, so no reference is held across it.
        const std::int32_t child = Insert(labels.begin[i], labels.begin[i + 1], depth + 1);
        units_[unit].Base = child;
      }
    }
    return base;
  }

  std::int32_t FindBase(const Labels& labels) {
    const std::int64_t first = labels.label[0];
    std::int32_t candidate = next_[kHead];
    while (true) {
      if (candidate == kHead) candidate = Grow(units_.size() + kLabelCount);
      const std::int32_t following = next_[candidate];
      const std::int64_t base = candidate - first;
      if (base >= 1) {
        if (Fits(base, labels)) return static_cast<std::int32_t>(base);
        if (++failures_[candidate] >= kMaxFailures) Unlink(candidate);
      }
      candidate = following;
    }
  }

  bool Fits(std::int64_t base, const Labels& labels) const {
    if (static_cast<std::size_t>(base) < baseUsed_.size() && baseUsed_[base]) return false;
    for (int i = 1; i < labels.count; ++i) {
      const std::size_t unit = static_cast<std::size_t>(base) + labels.label[i];
      if (unit < used_.size() && used_[unit]) return false;
    }
    return true;
  }

  void Occupy(std::int32_t base, const Labels& labels) {
    if (base > std::numeric_limits<std::int32_t>::max() - 2 * kLabelCount) {
      throw Platform::InvalidDataError("double array exceeds 2^31 units");
    }
    const std::size_t last = static_cast<std::size_t>(base) + labels.label[labels.count - 1];
    if (last >= units_.size()) Grow(last + 1);
    baseUsed_[base] = true;
    for (int i = 0; i < labels.count; ++i) {
      const std::size_t unit = static_cast<std::size_t>(base) + labels.label[i];
      used_[unit] = true;
      units_[unit].Check = static_cast<std::uint32_t>(base);
      if (prev_[unit] != kNone) Unlink(static_cast<std::int32_t>(unit));
    }
  }

  // Extends the arrays to at least size units (doubling, so growth is
  // amortised) and links the new units at the end of the free list; returns
  // the first new unit.
  std::int32_t Grow(std::size_t size) {
    const std::size_t old = units_.size();
    size = std::max(size, old * 2);
    units_.resize(size, Core::DoubleArrayUnit{0, 0});
    used_.resize(size, false);
    baseUsed_.resize(size, false);
    failures_.resize(size, 0);
    next_.resize(size, kNone);
    prev_.resize(size, kNone);
    if (old == 0) {
      next_[kHead] = prev_[kHead] = kHead;
    }
    for (std::size_t i = std::max<std::size_t>(old, 1); i < size; ++i) {
      const auto unit = static_cast<std::int32_t>(i);
      const std::int32_t tail = prev_[kHead];
      next_[tail] = unit;
      prev_[unit] = tail;
      next_[unit] = kHead;
      prev_[kHead] = unit;
    }
    return static_cast<std::int32_t>(std::max<std::size_t>(old, 1));
  }

  void Unlink(std::int32_t unit) {
    next_[prev_[unit]] = next_[unit];
    prev_[next_[unit]] = prev_[unit];
    next_[unit] = prev_[unit] = kNone;
  }

  std::span<const KeyValue> keys_;
  std::vector<Core::DoubleArrayUnit> units_;
  std::vector<bool> used_;
  std::vector<bool> baseUsed_;
  std::vector<std::uint8_t> failures_;
  std::vector<std::int32_t> next_;
  std::vector<std::int32_t> prev_;
};

}  // namespace

std::vector<Core::DoubleArrayUnit> BuildDoubleArray(std::span<const KeyValue> keys) {
  return Builder(keys).Build();
}

}  // namespace Morph::Build
