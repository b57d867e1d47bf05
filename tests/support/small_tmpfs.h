// A tmpfs of a few pages mounted on a fresh folder for one test, so a test
// can watch what the code leaves behind when the disk runs out. Mounting
// needs root (and a kernel that lets this process mount): without it the
// test is skipped, never failed. The mount and its folder go when the object
// does, whatever the test left in it.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace HarvelTest {

class SmallTmpfs {
 public:
  explicit SmallTmpfs(std::size_t bytes) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/harvel-tmpfs-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
    mounted_ = ::geteuid() == 0 && ::mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  SmallTmpfs(const SmallTmpfs&) = delete;
  SmallTmpfs& operator=(const SmallTmpfs&) = delete;
  ~SmallTmpfs() {
    // A lazy detach still succeeds when a failed test left a file open in it.
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    ::rmdir(path_.c_str());
  }

  // False when this process may not mount; the caller then skips.
  bool Mounted() const { return mounted_; }
  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  // Writes `name` until the file system refuses another byte.
  void Fill(const std::string& name) const {
    const int fd = ::open((*this / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    const std::string block(4096, 'x');
    for (;;) {
      const ssize_t n = ::write(fd, block.data(), block.size());
      if (n > 0) continue;
      ASSERT_EQ(errno, ENOSPC);
      break;
    }
    // Single bytes fill the tail of the last page too.
    while (::write(fd, "x", 1) == 1) {
    }
    ::close(fd);
  }

 private:
  std::string path_;
  bool mounted_ = false;
};

}  // namespace HarvelTest
