// Read-only mapping of one whole file.
//
// The owner holds the open file and one read-only view of all of it; the view
// starts at the file's first byte, so the data is addressed directly with no
// copy. Pages are brought in only as they are touched. Mapping an empty file
// is refused (ArgumentError), as is a file that does not exist
// (FileNotFoundError).
//
// Move-only. Release() unmaps the view and then closes the file; the
// destructor does the same and never throws. The bytes are valid from a
// successful Map until the release, and may be read from any number of
// threads meanwhile: nothing here is mutable after Map.
#pragma once

#include <cstdint>
#include <string>

#include "platform/file_io.h"

namespace Platform {

class MappedFile {
 public:
  MappedFile() noexcept = default;
  static MappedFile Map(const std::string& path);
  // Maps a file already open for reading; `path` names it in messages.
  static MappedFile Map(FileHandle file, const std::string& path);

  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile() { Release(); }

  bool IsMapped() const noexcept { return data_ != nullptr; }
  const std::uint8_t* Data() const noexcept { return data_; }
  // The file's length as the open file reports it (the mapping covers it all).
  std::uint64_t Length() const noexcept { return length_; }
  void Release() noexcept;

 private:
  FileHandle file_;
  const std::uint8_t* data_ = nullptr;
  std::uint64_t length_ = 0;
};

}  // namespace Platform
