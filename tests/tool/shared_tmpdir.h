// One temporary folder per test process that stands in for the user's
// temporary folder: TMPDIR points at it for the whole process, so the
// converter made inside the process and every `harvel` the tests start
// unpack the dictionary there once and share it. Removed when the process's
// tests end.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace HarvelTest {

class SharedTmpDir : public ::testing::Environment {
 public:
  static const std::string& Path() { return path_; }

  void SetUp() override {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base == '/' ? base : "/tmp") + "/harvel-tool-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    ::setenv("TMPDIR", path_.c_str(), 1);
  }

  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

 private:
  static inline std::string path_;
};

}  // namespace HarvelTest
