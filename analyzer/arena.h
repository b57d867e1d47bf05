// A chunked arena of zero-initialised objects of one type.
//
// The lattice makes every node and every path through one of these: a parse
// makes tens of nodes per code unit, and one heap allocation each would cost
// more than the search itself. Objects are constructed in place in blocks that
// grow geometrically (up to a fixed block size), are never moved or freed one
// by one, and are all destroyed with the arena, so a pointer to an object stays
// valid for the arena's whole life. Destruction walks the blocks iteratively:
// nothing recursive, however long the text. Blocks of the largest size are
// the platform's large blocks, which the system backs with huge pages where
// it can: a long line's nodes run to tens of megabytes, and faulting them in
// 4 KiB at a time cost several times the search that fills them.
//
// Not thread-safe; move-only.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/large_block.h"

namespace Morph {

template <class T>
class Arena {
 public:
  // firstBlock: objects in the first block; a caller that can guess how many
  // objects it will make saves the early growth steps.
  explicit Arena(std::size_t firstBlock = 64) : nextBlock_(std::max<std::size_t>(firstBlock, 1)) {}
  Arena(Arena&&) noexcept = default;
  Arena& operator=(Arena&& other) noexcept {
    if (this != &other) {
      DestroyAll();
      blocks_ = std::move(other.blocks_);
      cursor_ = std::exchange(other.cursor_, nullptr);
      limit_ = std::exchange(other.limit_, nullptr);
      nextBlock_ = other.nextBlock_;
    }
    return *this;
  }
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;
  ~Arena() { DestroyAll(); }

  // A new object with every field at its zero value. T's default
  // constructor must give each field that value (the node and path types do,
  // through member initialisers): default-initialising costs a few stores,
  // where value-initialising first clears the whole object with a block
  // store that measured slower than all the search's other work on a node.
  T* New() {
    if (cursor_ == limit_) Grow();
    T* object = ::new (static_cast<void*>(cursor_)) T;
    ++cursor_;
    return object;
  }

 private:
  // Raw storage: constructing the block must not touch its memory, since
  // New() initialises each object anyway.
  struct alignas(T) Slot {
    std::byte bytes[sizeof(T)];
  };
  // Blocks stop growing here so that a very long text does not ask for one
  // huge contiguous allocation.
  static constexpr std::size_t kMaxBlock = std::max<std::size_t>(1, Platform::kLargeBlockBytes / sizeof(Slot));
  static constexpr bool kLargeBlocks = kMaxBlock * sizeof(Slot) <= Platform::kLargeBlockBytes;

  struct Release {
    bool large = false;
    void operator()(Slot* slots) const noexcept {
      if (large) {
        Platform::FreeLargeBlock(slots);
      } else {
        delete[] slots;
      }
    }
  };
  struct Block {
    std::unique_ptr<Slot[], Release> slots;
    std::size_t capacity = 0;
    std::size_t used = 0;  // set when the block is left for the next one
    T* begin() const noexcept { return reinterpret_cast<T*>(slots.get()); }
  };

  // Out of line: it runs once per block, and inlined into New() it grew the
  // search's node factory enough to change how the compiler laid out the
  // search's inner loops, measurably slower.
  [[gnu::noinline]] void Grow() {
    if (!blocks_.empty()) blocks_.back().used = blocks_.back().capacity;
    const std::size_t capacity = std::min(nextBlock_, kMaxBlock);
    nextBlock_ = std::min(capacity * 2, kMaxBlock);
    const bool large = kLargeBlocks && capacity == kMaxBlock;
    Slot* slots = large ? static_cast<Slot*>(Platform::AllocateLargeBlock()) : new Slot[capacity];
    blocks_.push_back(Block{std::unique_ptr<Slot[], Release>(slots, Release{large}), capacity, 0});
    cursor_ = blocks_.back().begin();
    limit_ = cursor_ + capacity;
  }

  void DestroyAll() noexcept {
    if constexpr (!std::is_trivially_destructible_v<T>) {
      if (!blocks_.empty()) blocks_.back().used = static_cast<std::size_t>(cursor_ - blocks_.back().begin());
      for (Block& b : blocks_) {
        T* objects = std::launder(b.begin());
        for (std::size_t i = 0; i < b.used; ++i) objects[i].~T();
      }
    }
    blocks_.clear();
    cursor_ = limit_ = nullptr;
  }

  std::vector<Block> blocks_;
  T* cursor_ = nullptr;
  T* limit_ = nullptr;
  std::size_t nextBlock_;
};

}  // namespace Morph
