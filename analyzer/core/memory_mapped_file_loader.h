// The read-only mapping of one whole file, made at most once per loader.
//
// A loader starts empty; Invoke maps a file and marks the loader used for
// good, even when the mapping fails, so a second Invoke is refused
// (InvalidOperationError) and the first mapping stays as it was. Dispose()
// releases the view and then the file, once; the destructor releases too.
// Owned by a Dictionary or the cost matrix; the address it returns is valid
// until then.
#pragma once

#include <cstdint>
#include <string>

#include "platform/mapped_file.h"

namespace Morph::Core {

class MemoryMappedFileLoader {
 public:
  MemoryMappedFileLoader() noexcept = default;
  MemoryMappedFileLoader(MemoryMappedFileLoader&&) noexcept = default;
  MemoryMappedFileLoader& operator=(MemoryMappedFileLoader&&) noexcept = default;

  // Maps the file and returns the address of its first byte.
  const std::uint8_t* Invoke(const std::string& path);
  // The same for a file already open for reading; `path` names it.
  const std::uint8_t* Invoke(Platform::FileHandle file, const std::string& path);
  // The mapped file's length in bytes (0 when nothing is mapped).
  std::uint64_t Length() const noexcept { return file_.Length(); }
  bool Opened() const noexcept { return opened_; }
  bool Disposed() const noexcept { return disposed_; }
  void Dispose() noexcept;

 private:
  void MarkOpened();

  Platform::MappedFile file_;
  bool opened_ = false;
  bool disposed_ = false;
};

}  // namespace Morph::Core
