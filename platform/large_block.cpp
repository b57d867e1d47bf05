#include "platform/large_block.h"

#include <cstdint>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace Platform {

#if defined(__linux__)

void* AllocateLargeBlock() {
  // Twice the size, so that an aligned block lies inside, then the ends are
  // given back: a huge page can back only an aligned span.
  void* raw = mmap(nullptr, 2 * kLargeBlockBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t aligned = (start + kLargeBlockBytes - 1) & ~(std::uintptr_t{kLargeBlockBytes} - 1);
  if (aligned != start) munmap(raw, aligned - start);
  const std::uintptr_t tail = start + 2 * kLargeBlockBytes - (aligned + kLargeBlockBytes);
  if (tail != 0) munmap(reinterpret_cast<void*>(aligned + kLargeBlockBytes), tail);
  void* block = reinterpret_cast<void*>(aligned);
  // Only advice: without huge pages the block works the same, only slower.
  madvise(block, kLargeBlockBytes, MADV_HUGEPAGE);
  return block;
}

void FreeLargeBlock(void* block) noexcept {
  if (block != nullptr) munmap(block, kLargeBlockBytes);
}

#else

void* AllocateLargeBlock() { return ::operator new (kLargeBlockBytes, std::align_val_t{kLargeBlockBytes}); }

void FreeLargeBlock(void* block) noexcept {
  if (block != nullptr) ::operator delete (block, std::align_val_t{kLargeBlockBytes});
}

#endif

}  // namespace Platform
