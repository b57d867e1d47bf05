// Replacing a file's contents so that the file is, at every moment, either
// wholly old or wholly new.
//
// The new content goes through an AtomicFileWriter in the folder of the name
// replaced: written aside, synced, renamed over it. The new file takes the
// permission bits, owner and group of the file it stands in for, as far as
// atomic_file_writer.h describes. On any failure nothing is left behind and
// IOError is raised.
//
// The rename gives the name a new inode: other hard links keep the old
// content. Writing needs permission to create files in the folder.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

namespace Platform {

// The rewrite of a file in place. Symbolic links at `path` are resolved
// first, so the link stays a link and its target gets the bytes; a missing
// file is created exclusively and written in place, since there is no old
// content to protect (a dangling link is refused rather than guessed at).
void ReplaceFileContents(const std::string& path, std::string_view bytes);

// Puts `bytes` under `path` itself: whatever stands there (a file, a link,
// a FIFO) is replaced, never followed or opened; a folder there fails. The
// new file takes the permission bits, owner and group of `like`.
void ReplaceFileWith(const std::string& path, std::string_view bytes, const struct stat& like);

}  // namespace Platform
