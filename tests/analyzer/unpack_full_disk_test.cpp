// Unpacking the built-in dictionary onto a file system that runs out of
// room: the unpacking fails with an error, and every file it leaves under a
// final name is a whole member; no torn data file and no temporary remain,
// so the next run finds a data file missing and unpacks again.
#include "analyzer/dictionary_folder.h"
#include "analyzer/embedded_resources.h"
#include "platform/errors.h"
#include "tests/support/scoped_env.h"
#include "tests/support/small_tmpfs.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

struct UnpackCase {
  const char* name;
  std::size_t size;
  bool fill;
};

TEST(UnpackFullDisk, FailsAndLeavesOnlyWholeMembers) {
  const auto archive = Morph::FindEmbeddedResource(Morph::kDictionaryArchiveName);
  ASSERT_TRUE(archive.has_value());
  const UnpackCase cases[] = {
      {"no room for any member", 64 * 1024, true},
      {"room for the small members only", 1024 * 1024, false},
  };
  for (const UnpackCase& c : cases) {
    SCOPED_TRACE(c.name);
    HarvelTest::SmallTmpfs disk(c.size);
    if (!disk.Mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
    if (c.fill) disk.Fill("filler");
    const HarvelTest::ScopedEnv env("TMPDIR", disk.Path().c_str());

    EXPECT_THROW(Morph::GetTrimedDicDir(std::nullopt, archive), Platform::Error);
    const std::string folder = disk / ("IpaDic-" + std::to_string(::geteuid()));
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_FALSE(std::filesystem::exists(folder + "/sys.dic"));
    for (const std::string& name : HarvelTest::Names(folder)) {
      EXPECT_EQ(HarvelTest::ReadBytes(folder + "/" + name),
                HarvelTest::ReadBytes(std::string(HARVEL_DICT_DIR) + "/" + name))
          << name;
    }
  }
}

}  // namespace
