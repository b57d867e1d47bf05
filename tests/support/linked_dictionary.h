// A temporary folder for a run of the tool whose built-in dictionary folder
// already holds the built files, so the run goes straight to the conversion
// instead of unpacking 50 MB first. They are hard links where the build lies
// on the same file system, copies elsewhere: the tool refuses symbolic links
// there. Removed with the object.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_folder.h"

namespace HarvelTest {

class LinkedDictionary {
 public:
  LinkedDictionary() {
    const std::string folder = tmp_ / ("IpaDic-" + std::to_string(::geteuid()));
    if (::mkdir(folder.c_str(), 0700) != 0) throw std::runtime_error("mkdir failed");
    for (const char* name : {"char.bin", "matrix.bin", "sys.dic", "unk.dic", "AUTHORS", "COPYING"}) {
      const std::string built = std::string(HARVEL_DICT_DIR) + "/" + name;
      const std::string member = folder + "/" + name;
      if (::link(built.c_str(), member.c_str()) != 0) std::filesystem::copy_file(built, member);
    }
  }

  // The value of TMPDIR for the run.
  const std::string& TempPath() const { return tmp_.Path(); }

 private:
  TempFolder tmp_;
};

}  // namespace HarvelTest
