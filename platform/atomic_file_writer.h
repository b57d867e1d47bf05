// A file written aside and renamed over its final name, so that the final
// name only ever names complete, synced content: the dictionary's members,
// the backup and the rewritten text all go through it.
//
// The content is written to a file of the final name's folder that has no
// name yet (O_TMPFILE) where the file system offers that, so a process killed
// while writing leaves nothing at all; elsewhere to a hidden name
// ".<name>.XXXXXX" created exclusively. Either way no existing name is ever
// opened, so a link planted at the final name is replaced, never followed.
// At Commit the content is synced, given its temporary name (an unnamed file
// only now), and renamed over the final name. A temporary name exists only
// while it is registered for removal on interruption (see
// interrupt_cleanup.h); a writer destroyed without Commit removes its file.
//
// The folder is held open from the start, so the final name is resolved in
// the folder that was opened even if its path is swapped meanwhile.
//
// Owner and permission bits: the caller may ask the file to be given to
// another owner and group (that of the file it replaces). Where the process
// may not give it away, the owner stays the writing user, the group is kept
// where it may be, and the set-user-ID and set-group-ID bits are dropped,
// since they would then grant the writer's identity instead. Extended
// attributes and ACLs are not carried over.
//
// Move-only; one thread at a time.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "platform/file_io.h"
#include "platform/folder.h"
#include "platform/interrupt_cleanup.h"

namespace Platform {

struct FileOwner {
  uid_t uid;
  gid_t gid;
};

class AtomicFileWriter {
 public:
  // The permission bits of the final file unless the caller names others.
  static constexpr mode_t kPrivateMode = 0600;

  // Writes into `folder`, which must outlive the writer.
  // Throws IOError when the temporary file cannot be created or given `mode`.
  AtomicFileWriter(const Folder& folder, const std::string& name, mode_t mode = kPrivateMode,
                   std::optional<FileOwner> owner = std::nullopt);
  // Opens the folder by its path first.
  AtomicFileWriter(const std::string& folder, const std::string& name, mode_t mode = kPrivateMode,
                   std::optional<FileOwner> owner = std::nullopt);
  AtomicFileWriter(AtomicFileWriter&& other) noexcept;
  AtomicFileWriter& operator=(AtomicFileWriter&& other) noexcept;
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
  ~AtomicFileWriter() noexcept { Abandon(); }

  // Throws IOError (disk full, file-size limit, ...); the writer stays
  // uncommitted.
  void Write(std::span<const std::byte> bytes);

  // Flushes the content to disk, then renames it over the final name.
  // Throws IOError; on failure the temporary file is removed.
  void Commit();

 private:
  void Create(mode_t mode, std::optional<FileOwner> owner);
  void CreateNamed();
  void GiveName();
  void Abandon() noexcept;
  // Throws IOError for errno after removing the temporary file.
  [[noreturn]] void Fail(const std::string& what, const std::string& path);
  std::string PathOf(const std::string& name) const;

  std::optional<Folder> ownFolder_;
  int folderFd_ = -1;
  std::string folderPath_;
  std::string finalName_;
  FileHandle file_;
  std::string tempName_;  // empty while the file has no name
  TempFileRegistration registration_;
};

}  // namespace Platform
