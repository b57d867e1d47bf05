// Files and processes for the dictionary build tests: whole-file reads, a
// fresh temporary folder per test, and running the dictionary compiler.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "tests/support/temp_folder.h"

namespace DictionaryTest {

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "cannot open " << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A little-endian value at a byte offset.
template <typename T>
T ReadAt(std::string_view bytes, std::size_t offset) {
  T value{};
  EXPECT_LE(offset + sizeof(T), bytes.size());
  if (offset + sizeof(T) <= bytes.size()) std::memcpy(&value, bytes.data() + offset, sizeof(T));
  return value;
}

// The shared temporary folder of one test, seen as a filesystem path.
class TempFolder {
 public:
  const std::filesystem::path& Path() const { return path_; }

 private:
  HarvelTest::TempFolder folder_;
  std::filesystem::path path_{folder_.Path()};
};

struct BuilderRun {
  int exitCode;
  std::string errorOutput;
};

// Runs the dictionary compiler with its standard error caught in a file of
// the given folder.
inline BuilderRun RunBuilder(const std::string& arguments, const std::filesystem::path& scratch) {
  const std::filesystem::path errors = scratch / "builder-stderr.txt";
  const std::string command =
      std::string("'") + HARVEL_DICTIONARY_COMPILER + "' " + arguments + " 2>'" + errors.string() + "'";
  const int status = std::system(command.c_str());
  BuilderRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadBytes(errors)};
  std::filesystem::remove(errors);
  return run;
}

inline std::string Quoted(const std::filesystem::path& path) {
  // Appending, not "'" + string: g++ 12 warns falsely on that form at -O3.
  std::string quoted(1, '\'');
  quoted.append(path.string()).push_back('\'');
  return quoted;
}

inline const std::filesystem::path kDictDir = HARVEL_DICT_DIR;
inline const std::filesystem::path kSourceDir = HARVEL_IPADIC_SOURCE_DIR;
inline const std::filesystem::path kFixtureDir =
    std::filesystem::path(HARVEL_SOURCE_DIR) / "tests/dictionary_compiler/fixtures/tiny-ipadic";

}  // namespace DictionaryTest
