// The few path-based file-system services the analyzer needs to keep its
// unpacked dictionary folder: asking whether a file exists, making a folder
// with every missing level, and the user's temporary folder. Checking that
// the folder is private and writing into it go through an open Folder
// (folder.h) and AtomicFileWriter (atomic_file_writer.h).
//
// All functions are thread-safe as far as the underlying system calls are.
// Paths are UTF-8 bytes, passed to the system unchanged.
#pragma once

#include <sys/types.h>

#include <string>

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

}  // namespace Platform
