// The built executable where files can be tampered with or the run cut
// short: links and leftovers planted at the backup path, files of other
// users, dictionary folders holding what they should not, a file-size limit,
// and signals at chosen steps of the writes. Whatever happens, FILE is old
// or new and whole, a backup is whole, and no temporary file is left.
#include "tests/support/linked_dictionary.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"
#include "tests/tool/harvel_run.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

using HarvelTest::Names;
using HarvelTest::Outcome;
using HarvelTest::ReadBytes;
using HarvelTest::RunHarvel;
using HarvelTest::StatusOf;
using HarvelTest::TempFolder;
using HarvelTest::WriteBytes;

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

const std::string kText = "漢字\nかな\n";
const std::string kAnnotated = "漢字(かんじ)\r\nかな\r\n";

struct stat Inspect(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  return status;
}

std::string DictionaryFolder(const std::string& tmpdir) { return tmpdir + "/IpaDic-" + std::to_string(::geteuid()); }

// Hidden names are what an unfinished write would leave.
std::vector<std::string> HiddenNames(const std::string& folder) {
  std::vector<std::string> hidden;
  for (const std::string& name : Names(folder)) {
    if (name.front() == '.') hidden.push_back(name);
  }
  return hidden;
}

// Every file under its final name in the dictionary folder is a whole member.
void ExpectOnlyWholeMembers(const std::string& folder) {
  EXPECT_EQ(HiddenNames(folder), std::vector<std::string>{});
  for (const std::string& name : Names(folder)) {
    EXPECT_EQ(ReadBytes(folder + "/" + name), ReadBytes(std::string(HARVEL_DICT_DIR) + "/" + name)) << name;
  }
}

class SharedFolder : public ::testing::Test {
 protected:
  std::string File(const std::string& name, const std::string& bytes) {
    const std::string path = work_ / name;
    WriteBytes(path, bytes);
    return path;
  }

  TempFolder work_;
  HarvelTest::LinkedDictionary dictionary_;
};

// Someone who may write in the folder plants something at FILE.bak before the
// run: the backup replaces it and never writes through it.
TEST_F(SharedFolder, WhatStandsAtTheBackupPathIsReplacedNeverFollowed) {
  const std::string victim = work_ / "precious.txt";
  const struct {
    const char* name;
    bool victimExists;
    void (*plant)(const std::string& backup, const std::string& victim);
  } cases[] = {
      {"a link to another file", true,
       [](const std::string& b, const std::string& v) { ASSERT_EQ(::symlink(v.c_str(), b.c_str()), 0); }},
      {"a dangling link", false,
       [](const std::string& b, const std::string& v) { ASSERT_EQ(::symlink(v.c_str(), b.c_str()), 0); }},
      {"a read-only backup of an earlier run", true,
       [](const std::string& b, const std::string&) {
         WriteBytes(b, "earlier");
         ASSERT_EQ(::chmod(b.c_str(), 0444), 0);
       }},
      {"an earlier backup anyone may read", true,
       [](const std::string& b, const std::string&) {
         WriteBytes(b, "earlier");
         ASSERT_EQ(::chmod(b.c_str(), 0644), 0);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ::unlink(victim.c_str());
    if (c.victimExists) WriteBytes(victim, "precious");
    const std::string path = File("text.txt", kText);
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    ::unlink((path + ".bak").c_str());
    c.plant(path + ".bak", victim);

    const Outcome run = RunHarvel({path}, dictionary_.TempPath());
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(ReadBytes(path), kAnnotated);
    const struct stat backup = Inspect(path + ".bak");
    EXPECT_TRUE(S_ISREG(backup.st_mode));
    EXPECT_EQ(backup.st_mode & 07777, 0600u);
    EXPECT_EQ(ReadBytes(path + ".bak"), kText);
    EXPECT_EQ(::access(victim.c_str(), F_OK) == 0, c.victimExists);
    if (c.victimExists) {
      EXPECT_EQ(ReadBytes(victim), "precious");
    }
  }
}

TEST_F(SharedFolder, RootKeepsTheOwnerAndGroupOfAUsersFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving files away needs root";
  const std::string path = File("text.txt", kText);
  ASSERT_EQ(::chown(path.c_str(), kNobody, kNogroup), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0664), 0);
  const Outcome run = RunHarvel({path}, dictionary_.TempPath());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(ReadBytes(path), kAnnotated);
  for (const std::string& written : {path, path + ".bak"}) {
    const struct stat status = Inspect(written);
    EXPECT_EQ(status.st_uid, kNobody) << written;
    EXPECT_EQ(status.st_gid, kNogroup) << written;
    EXPECT_EQ(status.st_mode & 07777, 0664u) << written;
  }
}

// A user who may rewrite another's set-ID file (the folder is theirs) gets a
// file of their own, so the set-ID bits must not come along.
TEST_F(SharedFolder, AFileThatCannotKeepItsOwnerLosesItsSetIdBits) {
  if (::geteuid() != 0) GTEST_SKIP() << "running as another user needs root";
  // The process's own TMPDIR is private: the other user needs a way in.
  const HarvelTest::ScopedEnv env("TMPDIR", "/tmp");
  const TempFolder parent;
  ASSERT_EQ(::chmod(parent.Path().c_str(), 0711), 0);
  const std::string folder = parent / "theirs";
  ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
  ASSERT_EQ(::chown(folder.c_str(), kNobody, kNogroup), 0);
  // A file without lines needs no dictionary; the mark is dropped on rewrite.
  const std::string path = folder + "/text.txt";
  WriteBytes(path, "\xEF\xBB\xBF");
  ASSERT_EQ(::chmod(path.c_str(), 06755), 0);
  const TempFolder tmpdir;

  const Outcome run = RunHarvel({path}, tmpdir.Path(), HarvelTest::AsUser(kNobody, kNogroup));
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(ReadBytes(path), "");
  for (const std::string& written : {path, path + ".bak"}) {
    const struct stat status = Inspect(written);
    EXPECT_EQ(status.st_uid, kNobody) << written;
    EXPECT_EQ(status.st_mode & 07777, 0755u) << written;
  }
}

// A data file that is empty or cut short (an unpacking killed long ago) is
// unpacked again, like a missing one, instead of failing every run.
TEST_F(SharedFolder, ADataFileOfTheWrongSizeIsUnpackedAgain) {
  const struct {
    const char* name;
    std::size_t size;
  } cases[] = {{"empty", 0}, {"cut short", 4096}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const HarvelTest::LinkedDictionary dictionary;
    const std::string sysDic = DictionaryFolder(dictionary.TempPath()) + "/sys.dic";
    // A fresh file, not the link to the build's own.
    const std::string built = ReadBytes(sysDic);
    ASSERT_EQ(::unlink(sysDic.c_str()), 0);
    WriteBytes(sysDic, built.substr(0, c.size));
    ASSERT_EQ(::chmod(sysDic.c_str(), 0600), 0);

    const std::string path = File("text.txt", kText);
    const Outcome run = RunHarvel({path}, dictionary.TempPath());
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(ReadBytes(path), kAnnotated);
    EXPECT_TRUE(ReadBytes(sysDic) == built);
    ExpectOnlyWholeMembers(DictionaryFolder(dictionary.TempPath()));
  }
}

// Where others may write in the temporary folder, the dictionary folder can
// be moved away and replaced by a link to a folder of theirs. Before the
// check the link is refused; after it, every name is still resolved in the
// folder that was checked, so nothing reaches or comes from theirs.
TEST_F(SharedFolder, ADictionaryFolderSwappedForALinkRedirectsNothing) {
  const struct {
    const char* name;
    long after;
    long syscall;
    bool refused;
  } cases[] = {
      {"swapped before the check", -1, SYS_mkdir, true},
      {"swapped after the check", SYS_mkdir, SYS_openat, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TempFolder tmpdir;
    const std::string folder = DictionaryFolder(tmpdir.Path());
    const std::string theirs = tmpdir / "theirs";
    ASSERT_EQ(::mkdir(theirs.c_str(), 0700), 0);
    const auto swap = [&] {
      ASSERT_EQ(::rename(folder.c_str(), (folder + ".moved").c_str()), 0);
      ASSERT_EQ(::symlink(theirs.c_str(), folder.c_str()), 0);
    };
    const std::string path = File("text.txt", kText);

    const Outcome run = RunHarvel({path}, tmpdir.Path(), HarvelTest::HoldAfter(c.after, c.syscall, swap));
    if (!run.traced) GTEST_SKIP() << "the tool cannot be traced here";
    EXPECT_EQ(Names(theirs), std::vector<std::string>{});
    if (c.refused) {
      EXPECT_EQ(run.out, "Error: Conversion failed.\n");
      EXPECT_EQ(run.status, StatusOf(-5));
      EXPECT_EQ(ReadBytes(path), kText);
    } else {
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.status, 0);
      EXPECT_EQ(ReadBytes(path), kAnnotated);
      EXPECT_EQ(Names(folder + ".moved").size(), 6u);
      ExpectOnlyWholeMembers(folder + ".moved");
    }
  }
}

// Past the limit a write fails with EFBIG: the run ends with the message of
// the step that wrote, and the step's temporary file is gone.
TEST_F(SharedFolder, AFileSizeLimitEndsAsTheFailedWriteItIs) {
  std::string text;
  for (int i = 0; i < 100; ++i) text += "漢字\n";
  const struct {
    const char* name;
    bool freshDictionary;
    rlim_t limit;
    std::string out;
    int code;
    bool backupMade;
  } cases[] = {
      {"the backup", false, 100, "Error: Create backup file failed.\n", -3, false},
      {"the rewrite", false, text.size() + 100, "Error: Read file failed.\n", -4, true},
      {"the unpacking", true, 1 << 20, "Error: Conversion failed.\n", -5, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TempFolder fresh;
    const std::string tmpdir = c.freshDictionary ? fresh.Path() : dictionary_.TempPath();
    const std::string path = File("text.txt", text);
    ::unlink((path + ".bak").c_str());

    const Outcome run = RunHarvel({path}, tmpdir, HarvelTest::FileSizeLimit(c.limit));
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.status, StatusOf(c.code));
    EXPECT_EQ(ReadBytes(path), text);
    std::vector<std::string> expected = {"text.txt"};
    if (c.backupMade) {
      expected.push_back("text.txt.bak");
      EXPECT_EQ(ReadBytes(path + ".bak"), text);
    }
    EXPECT_EQ(Names(work_.Path()), expected);
    ExpectOnlyWholeMembers(DictionaryFolder(tmpdir));
  }
}

// A signal at a known step of a write: once the new content is synced, and
// once it has its temporary name (unnamed files only get one at the end).
// The process must end by that signal, FILE as it was, the earlier backup
// (or this run's finished one) whole, and no temporary file anywhere.
TEST_F(SharedFolder, ASignalDuringAWriteLeavesNoTemporaryFileAndFileAsItWas) {
  const struct {
    const char* name;
    long syscall;
    int occurrence;
    int signal;
    bool freshDictionary;
    bool backupDone;
  } cases[] = {
      {"backup synced", SYS_fsync, 1, SIGTERM, false, false},
      {"backup named", SYS_linkat, 1, SIGINT, false, false},
      {"rewrite synced", SYS_fsync, 2, SIGTERM, false, true},
      {"rewrite named", SYS_linkat, 2, SIGHUP, false, true},
      {"unpacking, a member synced", SYS_fsync, 3, SIGTERM, true, true},
      {"unpacking, a member named", SYS_linkat, 3, SIGTERM, true, true},
  };
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "今日は雨が降っている。\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TempFolder fresh;
    const std::string tmpdir = c.freshDictionary ? fresh.Path() : dictionary_.TempPath();
    const std::string path = File("text.txt", text);
    WriteBytes(path + ".bak", "earlier");

    const Outcome run = RunHarvel({path}, tmpdir, HarvelTest::InterruptAt(c.syscall, c.occurrence, c.signal));
    if (!run.traced) GTEST_SKIP() << "the tool cannot be traced here";
    // Without unnamed files nothing is linked, and the run just finishes.
    if (c.syscall == SYS_linkat && run.signal == 0) continue;
    EXPECT_EQ(run.signal, c.signal);
    EXPECT_EQ(ReadBytes(path), text);
    EXPECT_EQ(ReadBytes(path + ".bak"), c.backupDone ? text : "earlier");
    EXPECT_EQ(Names(work_.Path()), (std::vector<std::string>{"text.txt", "text.txt.bak"}));
    ExpectOnlyWholeMembers(DictionaryFolder(tmpdir));
  }
}

}  // namespace
