// A fresh folder under the system's temporary folder for one test, removed
// with everything in it when the test ends, plus the small file helpers the
// file-system tests share.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace HarvelTest {

// Folders carry the creating process's id, because a test process that dies
// (a crash, an abort, a kill) runs no destructor: the next folder made on the
// machine removes those whose process is gone.
class TempFolder {
 public:
  TempFolder() {
    const char* base = std::getenv("TMPDIR");
    const std::string parent = base && *base ? base : "/tmp";
    RemoveOrphans(parent);
    std::string pattern = parent + "/" + kPrefix + std::to_string(::getpid()) + "-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder() { RemoveAll(path_); }

  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  const std::string& Path() const { return path_; }

 private:
  static constexpr char kPrefix[] = "harvel-test-";

  static void RemoveAll(const std::filesystem::path& path) {
    std::error_code ignored;
    // A test may leave a sub-folder read-only; removal needs it writable.
    for (auto it = std::filesystem::recursive_directory_iterator(path, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
      if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
      }
    }
    std::filesystem::remove_all(path, ignored);
  }

  // Only real folders of this user are touched: the parent is usually shared,
  // and a name there proves nothing about who made it.
  static void RemoveOrphans(const std::string& parent) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(parent, ignored)) {
      const std::string name = entry.path().filename().string();
      if (!name.starts_with(kPrefix)) continue;
      const char* digits = name.c_str() + sizeof kPrefix - 1;
      char* end = nullptr;
      const long pid = std::strtol(digits, &end, 10);
      if (end == digits || *end != '-' || pid <= 0) continue;
      struct stat st;
      if (::lstat(entry.path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
          st.st_uid != ::geteuid()) {
        continue;
      }
      if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
      RemoveAll(entry.path());
    }
  }

  std::string path_;
};

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  ASSERT_TRUE(out.good()) << path;
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes the bytes to `name` in the folder and returns the file's path.
inline std::string WriteFile(const TempFolder& folder, const std::string& name,
                             const std::vector<std::uint8_t>& bytes) {
  const std::string path = folder / name;
  WriteBytes(path, std::string(bytes.begin(), bytes.end()));
  return path;
}

// The names in a folder, sorted, so a test can see that no temporary file
// was left behind.
inline std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace HarvelTest
