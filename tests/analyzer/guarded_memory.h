// Test-only memory fenced by inaccessible pages, so that a read one byte
// outside the given bytes crashes the test instead of passing unseen.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace TestSupport {

class GuardedMemory {
 public:
  // Copies the bytes so that they end at the end of an accessible page
  // (atEnd) or begin at its start (!atEnd); the neighbouring pages are fenced.
  GuardedMemory(const void* data, std::size_t size, bool atEnd) {
    page_ = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    pages_ = (size + page_ - 1) / page_ + 2;
    void* block = ::mmap(nullptr, pages_ * page_, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) throw std::runtime_error("mmap failed");
    block_ = static_cast<std::uint8_t*>(block);
    ::mprotect(block_, page_, PROT_NONE);
    ::mprotect(block_ + (pages_ - 1) * page_, page_, PROT_NONE);
    data_ = atEnd ? block_ + (pages_ - 1) * page_ - size : block_ + page_;
    std::memcpy(data_, data, size);
  }
  GuardedMemory(const GuardedMemory&) = delete;
  GuardedMemory& operator=(const GuardedMemory&) = delete;
  ~GuardedMemory() { ::munmap(block_, pages_ * page_); }

  const std::uint8_t* Data() const { return data_; }

 private:
  std::uint8_t* block_ = nullptr;
  std::uint8_t* data_ = nullptr;
  std::size_t page_ = 0;
  std::size_t pages_ = 0;
};

}  // namespace TestSupport
