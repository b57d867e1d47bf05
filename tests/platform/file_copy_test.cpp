/*
 * Exercises Platform::CopyFile on real files in a temporary folder: what it copies, what it may
 * replace, and how it fails. Each test starts from a freshly written source. Results are judged by
 * the bytes, the permission bits and the complete list of names in the folder, so a leftover
 * temporary file also fails a test.
 */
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

  // Must stay the first member: both paths are built from it, and members are initialized in
  // declaration order.
  TempFolder folder_;
  const std::string source_ = folder_ / "report.txt";
  const std::string backup_ = folder_ / "report.txt.bak";
  // Bytes no text decoder would accept: the copy must not look at them.
  const std::string content_ = std::string("\x82\xA0\0\r\n\xFF", 6) + std::string(200000, 'x');
};

TEST_F(FileCopy, CopiesEveryByteAndTakesThePermissionBits) {
  // The backup is not removed between rounds, so the second and third copies must also replace an
  // earlier backup whose bits differ.
  const mode_t modes[] = {0640, 0600, 0444};
  for (const mode_t mode : modes) {
    ASSERT_EQ(::chmod(source_.c_str(), mode), 0);
    EXPECT_EQ(Platform::CopyFile(source_, backup_), content_) << std::oct << mode;
    EXPECT_EQ(ReadBytes(backup_), content_) << std::oct << mode;
    struct stat status;
    ASSERT_EQ(::lstat(backup_.c_str(), &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    // The mask drops the file type but keeps setuid, setgid and sticky, so none of those may
    // appear either.
    EXPECT_EQ(status.st_mode & 07777, mode);
  }
}

// Whatever stands at the backup path is replaced as a name: a link is never
// written through, a FIFO is not waited on, a read-only or wider-open
// earlier backup gives way to one with the source's bits.
TEST_F(FileCopy, ReplacesWhateverStandsAtTheBackupPath) {
  const std::string victim = folder_ / "victim.txt";
  const struct {
    const char* name;
    // The lambdas capture nothing, so they convert to this plain function pointer; both paths come
    // in as arguments. A failed ASSERT inside one leaves only the lambda.
    void (*plant)(const std::string& backup, const std::string& victim);
  } cases[] = {
      {"a longer earlier backup", [](const std::string& b, const std::string&) { WriteBytes(b, std::string(300000, 'y')); }},
      {"a read-only earlier backup",
       [](const std::string& b, const std::string&) {
         WriteBytes(b, "old");
         ASSERT_EQ(::chmod(b.c_str(), 0444), 0);
       }},
      {"an earlier backup anyone may read",
       [](const std::string& b, const std::string&) {
         WriteBytes(b, "old");
         ASSERT_EQ(::chmod(b.c_str(), 0644), 0);
       }},
      {"a link to another file", [](const std::string& b, const std::string& v) { ASSERT_EQ(::symlink(v.c_str(), b.c_str()), 0); }},
      {"a dangling link",
       [](const std::string& b, const std::string& v) {
         // The victim is written anew before each plant, so it has to go for the link to dangle.
         ASSERT_EQ(::unlink(v.c_str()), 0);
         ASSERT_EQ(::symlink(v.c_str(), b.c_str()), 0);
       }},
      {"a link to the source", [](const std::string& b, const std::string&) { ASSERT_EQ(::symlink("report.txt", b.c_str()), 0); }},
      {"a FIFO", [](const std::string& b, const std::string&) { ASSERT_EQ(::mkfifo(b.c_str(), 0600), 0); }},
  };
  // Differs from the 0444 and 0644 planted below, so a backup that kept its earlier bits is
  // noticed.
  ASSERT_EQ(::chmod(source_.c_str(), 0600), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(victim, "precious");
    ::unlink(backup_.c_str());
    c.plant(backup_, victim);
    Platform::CopyFile(source_, backup_);
    struct stat status;
    // lstat does not follow links: a link left at the backup path would be seen as a link, not as
    // the file behind it.
    ASSERT_EQ(::lstat(backup_.c_str(), &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    EXPECT_EQ(ReadBytes(backup_), content_);
    // Matters most for the link to the source, where writing through the backup path would
    // overwrite the file being copied.
    EXPECT_EQ(ReadBytes(source_), content_);
    // The dangling link's target is not created.
    std::vector<std::string> expected = {"report.txt", "report.txt.bak"};
    if (std::string(c.name) != "a dangling link") {
      EXPECT_EQ(ReadBytes(victim), "precious");
      expected.push_back("victim.txt");
    }
    EXPECT_EQ(HarvelTest::Names(folder_.Path()), expected);
  }
}

TEST_F(FileCopy, FailuresAreIOErrorsAndLeaveTheSourceAlone) {
  const std::string folderAtBackup = folder_ / "folder.bak";
  ASSERT_EQ(::mkdir(folderAtBackup.c_str(), 0755), 0);
  const std::string fifo = folder_ / "fifo.txt";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

  const struct {
    const char* name;
    std::string source;
    std::string destination;
  } cases[] = {
      {"folder at the destination", source_, folderAtBackup},
      {"missing source", folder_ / "missing.txt", backup_},
      {"folder as the source", folder_.Path(), backup_},
      {"FIFO as the source", fifo, backup_},
      {"destination folder missing", source_, folder_ / "no/such/folder.bak"},
  };
  for (const auto& c : cases) {
    EXPECT_THROW(Platform::CopyFile(c.source, c.destination), Platform::IOError) << c.name;
    EXPECT_EQ(ReadBytes(source_), content_) << c.name;
    // The comparison covers the whole folder: no report.txt.bak may appear after a failed copy,
    // and the folder and the FIFO must still be there.
    EXPECT_EQ(HarvelTest::Names(folder_.Path()), (std::vector<std::string>{"fifo.txt", "folder.bak", "report.txt"}))
        << c.name;
  }
}

}  // namespace
