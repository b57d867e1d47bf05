#include "platform/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/path.h"

namespace Platform {
namespace {

bool IsDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void MakeOneLevel(const std::string& path, mode_t mode) {
  if (::mkdir(path.c_str(), mode) == 0) return;
  const int error = errno;
  // EEXIST also covers a concurrent creator winning the race; what counts is
  // that a folder stands there now.
  if (IsDirectory(path)) return;
  if (error == EEXIST) throw IOError("cannot create folder '" + path + "': not a folder");
  errno = error;
  ThrowIOError("cannot create folder", path);
}

}  // namespace

bool FileExists(const std::string& path) noexcept {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

void CreateDirectory(const std::string& path, mode_t mode) {
  if (path.empty()) throw ArgumentError("The path is empty.", "path");
  const std::string trimmed = WithoutTrailingSeparators(path);
  if (IsDirectory(trimmed)) return;
  // Walk down from the root so each level exists before its child is made;
  // doubled separators yield empty steps, which are skipped.
  for (std::size_t next = trimmed.find(kPathSeparator, 1); next != std::string::npos;
       next = trimmed.find(kPathSeparator, next + 1)) {
    if (trimmed[next - 1] == kPathSeparator) continue;
    const std::string level = trimmed.substr(0, next);
    if (!IsDirectory(level)) MakeOneLevel(level, 0777);
  }
  MakeOneLevel(trimmed, mode);
}

std::string GetTempPath() {
  const char* value = std::getenv("TMPDIR");
  std::string folder = value != nullptr && value[0] == kPathSeparator ? value : "/tmp";
  if (folder.back() != kPathSeparator) folder.push_back(kPathSeparator);
  return folder;
}

}  // namespace Platform
