// An open folder, through which files are looked at, opened and written by
// name.
//
// Holding the folder open pins it: once opened and checked, every name is
// resolved inside that very folder (openat, fstatat, renameat), so swapping
// the path for a link or another folder afterwards redirects nothing. The
// checks themselves are made on the open descriptor for the same reason.
//
// `OpenPrivate` is for a folder other users must not be able to influence (the
// unpacked dictionary under a temporary folder that may be shared): a real
// folder, not a link, owned by the effective user and writable by nobody
// else; its members are held to the same rule by `OpenPrivateMember`.
//
// Move-only; the descriptor is closed by the destructor. Thread-safe as the
// system calls are.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/file_io.h"

namespace Platform {

class Folder {
 public:
  // Follows links on the way, as any path does. Throws IOError.
  static Folder Open(const std::string& path);
  // Throws InvalidDataError naming the folder unless it opens as a private
  // folder (above).
  static Folder OpenPrivate(const std::string& path);

  int Fd() const noexcept { return handle_.Get(); }
  // The path it was opened by, for messages and for joining names.
  const std::string& Path() const noexcept { return path_; }

  // What stands under the name, links not followed; nullopt when nothing
  // does. Throws IOError when the question itself fails.
  std::optional<struct stat> Inspect(std::string_view name) const;

  // Opens the member for reading without following a link and without waiting
  // on a FIFO or device, and accepts it only when the open file is a regular
  // file of the effective user that nobody else may write: anything else is
  // InvalidDataError. A missing member is FileNotFoundError.
  FileHandle OpenPrivateMember(std::string_view name) const;

 private:
  Folder(FileHandle handle, std::string path) noexcept
      : handle_(std::move(handle)), path_(std::move(path)) {}

  FileHandle handle_;
  std::string path_;
};

}  // namespace Platform
