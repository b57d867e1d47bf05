/*
 * Checks how GetTrimedDicDir chooses the dictionary folder and fills it from a zip archive. The
 * fixture points TMPDIR at a fresh temporary folder, so the per-user folder lies inside it and
 * each test starts without one. Tests then unpack, remove files or plant something under the
 * folder's name, and compare contents, names and stamps with what they expect. Passing no archive
 * shows that a call did not unpack, because unpacking without one throws. The last test leaves the
 * fixture and unpacks the built-in archive.
 */
#include "analyzer/dictionary_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <random>

#include "platform/errors.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_zip_writer.h"

namespace {

using Morph::GetTrimedDicDir;
using HarvelTest::ReadBytes;

// The order matters: the damage tests reach sys.dic as member 4 and unk.dic as member 5.
const char* const kMemberNames[] = {"AUTHORS", "char.bin", "COPYING", "matrix.bin", "sys.dic", "unk.dic"};

// The fixed seed makes the text the same on each run. Sixteen different letters carry four bits
// per byte, so the text compresses but stays large.
std::string Noise(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string text(size, '\0');
  for (char& c : text) c = static_cast<char>('a' + random() % 16);
  return text;
}

// A stand-in for the embedded archive: the six members in its order, with
// sys.dic large enough (several inflate chunks) that concurrent unpackers
// overlap in time.
std::vector<TestZip::Member> DictionaryMembers() {
  std::vector<TestZip::Member> members;
  unsigned seed = 1;
  for (const char* name : kMemberNames) {
    // sys.dic gets 4 << 20 = 4,194,304 bytes of noise, the others 2000. The name put in front of
    // each text and the changing seed keep the contents apart, so a mix-up between members would
    // show.
    const std::size_t size = std::string(name) == "sys.dic" ? 4 << 20 : 2000;
    members.push_back({name, std::string(name) + ":" + Noise(size, seed++)});
  }
  return members;
}

// Tells whether a file was written again: a replacement normally has another inode, and the
// modification time covers a rewrite in place or a reused inode number.
struct Stamp {
  ino_t inode;
  timespec modified;
  bool operator==(const Stamp& o) const {
    return inode == o.inode && modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec;
  }
};

class DictionaryFolderTest : public ::testing::Test {
 protected:
  // Members are initialised in the order of their declaration, not of this list. members_ must
  // come before archive_, and tmp_ before env_ and folder_, which read its path. folder_ ends in a
  // slash, so file names are appended to it directly.
  DictionaryFolderTest()
      : members_(DictionaryMembers()),
        archive_(TestZip::Build(members_)),
        env_("TMPDIR", tmp_.Path().c_str()),
        folder_(tmp_.Path() + "/IpaDic-" + std::to_string(::geteuid()) + "/") {}

  // The span points into archive_ and is valid only while the fixture lives.
  std::span<const std::byte> Archive() const { return archive_.bytes; }
  std::string Unpack(const std::optional<std::string>& dicDir = std::nullopt) {
    return GetTrimedDicDir(dicDir, Archive());
  }

  std::map<std::string, Stamp> Stamps() const {
    std::map<std::string, Stamp> stamps;
    for (const char* name : kMemberNames) {
      struct stat st;
      // A file that is absent gets no entry, so comparing two maps also compares which files
      // exist.
      if (::stat((folder_ + name).c_str(), &st) == 0) stamps[name] = {st.st_ino, st.st_mtim};
    }
    return stamps;
  }

  std::vector<std::string> FolderNames() const {
    // An absent folder counts as empty, so tests of a refusal need not know whether the folder was
    // created.
    if (!std::filesystem::exists(folder_)) return {};
    return HarvelTest::Names(folder_);
  }

  void ExpectWholeMembers() const {
    for (const auto& m : members_) EXPECT_EQ(ReadBytes(folder_ + m.name), m.content) << m.name;
    // The contents are compared above, so a differing count here means an extra file in the
    // folder.
    EXPECT_EQ(FolderNames().size(), members_.size()) << "a temporary file was left";
  }

  std::vector<TestZip::Member> members_;
  TestZip::Archive archive_;
  HarvelTest::TempFolder tmp_;
  HarvelTest::ScopedEnv env_;
  std::string folder_;
};

TEST_F(DictionaryFolderTest, FirstCallCreatesPrivateFolderAndWritesAllMembers) {
  EXPECT_EQ(Unpack(), folder_);
  struct stat st;
  ASSERT_EQ(::lstat(folder_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ExpectWholeMembers();
}

TEST_F(DictionaryFolderTest, SecondCallWritesNothingAndNeedsNoArchive) {
  Unpack();
  const auto before = Stamps();
  // With no archive to read, this call can succeed only by accepting the folder as it is.
  EXPECT_EQ(GetTrimedDicDir(std::nullopt, std::nullopt), folder_);
  EXPECT_EQ(Stamps(), before);
}

TEST_F(DictionaryFolderTest, AnyMissingDataFileUnpacksAllAgain) {
  for (const char* missing : {"char.bin", "matrix.bin", "sys.dic", "unk.dic"}) {
    Unpack();
    // Taken before the damage and the removal, so a changed stamp on the untouched files proves
    // that they were written again as well.
    const auto before = Stamps();
    // A damaged file is replaced too, since everything is written again.
    HarvelTest::WriteBytes(folder_ + "char.bin", "damaged");
    std::filesystem::remove(folder_ + missing);
    Unpack();
    const auto after = Stamps();
    for (const char* name : kMemberNames) EXPECT_FALSE(after.at(name) == before.at(name)) << missing << " " << name;
    ExpectWholeMembers();
  }
}

TEST_F(DictionaryFolderTest, MissingTextFilesAreNotRestored) {
  for (const char* missing : {"AUTHORS", "COPYING"}) {
    Unpack();
    std::filesystem::remove(folder_ + missing);
    // Taken after the removal, so equal stamps mean that the text file stayed away and the others
    // were left alone. The text files do not count towards a complete folder.
    const auto before = Stamps();
    Unpack();
    EXPECT_EQ(Stamps(), before) << missing;
    EXPECT_FALSE(std::filesystem::exists(folder_ + missing));
    // Without this the next round would find the four data files, unpack nothing and still lack
    // the file removed in this one.
    std::filesystem::remove_all(folder_);
  }
}

TEST_F(DictionaryFolderTest, MissingArchiveFailsOnlyWhenUnpackingIsNeeded) {
  try {
    GetTrimedDicDir(std::nullopt, std::nullopt);
    FAIL() << "no error";
  } catch (const Platform::FileNotFoundError& e) {
    // The error carries the name of the built-in archive, not a path in the temporary folder.
    EXPECT_EQ(e.Path(), "Morph.dict.IpaDic.zip");
  }
}

TEST_F(DictionaryFolderTest, GivenFolderIsReturnedUntouched) {
  const std::string given[] = {
      " " + tmp_.Path() + "/mine ",  // spaces kept, folder not created
      tmp_.Path() + "/missing/dic",
      "relative",
      "\xE3\x80\x80x",  // U+3000 then a letter
      "\xFF",           // not UTF-8: not white space either
      "\xE2\x80\x8B",   // U+200B zero width space is not white space
      "\xE1\xA0\x8E",   // U+180E nor is the Mongolian vowel separator
      "\xEF\xBB\xBF",   // nor the byte-order mark
  };
  for (const std::string& dir : given) {
    // The name must come back byte for byte, and with no archive given an attempt to unpack would
    // throw.
    EXPECT_EQ(GetTrimedDicDir(dir, std::nullopt), dir);
    EXPECT_FALSE(std::filesystem::exists(dir));
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp_.Path()), {}), 0);
}

TEST_F(DictionaryFolderTest, BlankNamesSelectTheBuiltInFolder) {
  const std::optional<std::string> blank[] = {
      std::nullopt, "", " ", "\t", "\t\n\v\f\r ",
      "\xC2\x85",                    // U+0085
      "\xC2\xA0",                    // U+00A0
      "\xE1\x9A\x80",                // U+1680
      "\xE2\x80\x80\xE2\x80\x8A",    // U+2000, U+200A
      "\xE2\x80\xA8\xE2\x80\xA9",    // U+2028, U+2029
      "\xE2\x80\xAF\xE2\x81\x9F",    // U+202F, U+205F
      "\xE3\x80\x80",                // U+3000
  };
  // Fills the folder once, so the calls below can do without an archive. The blank names include
  // white space outside ASCII, which is two or three bytes long in UTF-8 and cannot be found by
  // looking at single bytes.
  Unpack();
  for (const auto& dir : blank) EXPECT_EQ(GetTrimedDicDir(dir, std::nullopt), folder_) << dir.value_or("null");
}

void ExpectRefused(const std::function<std::string()>& call, const std::string& folder) {
  try {
    call();
    ADD_FAILURE() << "unsafe folder accepted";
  } catch (const Platform::InvalidDataError& e) {
    // The trailing slash is cut off before the search, so the message may name the folder with or
    // without it.
    EXPECT_NE(std::string(e.what()).find(folder.substr(0, folder.size() - 1)), std::string::npos) << e.what();
  }
}

TEST_F(DictionaryFolderTest, FolderThatIsALinkIsRefused) {
  // The target belongs to the same user and has mode 0700, so the link itself is the only reason
  // left to refuse.
  const HarvelTest::TempFolder target;
  ::chmod(target.Path().c_str(), 0700);
  std::filesystem::create_directory_symlink(target.Path(), folder_.substr(0, folder_.size() - 1));
  ExpectRefused([&] { return Unpack(); }, folder_);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(target.Path()), {}), 0);
}

TEST_F(DictionaryFolderTest, SomethingElseUnderTheFolderNameIsRefused) {
  // The slash has to go, because a link or a plain file cannot be created under a name that ends
  // in one.
  const std::string name = folder_.substr(0, folder_.size() - 1);
  // A dangling link: the name is taken although nothing exists behind it, and unpacking must not
  // create the target either.
  std::filesystem::create_symlink(tmp_.Path() + "/nowhere", name);
  ExpectRefused([&] { return Unpack(); }, folder_);
  EXPECT_FALSE(std::filesystem::exists(tmp_.Path() + "/nowhere"));
  std::filesystem::remove(name);
  HarvelTest::WriteBytes(name, "planted");
  ExpectRefused([&] { return Unpack(); }, folder_);
  EXPECT_EQ(ReadBytes(name), "planted");
}

TEST_F(DictionaryFolderTest, FolderWritableByOthersIsRefused) {
  // The mode is set by a separate chmod because the umask would take bits away from a mode given
  // at creation.
  std::filesystem::create_directory(folder_);
  ::chmod(folder_.c_str(), 0777);
  ExpectRefused([&] { return Unpack(); }, folder_);
  EXPECT_TRUE(FolderNames().empty());
}

TEST_F(DictionaryFolderTest, FolderOfAnotherUserIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a folder away needs root";
  // The mode is the accepted 0700, so only the foreign owner can cause the refusal.
  std::filesystem::create_directory(folder_);
  ::chmod(folder_.c_str(), 0700);
  ASSERT_EQ(::chown(folder_.c_str(), 12345, 12345), 0);
  ExpectRefused([&] { return Unpack(); }, folder_);
  EXPECT_TRUE(FolderNames().empty());
}

TEST_F(DictionaryFolderTest, ConcurrentProcessesAllLeaveWholeFiles) {
  constexpr int kProcesses = 4;
  pid_t children[kProcesses];
  for (pid_t& child : children) {
    child = ::fork();
    ASSERT_GE(child, 0);
    // The child reports through its exit code: 0 for success, 2 for a wrong path, 1 for an
    // exception. It leaves by _exit, which runs no destructors; otherwise the fixture's copy in
    // the child could clean up the folder the other processes still use.
    if (child == 0) {
      int code = 0;
      try {
        code = Unpack() == folder_ ? 0 : 2;
      } catch (...) {
        code = 1;
      }
      ::_exit(code);
    }
  }
  for (const pid_t child : children) {
    int status = 0;
    // Each child is waited for before the files are checked, so no writer is still at work by
    // then.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  ExpectWholeMembers();
}

struct DamageCase {
  const char* what;
  std::function<void(TestZip::Archive&)> damage;
  std::vector<std::string> survivors;  // the files the failed unpacking leaves
};

TEST_F(DictionaryFolderTest, DamagedArchiveLeavesNoPartialFile) {
  // Byte offsets of fields within the ZIP headers: the uncompressed size in the central and in the
  // local header, and the central header's offset of the local one.
  constexpr std::size_t kCentralSize = 24, kLocalSize = 22, kCentralLocal = 42;
  // Sorted by byte value, which puts upper case first, so COPYING precedes char.bin here although
  // the archive stores it later.
  const std::vector<std::string> beforeSysDic = {"AUTHORS", "COPYING", "char.bin", "matrix.bin"};
  const DamageCase cases[] = {
      {"flipped byte in sys.dic", [](auto& a) { a.bytes[a.dataOffsets[4] + 1000] ^= std::byte{0x20}; }, beforeSysDic},
      {"truncated", [](auto& a) { a.bytes.resize(a.bytes.size() - 10); }, {}},
      {"lying size",
       [](auto& a) {
         // Both headers get the same false size, so comparing them with each other reveals
         // nothing; only the inflated data, 4,194,312 bytes instead of 1000, gives it away.
         TestZip::Poke(a.bytes, a.localOffsets[4] + kLocalSize, std::uint32_t{1000});
         TestZip::Poke(a.bytes, a.centralOffsets[4] + kCentralSize, std::uint32_t{1000});
       },
       beforeSysDic},
      {"offset out of range",
       [](auto& a) { TestZip::Poke(a.bytes, a.centralOffsets[4] + kCentralLocal, std::uint32_t{0x7FFFFFF0}); }, {}},
  };
  for (const auto& c : cases) {
    auto archive = TestZip::Build(members_);
    c.damage(archive);
    EXPECT_THROW(GetTrimedDicDir(std::nullopt, std::span<const std::byte>(archive.bytes)),
                 Platform::InvalidDataError)
        << c.what;
    // Members before the damaged one may stay, but sys.dic must not appear in part. For the bad
    // offset nothing may remain, although members 0 to 3 are intact.
    EXPECT_EQ(FolderNames(), c.survivors) << c.what;
    // The next case must begin without the files that survived this one.
    std::filesystem::remove_all(folder_);
  }
}

TEST_F(DictionaryFolderTest, MemberNameLeavingTheFolderIsRefused) {
  auto members = members_;
  // This is the last member, yet the folder must end up empty, so a bad name has to stop the
  // unpacking before the earlier members are left behind.
  members[5].name = "../unk.dic";
  const auto archive = TestZip::Build(members);
  EXPECT_THROW(GetTrimedDicDir(std::nullopt, std::span<const std::byte>(archive.bytes)), Platform::InvalidDataError);
  EXPECT_TRUE(FolderNames().empty());
  EXPECT_FALSE(std::filesystem::exists(tmp_.Path() + "/unk.dic"));
}

}  // namespace

namespace {

TEST(EmbeddedDictionary, UnpacksTheSixBuiltFiles) {
  const HarvelTest::TempFolder tmp;
  const HarvelTest::ScopedEnv env("TMPDIR", tmp.Path().c_str());
  // With the second argument left out, the archive built into the program is used.
  const std::string folder = GetTrimedDicDir(std::nullopt);
  EXPECT_EQ(folder, tmp.Path() + "/IpaDic-" + std::to_string(::geteuid()) + "/");
  for (const char* name : kMemberNames) {
    // The unpacked files must equal, byte for byte, those in the directory that the build passes
    // in as HARVEL_DICT_DIR.
    EXPECT_EQ(HarvelTest::ReadBytes(folder + name), HarvelTest::ReadBytes(std::string(HARVEL_DICT_DIR) + "/" + name))
        << name;
  }
  EXPECT_EQ(HarvelTest::Names(folder).size(), std::size(kMemberNames));
}

}  // namespace
