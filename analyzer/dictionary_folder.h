// The choice of the folder the dictionary is loaded from, and the unpacking of
// the built-in dictionary into it: the first step of creating a tagger.
//
// A folder named by the caller is returned exactly as given and never touched.
// With no folder (absent, empty or only white space) the built-in dictionary
// is used: it lives in "IpaDic-<uid>/" under the user's temporary folder, and
// the embedded archive is unpacked there, all six members, whenever one of the
// four data files is missing. Once they are all present a call costs four
// stat calls and touches no archive byte; nothing checks their content.
//
// The temporary folder may be shared with other users, so the folder carries
// the user id, is made private (0700), and is refused unless it is a real
// folder owned by this user and writable by nobody else. Members reach their
// final names only whole (written aside, then renamed), so processes that
// unpack at the same time each leave complete files.
//
// Not guarded between threads or processes beyond that; safe to call from
// any thread, as the file system is.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>

namespace Morph {

// The folder to load from; the built-in choice ends with a separator and is
// unpacked from the archive embedded in the executable.
// Throws InvalidDataError for an unsafe or damaged folder or archive,
// FileNotFoundError naming the archive when unpacking is needed and there is
// none, IOError when the folder or a member cannot be written.
std::string GetTrimedDicDir(const std::optional<std::string>& dicDir);

// The same with the archive given (absent stands for a missing blob), so the
// unpacking can be exercised on archives made for the purpose.
std::string GetTrimedDicDir(const std::optional<std::string>& dicDir,
                            std::optional<std::span<const std::byte>> archive);

}  // namespace Morph
