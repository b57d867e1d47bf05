// The few file-system services the analyzer needs to keep its unpacked
// dictionary folder: asking whether a file exists, making a folder with every
// missing level, the user's temporary folder, checking that a folder belongs
// to this user alone, and writing a file so that its final name only ever
// names complete content.
//
// The temporary folder on this platform is usually /tmp, shared by every
// user. Anything created there under a predictable name could be made first,
// or swapped for a symbolic link, by someone else, who would then choose the
// files we load or the files we overwrite. `CheckPrivateDirectory` refuses
// such a folder, and `AtomicFileWriter` never opens an existing name: it
// writes a fresh temporary file and renames it into place, so a reader (or a
// second process unpacking at the same time) sees either the old file or the
// whole new one, never a torn one.
//
// All functions are thread-safe as far as the underlying system calls are.
// Paths are UTF-8 bytes, passed to the system unchanged.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <span>
#include <string>

#include "platform/file_io.h"

namespace Platform {

// True only for something that exists and is not a folder (following
// symbolic links). Any failure of the question itself answers false.
bool FileExists(const std::string& path) noexcept;

// Creates the folder and every missing level above it; a folder that already
// exists (or appears meanwhile) is success. Only the last level gets `mode`;
// the levels above get the ordinary 0777 less the umask.
// Throws IOError when a level cannot be made or is not a folder.
void CreateDirectory(const std::string& path, mode_t mode = 0777);

// $TMPDIR when it holds an absolute path, else "/tmp"; always ending with
// a separator.
std::string GetTempPath();

// Throws InvalidDataError naming the folder unless it is a real folder (not a
// symbolic link), owned by the effective user and writable by nobody else.
void CheckPrivateDirectory(const std::string& path);

// A file written under a unique temporary name in `folder` and renamed over
// `folder`/`name` by `Commit`. Until then the final name is untouched; a writer
// destroyed without `Commit` removes its temporary file. Move-only.
class AtomicFileWriter {
 public:
  // The permission bits of the final file unless the caller names others.
  static constexpr mode_t kPrivateMode = 0600;

  // Throws IOError when the temporary file cannot be created or given `mode`.
  AtomicFileWriter(const std::string& folder, const std::string& name,
                   mode_t mode = kPrivateMode);
  AtomicFileWriter(AtomicFileWriter&& other) noexcept = default;
  AtomicFileWriter& operator=(AtomicFileWriter&& other) noexcept;
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
  ~AtomicFileWriter() noexcept { Abandon(); }

  // Throws IOError (disk full, ...); the writer stays uncommitted.
  void Write(std::span<const std::byte> bytes);

  // Flushes the content to disk, then renames it over the final name.
  // Throws IOError; on failure the temporary file is removed.
  void Commit();

 private:
  void Abandon() noexcept;

  FileHandle file_;
  std::string tempPath_;
  std::string finalPath_;
};

}  // namespace Platform
