// Makes AddressSanitizer see reads past the end of a mapped file.
//
// A mapping covers whole pages, so the bytes between the end of the file and
// the end of its last page read as zeros and no sanitizer notices a read that
// strays there. While a PoisonedTail lives those bytes are poisoned, so such
// a read is reported like a heap overflow. Unpoisoned again before the
// mapping goes, because the pages may later hold other memory.
#pragma once

#include <sanitizer/asan_interface.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

namespace HarvelFuzz {

class PoisonedTail {
 public:
  PoisonedTail(const std::uint8_t* base, std::size_t length) {
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto end = reinterpret_cast<std::uintptr_t>(base) + length;
    begin_ = reinterpret_cast<const std::uint8_t*>(end);
    size_ = static_cast<std::size_t>((end + page - 1) / page * page - end);
    ASAN_POISON_MEMORY_REGION(begin_, size_);
  }
  PoisonedTail(const PoisonedTail&) = delete;
  PoisonedTail& operator=(const PoisonedTail&) = delete;
  ~PoisonedTail() { ASAN_UNPOISON_MEMORY_REGION(begin_, size_); }

 private:
  const std::uint8_t* begin_;
  std::size_t size_;
};

}  // namespace HarvelFuzz
