// The tool on a file system with no room left. A rewrite that cannot be
// written ends with -4 and leaves the file and the backup of this run whole;
// a first unpacking of the dictionary that runs out of room ends with -5,
// before the file is touched, and leaves no torn data file for the next run
// to trust.
#include "tests/support/linked_dictionary.h"
#include "tests/support/small_tmpfs.h"
#include "tests/support/temp_folder.h"
#include "tests/tool/harvel_run.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

namespace {

using HarvelTest::Names;
using HarvelTest::ReadBytes;
using HarvelTest::RunHarvel;
using HarvelTest::SmallTmpfs;
using HarvelTest::StatusOf;
using HarvelTest::WriteBytes;

std::string Text() {
  std::string text;
  for (int i = 0; i < 200; ++i) text += "今日は雨が降っている。\r\n";
  return text;
}

TEST(ToolFullDisk, RewriteThatDoesNotFitEndsWithMinusFour) {
  SmallTmpfs disk(64 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
  const HarvelTest::LinkedDictionary dictionary;
  const std::string path = disk / "text.txt";
  const std::string text = Text();
  WriteBytes(path, text);
  // Room for the backup (two pages), not for the annotated text as well,
  // which is longer.
  WriteBytes(disk / "reserve", std::string(2 * 4096, 'r'));
  disk.Fill("filler");
  ASSERT_EQ(::unlink((disk / "reserve").c_str()), 0);

  const HarvelTest::Outcome run = RunHarvel({path}, dictionary.TempPath());
  EXPECT_EQ(run.status, StatusOf(-4));
  EXPECT_EQ(run.out, "Error: Read file failed.\n");
  EXPECT_EQ(ReadBytes(path), text);
  EXPECT_EQ(ReadBytes(path + ".bak"), text);
  EXPECT_EQ(Names(disk.Path()), (std::vector<std::string>{"filler", "text.txt", "text.txt.bak"}));
}

TEST(ToolFullDisk, UnpackingThatDoesNotFitEndsWithMinusFive) {
  SmallTmpfs disk(1024 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
  const HarvelTest::TempFolder files;
  const std::string path = files / "text.txt";
  const std::string text = Text();
  WriteBytes(path, text);

  const HarvelTest::Outcome run = RunHarvel({path}, disk.Path());
  EXPECT_EQ(run.status, StatusOf(-5));
  EXPECT_EQ(run.out, "Error: Conversion failed.\n");
  EXPECT_EQ(ReadBytes(path), text);
  EXPECT_EQ(ReadBytes(path + ".bak"), text);
  const std::string folder = disk / ("IpaDic-" + std::to_string(::geteuid()));
  for (const std::string& name : Names(folder)) {
    EXPECT_EQ(ReadBytes(folder + "/" + name), ReadBytes(std::string(HARVEL_DICT_DIR) + "/" + name)) << name;
  }
}

}  // namespace
