/*
 * Tests the file system helpers against a real temporary folder: existence checks, folder
 * creation, the temporary path, the check for private folders, and the writer that replaces a file
 * on commit. Most tests plant files, folders or links, call one helper, and then look at what is
 * on disk. The writer tests also count folder entries, because a leftover temporary file would not
 * show in the target's content.
 */
#include "platform/file_system.h"

#include "platform/atomic_file_writer.h"
#include "platform/folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <span>

#include "platform/errors.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"

namespace {

using HarvelTest::ReadBytes;
using HarvelTest::WriteBytes;

// Views the string without copying. A literal passed here becomes a temporary that lives until the
// end of the full statement, long enough for a Write call but not for a span kept in a variable.
std::span<const std::byte> Bytes(const std::string& text) {
  return std::as_bytes(std::span(text.data(), text.size()));
}

// Uses lstat, so a link would report its own mode rather than its target's.
mode_t ModeOf(const std::string& path) {
  struct stat st;
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

class FileSystemTest : public ::testing::Test {
 protected:
  HarvelTest::TempFolder dir_;
};

TEST_F(FileSystemTest, FileExistsAnswersOnlyForFiles) {
  WriteBytes(dir_ / "file", "x");
  std::filesystem::create_directory(dir_ / "folder");
  std::filesystem::create_symlink(dir_ / "file", dir_ / "link-to-file");
  std::filesystem::create_symlink(dir_ / "missing", dir_ / "dangling");
  const struct {
    std::string path;
    bool exists;
  } cases[] = {
      {dir_ / "file", true},
      {dir_ / "link-to-file", true},
      {dir_ / "missing", false},
      {dir_ / "folder", false},
      {dir_ / "folder/", false},
      {dir_ / "dangling", false},
      {dir_ / "file/below", false},  // a file used as a folder: ENOTDIR, still just "no"
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Platform::FileExists(c.path), c.exists) << c.path;
}

TEST_F(FileSystemTest, CreateDirectoryMakesEveryMissingLevel) {
  // The doubled and trailing slashes must not count as levels with empty names.
  const std::string deep = dir_ / "a/b//c/";
  Platform::CreateDirectory(deep, 0700);
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "a/b/c"));
  EXPECT_EQ(ModeOf(dir_ / "a/b/c"), 0700u);
  // An existing folder is success, whatever mode is asked for, and is left as it is.
  Platform::CreateDirectory(deep, 0755);
  Platform::CreateDirectory(dir_ / "a", 0700);
  EXPECT_EQ(ModeOf(dir_ / "a/b/c"), 0700u);
}

TEST_F(FileSystemTest, CreateDirectoryFailsWhereAFileStands) {
  WriteBytes(dir_ / "file", "x");
  EXPECT_THROW(Platform::CreateDirectory(dir_ / "file"), Platform::IOError);
  // Here the file stands in the middle of the path, not at its end.
  EXPECT_THROW(Platform::CreateDirectory(dir_ / "file/below"), Platform::IOError);
  EXPECT_EQ(ReadBytes(dir_ / "file"), "x");
}

TEST(TempPath, ComesFromTmpdirWhenAbsolute) {
  // A missing, empty or relative value falls back to /tmp/, and the result ends in exactly one
  // slash whether or not the variable had one.
  const struct {
    const char* tmpdir;
    const char* expected;
  } cases[] = {
      {nullptr, "/tmp/"},
      {"", "/tmp/"},
      {"relative/dir", "/tmp/"},
      {"/var/tmp/me", "/var/tmp/me/"},
      {"/var/tmp/me/", "/var/tmp/me/"},
  };
  for (const auto& c : cases) {
    HarvelTest::ScopedEnv env("TMPDIR", c.tmpdir);
    // The check keeps a null pointer out of the stream.
    EXPECT_EQ(Platform::GetTempPath(), c.expected) << (c.tmpdir ? c.tmpdir : "(unset)");
  }
}

TEST_F(FileSystemTest, PrivateDirectoryCheck) {
  const std::string folder = dir_ / "private";
  std::filesystem::create_directory(folder);
  // Write permission for group or others decides: 0755 passes, while 0770 and 0707 each fail by
  // one of the two. The link is refused even with a trailing slash, which in ordinary path lookup
  // would lead through to the folder.
  const struct {
    std::string path;
    mode_t mode;
    bool accepted;
  } cases[] = {
      {folder, 0700, true},
      {folder + "/", 0700, true},
      {folder, 0755, true},
      {folder, 0770, false},
      {folder, 0707, false},
      {folder, 0777, false},
      {folder, 01777, false},  // sticky does not make a shared folder ours
      {dir_ / "link", 0700, false},
      {dir_ / "link/", 0700, false},
      {dir_ / "file", 0700, false},
      {dir_ / "missing", 0700, false},
  };
  // The table holds only path strings, so the link and the file can be made after it. The chmod in
  // the loop acts on the real folder, whichever path is tried.
  std::filesystem::create_directory_symlink(folder, dir_ / "link");
  WriteBytes(dir_ / "file", "x");
  for (const auto& c : cases) {
    ::chmod(folder.c_str(), c.mode);
    if (c.accepted) {
      EXPECT_NO_THROW(Platform::Folder::OpenPrivate(c.path)) << c.path << " " << std::oct << c.mode;
    } else {
      // A plain EXPECT_THROW would not show the message, which must name the refused path.
      try {
        Platform::Folder::OpenPrivate(c.path);
        ADD_FAILURE() << c.path << " " << std::oct << c.mode << " accepted";
      } catch (const Platform::InvalidDataError& e) {
        EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos) << e.what();
      }
    }
  }
}

TEST_F(FileSystemTest, PrivateDirectoryMustBeOurs) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a folder away needs root";
  const std::string folder = dir_ / "theirs";
  std::filesystem::create_directory(folder);
  ::chmod(folder.c_str(), 0700);
  // With mode 0700 already set, the foreign owner is the only reason left to refuse.
  ASSERT_EQ(::chown(folder.c_str(), 12345, 12345), 0);
  EXPECT_THROW(Platform::Folder::OpenPrivate(folder), Platform::InvalidDataError);
}

TEST_F(FileSystemTest, AtomicWriterReplacesOnlyOnCommit) {
  WriteBytes(dir_ / "data", "old content, longer than the new");
  {
    Platform::AtomicFileWriter writer(dir_.Path(), "data");
    writer.Write(Bytes("new "));
    writer.Write(Bytes("content"));
    // Until Commit, readers of the name still see the old file whole.
    EXPECT_EQ(ReadBytes(dir_ / "data"), "old content, longer than the new");
    writer.Commit();
  }
  // The new content is shorter, so bytes left over from the old file would show here.
  EXPECT_EQ(ReadBytes(dir_ / "data"), "new content");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.Path()), {}), 1);
}

TEST_F(FileSystemTest, AbandonedWriterLeavesNothingBehind) {
  WriteBytes(dir_ / "data", "old");
  {
    Platform::AtomicFileWriter writer(dir_.Path(), "data");
    writer.Write(Bytes("half"));
    // Neither object commits. The moved-to writer is destroyed first, then the moved-from one, and
    // that pair must leave the old file and no temporary.
    Platform::AtomicFileWriter moved(std::move(writer));
  }
  {
    Platform::AtomicFileWriter fresh(dir_.Path(), "fresh");
  }
  EXPECT_EQ(ReadBytes(dir_ / "data"), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.Path()), {}), 1);
}

TEST_F(FileSystemTest, AtomicWriterNeverWritesThroughAPlantedLink) {
  WriteBytes(dir_ / "victim", "precious");
  std::filesystem::create_symlink(dir_ / "victim", dir_ / "data");
  Platform::AtomicFileWriter writer(dir_.Path(), "data");
  writer.Write(Bytes("ours"));
  writer.Commit();
  EXPECT_EQ(ReadBytes(dir_ / "victim"), "precious");
  // The commit replaces the link itself, so the name now holds a regular file of its own.
  EXPECT_FALSE(std::filesystem::is_symlink(dir_ / "data"));
  EXPECT_EQ(ReadBytes(dir_ / "data"), "ours");
}

TEST_F(FileSystemTest, AtomicWriterFailsInAMissingFolder) {
  // The constructor itself must throw, before any data is written.
  EXPECT_THROW(Platform::AtomicFileWriter(dir_ / "missing", "data"), Platform::IOError);
}

}  // namespace
