// Rewriting a file on a file system with no room left: the write must fail
// with an IOError and leave the old file whole, its backup beside it
// untouched, and no temporary or half-made file behind.
#include "platform/errors.h"
#include "platform/file_copy.h"
#include "platform/text_file.h"
#include "tests/support/small_tmpfs.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using HarvelTest::Names;
using HarvelTest::ReadBytes;
using HarvelTest::SmallTmpfs;
using HarvelTest::WriteBytes;

struct RewriteCase {
  const char* name;
  std::optional<std::string> old;  // the file's content before; none: no file
};

TEST(FullDisk, RewriteFailsAndLeavesFileAndBackupWhole) {
  const std::string old(20000, 'a');
  const RewriteCase cases[] = {
      {"an existing file, replaced through a temporary", old},
      {"a missing file, written in place", std::nullopt},
  };
  const std::vector<std::u16string> lines(100, u"漢字(かんじ)の読み(よみ)");
  for (const RewriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    SmallTmpfs disk(64 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
    const std::string path = disk / "text.txt";
    std::vector<std::string> before = {"filler"};
    if (c.old) {
      WriteBytes(path, *c.old);
      Platform::CopyFile(path, path + ".bak");
      before = {"filler", "text.txt", "text.txt.bak"};
    }
    disk.Fill("filler");

    EXPECT_THROW(Platform::WriteAllLines(path, lines), Platform::IOError);
    EXPECT_EQ(Names(disk.Path()), before);
    if (c.old) {
      EXPECT_EQ(ReadBytes(path), *c.old);
      EXPECT_EQ(ReadBytes(path + ".bak"), *c.old);
    }
  }
}

}  // namespace
