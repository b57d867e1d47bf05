// A temporary folder for a run of the tool whose built-in dictionary folder
// already holds the built files, as links, so the run goes straight to the
// conversion instead of unpacking 50 MB first. Removed with the object.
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
      std::filesystem::create_symlink(std::string(HARVEL_DICT_DIR) + "/" + name, folder + "/" + name);
    }
  }

  // The value of TMPDIR for the run.
  const std::string& TempPath() const { return tmp_.Path(); }

 private:
  TempFolder tmp_;
};

}  // namespace HarvelTest
