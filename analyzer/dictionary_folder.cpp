#include "analyzer/dictionary_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include "analyzer/embedded_resources.h"
#include "platform/errors.h"
#include "platform/file_system.h"
#include "platform/path.h"
#include "platform/white_space.h"
#include "platform/zip_reader.h"

namespace Morph {
namespace {

// Tested in this order; AUTHORS and COPYING travel along but nothing reads them.
constexpr std::string_view kDataFiles[] = {"char.bin", "matrix.bin", "sys.dic", "unk.dic"};

// What stands under a data file's name counts as missing when it is nothing,
// a folder, or a regular file of another size than the archive gives it.
// Anything else stays and is refused when it is opened.
bool IsMissing(const Platform::Folder& folder, std::string_view name, const Platform::ZipReader* reader) {
  const std::optional<struct stat> status = folder.Inspect(name);
  if (!status.has_value() || S_ISDIR(status->st_mode)) return true;
  if (reader == nullptr || !S_ISREG(status->st_mode)) return false;
  for (const Platform::ZipEntry& entry : reader->Entries()) {
    if (entry.name == name) return static_cast<std::uint64_t>(status->st_size) != entry.uncompressedSize;
  }
  return false;
}

}  // namespace

std::string DictionaryFolder::PathOf(std::string_view name) const { return Platform::PathJoin(path_, name); }

Platform::FileHandle DictionaryFolder::OpenDataFile(std::string_view name) const {
  if (folder_.has_value()) return folder_->OpenPrivateMember(name);
  return Platform::OpenForReading(PathOf(name));
}

DictionaryFolder OpenDictionaryFolder(const std::optional<std::string>& dicDir,
                                      std::optional<std::span<const std::byte>> archive) {
  if (dicDir.has_value() && !Platform::Unicode::IsBlankUtf8(*dicDir)) return DictionaryFolder(*dicDir);

  std::string path =
      Platform::PathJoin(Platform::GetTempPath(), "IpaDic-" + std::to_string(::geteuid())) +
      Platform::kPathSeparator;
  try {
    Platform::CreateDirectory(path, 0700);
  } catch (const Platform::IOError&) {
    // Something planted under our name (a file, a dangling link) is reported
    // as the unsafe folder it is, not as a mere failure to create one.
    Platform::Folder::OpenPrivate(path);
    throw;
  }
  Platform::Folder folder = Platform::Folder::OpenPrivate(path);
  // Reading the archive's directory costs microseconds and inflates nothing.
  const std::optional<Platform::ZipReader> reader =
      archive.has_value() ? std::optional<Platform::ZipReader>(std::in_place, *archive) : std::nullopt;
  bool complete = true;
  for (const std::string_view name : kDataFiles) {
    if (IsMissing(folder, name, reader ? &*reader : nullptr)) {
      complete = false;
      break;
    }
  }
  if (!complete) {
    if (!reader.has_value()) throw Platform::FileNotFoundError(std::string(kDictionaryArchiveName));
    reader->ExtractToDirectory(folder);
  }
  return DictionaryFolder(std::move(path), std::move(folder));
}

std::string GetTrimedDicDir(const std::optional<std::string>& dicDir) {
  return GetTrimedDicDir(dicDir, FindEmbeddedResource(kDictionaryArchiveName));
}

std::string GetTrimedDicDir(const std::optional<std::string>& dicDir,
                            std::optional<std::span<const std::byte>> archive) {
  return OpenDictionaryFolder(dicDir, archive).Path();
}

}  // namespace Morph
