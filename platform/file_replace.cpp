#include "platform/file_replace.h"

#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/path.h"
#include "platform/atomic_file_writer.h"

#include <cerrno>
#include <cstdlib>
#include <memory>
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

}  // namespace

void ReplaceFileContents(const std::string& path, std::string_view bytes) {
  // Allocated by realpath: a PATH_MAX buffer is no thing to keep on the stack.
  const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
  if (resolved == nullptr) {
    // A dangling link also lands here; the exclusive create then refuses it
    // rather than guess where the link meant to point.
    if (errno == ENOENT) return WriteNewFile(path, bytes);
    ThrowIOError("cannot resolve", path);
  }
  const std::string target(resolved.get());
  struct stat status;
  if (::stat(target.c_str(), &status) != 0) ThrowIOError("cannot inspect", target);
  if (!S_ISREG(status.st_mode)) throw IOError("not a regular file '" + target + "'");
  ReplaceFileWith(target, bytes, status);
}

void ReplaceFileWith(const std::string& path, std::string_view bytes, const struct stat& like) {
  const std::size_t slash = path.rfind(kPathSeparator);
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  AtomicFileWriter writer(folder, path.substr(slash + 1), like.st_mode & 07777,
                          FileOwner{like.st_uid, like.st_gid});
  writer.Write(std::as_bytes(std::span(bytes)));
  writer.Commit();
}

}  // namespace Platform
