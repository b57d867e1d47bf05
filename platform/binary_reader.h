// Sequential reading of a binary file from its start: little-endian 32-bit
// integers and fixed-size blocks of bytes, through a 4,096-byte buffer.
//
// Owns the open file (move-only, closed by Close() or the destructor, never
// throwing there). A read that runs past the end of the file raises
// EndOfStreamError; what was read before stays consumed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "platform/file_io.h"

namespace Platform {

class BinaryReader {
 public:
  static BinaryReader Open(const std::string& path);
  // Reads a file already open; `path` names it in messages.
  BinaryReader(FileHandle file, std::string path) noexcept
      : file_(std::move(file)), path_(std::move(path)) {}

  BinaryReader(BinaryReader&&) noexcept = default;
  BinaryReader& operator=(BinaryReader&&) noexcept = default;
  BinaryReader(const BinaryReader&) = delete;
  BinaryReader& operator=(const BinaryReader&) = delete;

  std::uint64_t Length() const { return FileLength(file_, path_); }
  std::int32_t ReadInt32();
  std::uint32_t ReadUInt32();
  // Fills all of out[0, count) or raises EndOfStreamError.
  void ReadBytes(void* out, std::size_t count);
  void Close() noexcept { file_.Close(); }

 private:
  // Reads what the file offers, up to count bytes; 0 only at its end.
  std::size_t ReadSome(std::uint8_t* out, std::size_t count);

  FileHandle file_;
  std::string path_;
  static constexpr std::size_t kBufferSize = 4096;

  // On the heap, so a reader may live on a small stack.
  std::unique_ptr<std::uint8_t[]> buffer_ = std::make_unique<std::uint8_t[]>(kBufferSize);
  std::size_t begin_ = 0;  // unread bytes of buffer_ are [begin_, end_)
  std::size_t end_ = 0;
};

}  // namespace Platform
