#include "analyzer/dictionary_folder.h"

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

bool AllDataFilesPresent(const std::string& folder) {
  for (const std::string_view name : kDataFiles) {
    if (!Platform::FileExists(Platform::PathJoin(folder, name))) return false;
  }
  return true;
}

}  // namespace

std::string GetTrimedDicDir(const std::optional<std::string>& dicDir) {
  return GetTrimedDicDir(dicDir, FindEmbeddedResource(kDictionaryArchiveName));
}

std::string GetTrimedDicDir(const std::optional<std::string>& dicDir,
                            std::optional<std::span<const std::byte>> archive) {
  if (dicDir.has_value() && !Platform::Unicode::IsBlankUtf8(*dicDir)) return *dicDir;

  const std::string folder =
      Platform::PathJoin(Platform::GetTempPath(), "IpaDic-" + std::to_string(::geteuid())) +
      Platform::kPathSeparator;
  try {
    Platform::CreateDirectory(folder, 0700);
  } catch (const Platform::IOError&) {
    // Something planted under our name (a file, a dangling link) is reported
    // as the unsafe folder it is, not as a mere failure to create one.
    Platform::CheckPrivateDirectory(folder);
    throw;
  }
  Platform::CheckPrivateDirectory(folder);
  if (AllDataFilesPresent(folder)) return folder;

  if (!archive.has_value()) throw Platform::FileNotFoundError(std::string(kDictionaryArchiveName));
  Platform::ZipReader(*archive).ExtractToDirectory(folder);
  return folder;
}

}  // namespace Morph
