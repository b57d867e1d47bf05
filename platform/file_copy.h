// Backing a file up: its bytes read once and put under the backup's name.
//
// The backup is written like any replaced file (file_replace.h): aside,
// synced, renamed over the backup path, with the source's permission bits,
// owner and group. Whatever stood at the backup path, a link included, is
// replaced and never written through; an earlier backup stays whole until
// the new one is complete. A folder at the backup path, a source that is not
// a regular file, and every other failure raise IOError.
#pragma once

#include <string>

namespace Platform {

// Returns the bytes copied, so the caller can work on exactly the content
// the backup holds, whatever happens to the source meanwhile.
std::string CopyFile(const std::string& source, const std::string& destination);

}  // namespace Platform
