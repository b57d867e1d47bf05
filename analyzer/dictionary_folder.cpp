#include "analyzer/dictionary_folder.h"

#include <unistd.h>

#include <cstdint>

#include "analyzer/embedded_resources.h"
#include "platform/errors.h"
#include "platform/file_system.h"
#include "platform/path.h"
#include "platform/unicode.h"
#include "platform/zip_reader.h"

namespace Morph {
namespace {

// Tested in this order; AUTHORS and COPYING travel along but nothing reads them.
constexpr std::string_view kDataFiles[] = {"char.bin", "matrix.bin", "sys.dic", "unk.dic"};

constexpr bool IsWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

// Bytes that are not valid UTF-8 decode to U+FFFD, which is not white space,
// so such a name counts as given.
bool IsBlank(const std::string& text) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    const auto step = Platform::Unicode::ReadUtf8(p, end);
    if (!IsWhiteSpace(step.value)) return false;
    p += step.length;
  }
  return true;
}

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
  if (dicDir.has_value() && !IsBlank(*dicDir)) return *dicDir;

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
