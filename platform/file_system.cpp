#include "platform/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>

#include "platform/errors.h"
#include "platform/path.h"

namespace Platform {
namespace {

// The leading dot and the ".XXXXXX" suffix of a temporary name.
constexpr std::size_t kTempDecoration = 8;

bool IsDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A trailing separator would make lstat follow a symbolic link, and gives
// mkdir nothing to make.
std::string WithoutTrailingSeparators(std::string path) {
  while (path.size() > 1 && path.back() == kPathSeparator) path.pop_back();
  return path;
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

void CheckPrivateDirectory(const std::string& path) {
  struct stat st;
  const bool isPrivate = ::lstat(WithoutTrailingSeparators(path).c_str(), &st) == 0 &&
                         S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
                         (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
  if (!isPrivate) {
    throw InvalidDataError("The folder is not private to this user: " + path);
  }
}

AtomicFileWriter::AtomicFileWriter(const std::string& folder, const std::string& name, mode_t mode)
    : finalPath_(PathJoin(folder, name)) {
  // The leading dot and the random suffix keep the temporary name out of the
  // way of every final name; mkstemp opens with O_CREAT|O_EXCL, which refuses
  // an existing name and so never follows a planted link. A final name near
  // the length limit is cut in the temporary one, so that any name that can
  // be replaced at all can be replaced through it.
  std::string temp(1, '.');
  temp.append(name, 0, NAME_MAX - kTempDecoration).append(".XXXXXX");
  std::string pattern = PathJoin(folder, temp);
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) ThrowIOError("cannot create a temporary file", pattern);
  file_ = FileHandle(fd);
  tempPath_ = std::move(pattern);
  // Set even for the private mode: mkstemp's 0600 is still cut by the umask.
  if (::fchmod(file_.Get(), mode) != 0) {
    const int error = errno;
    Abandon();
    errno = error;
    ThrowIOError("cannot set the mode of", tempPath_);
  }
}

AtomicFileWriter& AtomicFileWriter::operator=(AtomicFileWriter&& other) noexcept {
  if (this != &other) {
    Abandon();
    file_ = std::move(other.file_);
    tempPath_ = std::move(other.tempPath_);
    finalPath_ = std::move(other.finalPath_);
  }
  return *this;
}

void AtomicFileWriter::Abandon() noexcept {
  if (file_.Get() < 0) return;
  file_.Close();
  ::unlink(tempPath_.c_str());
}

void AtomicFileWriter::Write(std::span<const std::byte> bytes) {
  if (file_.Get() < 0) throw InvalidOperationError();
  WriteFully(file_, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), tempPath_);
}

void AtomicFileWriter::Commit() {
  if (file_.Get() < 0) throw InvalidOperationError();
  // Flushing before the rename is what makes the final name safe after a
  // crash: it never points at content the disk has not got.
  if (::fsync(file_.Get()) != 0) {
    const int error = errno;
    Abandon();
    errno = error;
    ThrowIOError("cannot sync", tempPath_);
  }
  try {
    file_.CloseOrThrow(tempPath_);
  } catch (...) {
    ::unlink(tempPath_.c_str());
    throw;
  }
  if (::rename(tempPath_.c_str(), finalPath_.c_str()) != 0) {
    const int error = errno;
    ::unlink(tempPath_.c_str());
    errno = error;
    ThrowIOError("cannot replace", finalPath_);
  }
}

}  // namespace Platform
