// Copying a file over another path, replacing what is there (the backup
// FILE.bak of each run).
//
// The destination is truncated and written in place; it takes the source's
// permission bits when it is created. Copying a file onto itself (the same
// inode, reached through a link) is refused before anything is truncated,
// since truncating first would destroy the only copy. Every failure,
// including a folder, FIFO or device at either path, raises IOError.
#pragma once

#include <string>

namespace Platform {

void CopyFile(const std::string& source, const std::string& destination);

}  // namespace Platform
