#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

// A process that dies inside a test skips the destructor; its folder must
// still not outlive the next test run.
TEST(TempFolder, FolderOfADeadProcessGoesWithTheNextFolderMade) {
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(pipeEnds[0]);
    auto* leaked = new HarvelTest::TempFolder;
    HarvelTest::WriteBytes(*leaked / "left.txt", "behind");
    const std::string& path = leaked->Path();
    const bool sent = ::write(pipeEnds[1], path.data(), path.size()) ==
                      static_cast<ssize_t>(path.size());
    ::_exit(sent ? 0 : 1);
  }
  ::close(pipeEnds[1]);
  std::string orphan(4096, '\0');
  const ssize_t length = ::read(pipeEnds[0], orphan.data(), orphan.size());
  ::close(pipeEnds[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_GT(length, 0);
  orphan.resize(static_cast<std::size_t>(length));
  ASSERT_TRUE(std::filesystem::exists(orphan));

  const HarvelTest::TempFolder next;
  EXPECT_FALSE(std::filesystem::exists(orphan)) << orphan;
  EXPECT_TRUE(std::filesystem::is_directory(next.Path()));
}

// Folders of live processes, this one included, are left alone.
TEST(TempFolder, FolderOfALiveProcessStays) {
  const HarvelTest::TempFolder first;
  const HarvelTest::TempFolder second;
  EXPECT_TRUE(std::filesystem::is_directory(first.Path()));
  EXPECT_NE(first.Path(), second.Path());
}

}  // namespace
