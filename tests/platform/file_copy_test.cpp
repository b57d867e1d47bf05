#include "platform/file_copy.h"

#include "platform/errors.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace {

using HarvelTest::ReadBytes;
using HarvelTest::TempFolder;
using HarvelTest::WriteBytes;

class FileCopy : public ::testing::Test {
 protected:
  void SetUp() override { WriteBytes(source_, content_); }

  TempFolder folder_;
  const std::string source_ = folder_ / "report.txt";
  const std::string backup_ = folder_ / "report.txt.bak";
  // Bytes no text decoder would accept: the copy must not look at them.
  const std::string content_ = std::string("\x82\xA0\0\r\n\xFF", 6) + std::string(200000, 'x');
};

TEST_F(FileCopy, CopiesEveryByteAndTakesThePermissionBits) {
  ASSERT_EQ(::chmod(source_.c_str(), 0640), 0);
  Platform::CopyFile(source_, backup_);
  EXPECT_EQ(ReadBytes(backup_), content_);
  struct stat status;
  ASSERT_EQ(::stat(backup_.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u);
}

TEST_F(FileCopy, ReplacesALongerEarlierBackup) {
  WriteBytes(backup_, std::string(300000, 'y'));
  Platform::CopyFile(source_, backup_);
  EXPECT_EQ(ReadBytes(backup_), content_);
}

TEST_F(FileCopy, FailuresAreIOErrorsAndLeaveTheSourceAlone) {
  const std::string folderAtBackup = folder_ / "folder.bak";
  ASSERT_EQ(::mkdir(folderAtBackup.c_str(), 0755), 0);
  const std::string linkToSource = folder_ / "link.bak";
  ASSERT_EQ(::symlink("report.txt", linkToSource.c_str()), 0);

  const struct {
    const char* name;
    std::string source;
    std::string destination;
  } cases[] = {
      {"folder at the destination", source_, folderAtBackup},
      {"missing source", folder_ / "missing.txt", backup_},
      {"folder as the source", folder_.Path(), backup_},
      {"destination is the source through a link", source_, linkToSource},
      {"destination folder missing", source_, folder_ / "no/such/folder.bak"},
  };
  for (const auto& c : cases) {
    EXPECT_THROW(Platform::CopyFile(c.source, c.destination), Platform::IOError) << c.name;
    EXPECT_EQ(ReadBytes(source_), content_) << c.name;
  }
}

// A FIFO planted at the backup path has no reader: opening it for writing
// would wait forever, so the copy must refuse it at once. The alarm turns a
// hang into a failure of this test rather than of the whole run.
TEST_F(FileCopy, ANonRegularDestinationIsRefusedWithoutWaiting) {
  const std::string fifo = folder_ / "fifo.bak";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EXIT(
      {
        ::alarm(5);
        try {
          Platform::CopyFile(source_, fifo);
        } catch (const Platform::IOError&) {
          std::_Exit(0);
        }
        std::_Exit(1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(ReadBytes(source_), content_);
}

}  // namespace
