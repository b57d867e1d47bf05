#include "platform/file_replace.h"

#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/file_system.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <span>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {
namespace {

// Removes the file it names unless the write that made it went through.
class CreatedFileGuard {
 public:
  explicit CreatedFileGuard(std::string path) : path_(std::move(path)) {}
  CreatedFileGuard(const CreatedFileGuard&) = delete;
  CreatedFileGuard& operator=(const CreatedFileGuard&) = delete;
  ~CreatedFileGuard() noexcept {
    if (!kept_) ::unlink(path_.c_str());
  }
  const std::string& Path() const noexcept { return path_; }
  void Keep() noexcept { kept_ = true; }

 private:
  std::string path_;
  bool kept_ = false;
};

void SyncAndClose(FileHandle& file, const std::string& path) {
  if (::fsync(file.Get()) != 0) ThrowIOError("cannot sync", path);
  file.CloseOrThrow(path);
}

void WriteNewFile(const std::string& path, std::string_view bytes) {
  // 0666 lets the umask decide, exactly as for any file the user creates.
  FileHandle file = OpenFile(path, O_WRONLY | O_CREAT | O_EXCL, 0666);
  CreatedFileGuard guard(path);
  WriteFully(file, bytes, path);
  SyncAndClose(file, path);
  guard.Keep();
}

void ReplaceExisting(const std::string& target, const struct stat& status, std::string_view bytes) {
  // The target is absolute, so its folder keeps at least the root's separator.
  const std::size_t slash = target.rfind('/');
  AtomicFileWriter writer(target.substr(0, slash + 1), target.substr(slash + 1),
                          status.st_mode & 07777);
  writer.Write(std::as_bytes(std::span(bytes)));
  writer.Commit();
}

}  // namespace

void ReplaceFileContents(const std::string& path, std::string_view bytes) {
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) == nullptr) {
    // A dangling link also lands here; the exclusive create then refuses it
    // rather than guess where the link meant to point.
    if (errno == ENOENT) return WriteNewFile(path, bytes);
    ThrowIOError("cannot resolve", path);
  }
  const std::string target(resolved);
  struct stat status;
  if (::stat(target.c_str(), &status) != 0) ThrowIOError("cannot inspect", target);
  if (!S_ISREG(status.st_mode)) throw IOError("not a regular file '" + target + "'");
  ReplaceExisting(target, status, bytes);
}

}  // namespace Platform
