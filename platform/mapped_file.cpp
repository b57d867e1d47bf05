/*
 * Maps a whole file for reading by taking ownership step by step: the handle goes into the object
 * first, then the length is checked, and the view is recorded last. Release undoes this in
 * reverse, and both the destructor and move assignment rely on it.
 */
#include "platform/mapped_file.h"

#include "platform/errors.h"

#include <limits>
#include <sys/mman.h>

namespace Platform {

MappedFile MappedFile::Map(const std::string& path) { return Map(OpenForReading(path), path); }

MappedFile MappedFile::Map(FileHandle file, const std::string& path) {
  MappedFile mapped;
  // Owned before anything below can throw, so a refused length or failed mmap still closes the
  // file through the destructor.
  mapped.file_ = std::move(file);
  const std::uint64_t length = FileLength(mapped.file_, path);
  if (length == 0) {
    throw ArgumentError("The file '" + path + "' is empty and cannot be mapped.", "path");
  }
  if (length > std::numeric_limits<std::size_t>::max()) {
    throw IOError("The file '" + path + "' is too large to be mapped.");
  }
  void* view = ::mmap(nullptr, static_cast<std::size_t>(length), PROT_READ, MAP_SHARED,
                      mapped.file_.Get(), 0);
  if (view == MAP_FAILED) ThrowIOError("cannot map", path);
  // Stored only after the MAP_FAILED test: that value is not null, so Release would try to unmap
  // it.
  mapped.data_ = static_cast<const std::uint8_t*>(view);
  mapped.length_ = length;
  return mapped;
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : file_(std::move(other.file_)), data_(other.data_), length_(other.length_) {
  other.data_ = nullptr;
  other.length_ = 0;
}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    Release();
    file_ = std::move(other.file_);
    data_ = other.data_;
    length_ = other.length_;
    other.data_ = nullptr;
    other.length_ = 0;
  }
  return *this;
}

void MappedFile::Release() noexcept {
  // The view goes before the file that backs it.
  if (data_ != nullptr) {
    ::munmap(const_cast<std::uint8_t*>(data_), static_cast<std::size_t>(length_));
    data_ = nullptr;
    length_ = 0;
  }
  file_.Close();
}

}  // namespace Platform
