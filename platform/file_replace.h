// Replacing a file's contents so that the file is, at every moment, either
// wholly old or wholly new.
//
// An existing file is replaced through a temporary file created exclusively
// in the folder of its final target (symbolic links resolved, so the link
// stays a link and the rename never crosses file systems), given the
// target's permission bits, written fully and synced, then renamed over the
// target. A missing file is created exclusively and written in place, since
// there is no old content to protect. On any failure the temporary (or the
// half-made new file) is removed and IOError is raised.
//
// The rename gives the target a new inode: other hard links keep the old
// content, and the owner becomes the writing user. Writing needs permission
// to create files in the target's folder.
#pragma once

#include <string>
#include <string_view>

namespace Platform {

void ReplaceFileContents(const std::string& path, std::string_view bytes);

}  // namespace Platform
