// The choice of the folder the dictionary is loaded from, and the unpacking of
// the built-in dictionary into it: the first step of creating a tagger.
//
// A folder named by the caller is returned exactly as given and never touched;
// its files are opened by path. With no folder (absent, empty or only white
// space) the built-in dictionary is used: it lives in "IpaDic-<uid>/" under
// the user's temporary folder, and the embedded archive is unpacked there,
// all six members, whenever one of the four data files is missing or is a
// regular file whose size differs from its member's in the archive (a file
// cut short by an earlier failure heals on the next run). Once they are all
// present a call costs four fstatat calls and reads only the archive's
// directory; nothing checks their content.
//
// The temporary folder may be shared with other users, so the folder carries
// the user id, is made private (0700), and is opened once and refused unless
// it is a real folder owned by this user and writable by nobody else. From
// then on every name is resolved inside that open folder: the presence test,
// the unpacking and the opening of the data files, so swapping the folder's
// path afterwards changes nothing. A data file is opened without following a
// link or waiting on a FIFO, and refused (InvalidDataError) unless it is a
// regular file of this user that nobody else may write. Members reach their
// final names only whole (written aside, then renamed), so processes that
// unpack at the same time each leave complete files.
//
// Safe to call from any thread, as the file system is.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/file_io.h"
#include "platform/folder.h"

namespace Morph {

// The folder chosen, ready to open the data files from.
class DictionaryFolder {
 public:
  // As the caller gave it: files are opened by path.
  explicit DictionaryFolder(std::string path) : path_(std::move(path)) {}
  // The built-in folder, held open and checked.
  DictionaryFolder(std::string path, Platform::Folder folder)
      : path_(std::move(path)), folder_(std::move(folder)) {}

  const std::string& Path() const noexcept { return path_; }
  // The path of one of its files, for messages.
  std::string PathOf(std::string_view name) const;
  // Opens one of the four data files for reading (see above for the checks
  // of the built-in folder).
  Platform::FileHandle OpenDataFile(std::string_view name) const;

 private:
  std::string path_;
  std::optional<Platform::Folder> folder_;
};

// The folder to load from; the built-in choice ends with a separator and is
// unpacked from the archive (absent stands for a missing blob).
// Throws InvalidDataError for an unsafe or damaged folder or archive,
// FileNotFoundError naming the archive when unpacking is needed and there is
// none, IOError when the folder or a member cannot be written.
DictionaryFolder OpenDictionaryFolder(const std::optional<std::string>& dicDir,
                                      std::optional<std::span<const std::byte>> archive);

// The path of that folder, with the embedded archive.
std::string GetTrimedDicDir(const std::optional<std::string>& dicDir);

// The same with the archive given, so the unpacking can be exercised on
// archives made for the purpose.
std::string GetTrimedDicDir(const std::optional<std::string>& dicDir,
                            std::optional<std::span<const std::byte>> archive);

}  // namespace Morph
