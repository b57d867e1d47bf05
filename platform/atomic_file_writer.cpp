#include "platform/atomic_file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <random>
#include <utility>

#include "platform/errors.h"
#include "platform/path.h"

namespace Platform {
namespace {

// The leading dot and the ".XXXXXX" suffix of a temporary name.
constexpr std::size_t kTempDecoration = 8;
constexpr int kNameAttempts = 100;

// The leading dot and the random suffix keep the temporary name out of the
// way of every final name. A final name near the length limit is cut, so
// that any name that can be replaced at all can be replaced through it.
std::string TempName(const std::string& name) {
  static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device random;
  std::uint64_t bits = (std::uint64_t{random()} << 32) | random();
  std::string temp(1, '.');
  temp.append(name, 0, NAME_MAX - kTempDecoration).push_back('.');
  for (int i = 0; i < 6; ++i, bits /= sizeof kAlphabet - 1) temp.push_back(kAlphabet[bits % (sizeof kAlphabet - 1)]);
  return temp;
}

std::string ProcPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

}  // namespace

AtomicFileWriter::AtomicFileWriter(const Folder& folder, const std::string& name, mode_t mode,
                                   std::optional<FileOwner> owner)
    : folderFd_(folder.Fd()), folderPath_(folder.Path()), finalName_(name) {
  Create(mode, owner);
}

AtomicFileWriter::AtomicFileWriter(const std::string& folder, const std::string& name, mode_t mode,
                                   std::optional<FileOwner> owner)
    : ownFolder_(Folder::Open(folder)), folderFd_(ownFolder_->Fd()), folderPath_(folder), finalName_(name) {
  Create(mode, owner);
}

AtomicFileWriter::AtomicFileWriter(AtomicFileWriter&& other) noexcept
    : ownFolder_(std::move(other.ownFolder_)),
      folderFd_(std::exchange(other.folderFd_, -1)),
      folderPath_(std::move(other.folderPath_)),
      finalName_(std::move(other.finalName_)),
      file_(std::move(other.file_)),
      tempName_(std::exchange(other.tempName_, {})),
      registration_(std::move(other.registration_)) {}

AtomicFileWriter& AtomicFileWriter::operator=(AtomicFileWriter&& other) noexcept {
  if (this != &other) {
    Abandon();
    ownFolder_ = std::move(other.ownFolder_);
    folderFd_ = std::exchange(other.folderFd_, -1);
    folderPath_ = std::move(other.folderPath_);
    finalName_ = std::move(other.finalName_);
    file_ = std::move(other.file_);
    tempName_ = std::exchange(other.tempName_, {});
    registration_ = std::move(other.registration_);
  }
  return *this;
}

std::string AtomicFileWriter::PathOf(const std::string& name) const { return PathJoin(folderPath_, name); }

void AtomicFileWriter::Create(mode_t mode, std::optional<FileOwner> owner) {
  // An unnamed file serves only if it can be named later, through /proc.
  const int fd = ::openat(folderFd_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd >= 0) {
    file_ = FileHandle(fd);
    if (::access(ProcPath(fd).c_str(), F_OK) != 0) file_.Close();
  }
  if (file_.Get() < 0) CreateNamed();
  if (owner && ::fchown(file_.Get(), owner->uid, owner->gid) != 0) {
    // The group alone may still be ours to keep; the result does not matter.
    [[maybe_unused]] const int ignored = ::fchown(file_.Get(), static_cast<uid_t>(-1), owner->gid);
    mode &= ~(S_ISUID | S_ISGID);
  }
  // Set even for the private mode: the creation's 0600 is still cut by the umask.
  if (::fchmod(file_.Get(), mode) != 0) Fail("cannot set the mode of", PathOf(finalName_));
}

void AtomicFileWriter::CreateNamed() {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string temp = TempName(finalName_);
    registration_.Set(folderFd_, temp);
    const int fd = ::openat(folderFd_, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      file_ = FileHandle(fd);
      tempName_ = std::move(temp);
      registration_.Created();
      return;
    }
    if (errno == EINTR || errno == EEXIST) continue;
    const int error = errno;
    registration_.Clear();
    errno = error;
    ThrowIOError("cannot create a temporary file", PathOf(temp));
  }
  registration_.Clear();
  throw IOError("cannot create a temporary file in '" + folderPath_ + "'");
}

void AtomicFileWriter::GiveName() {
  const std::string source = ProcPath(file_.Get());
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string temp = TempName(finalName_);
    registration_.Set(folderFd_, temp);
    if (::linkat(AT_FDCWD, source.c_str(), folderFd_, temp.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      tempName_ = std::move(temp);
      registration_.Created();
      return;
    }
    if (errno != EEXIST && errno != EINTR) Fail("cannot name", PathOf(temp));
  }
  errno = EEXIST;
  Fail("cannot name a temporary file in", folderPath_);
}

void AtomicFileWriter::Abandon() noexcept {
  if (file_.Get() < 0 && tempName_.empty()) return;
  file_.Close();
  if (!tempName_.empty()) ::unlinkat(folderFd_, tempName_.c_str(), 0);
  tempName_.clear();
  registration_.Clear();
}

void AtomicFileWriter::Fail(const std::string& what, const std::string& path) {
  const int error = errno;
  Abandon();
  errno = error;
  ThrowIOError(what, path);
}

void AtomicFileWriter::Write(std::span<const std::byte> bytes) {
  if (file_.Get() < 0) throw InvalidOperationError();
  WriteFully(file_, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
             PathOf(tempName_.empty() ? finalName_ : tempName_));
}

void AtomicFileWriter::Commit() {
  if (file_.Get() < 0) throw InvalidOperationError();
  // Flushing before the rename is what makes the final name safe after a
  // crash: it never points at content the disk has not got.
  if (::fsync(file_.Get()) != 0) Fail("cannot sync", PathOf(finalName_));
  if (tempName_.empty()) GiveName();
  if (::close(file_.Release()) != 0) Fail("cannot close", PathOf(tempName_));
  if (::renameat(folderFd_, tempName_.c_str(), folderFd_, finalName_.c_str()) != 0) {
    Fail("cannot replace", PathOf(finalName_));
  }
  tempName_.clear();
  registration_.Clear();
}

}  // namespace Platform
