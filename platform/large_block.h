// Big blocks of scratch memory for arenas that may grow to tens of megabytes.
//
// A long line's lattice takes about a kilobyte per code unit, all of it new
// memory that the system must fault in page by page; at the usual 4 KiB page
// those faults cost several times the search itself. A large block is one
// aligned span of kLargeBlockBytes that the system is asked to back with huge
// pages where it can (on Linux, transparent huge pages on request), so a block
// costs one fault instead of hundreds. Where that cannot be asked it is plain
// heap memory of the same size and alignment; either way the contents are
// unspecified, as with operator new.
//
// Thread-safe; blocks are released only through FreeLargeBlock.
#pragma once

#include <cstddef>

namespace Platform {

inline constexpr std::size_t kLargeBlockBytes = std::size_t{2} << 20;

// A new block of kLargeBlockBytes aligned to kLargeBlockBytes; throws
// std::bad_alloc when no memory is left.
void* AllocateLargeBlock();
// Releases a block from AllocateLargeBlock; null does nothing.
void FreeLargeBlock(void* block) noexcept;

}  // namespace Platform
