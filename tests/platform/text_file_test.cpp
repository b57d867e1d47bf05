/*
 * Checks that text files turn into lines of UTF-16 and back, first in memory and then on disk. The
 * decode and encode tests run tables of byte strings against expected lines or an expected
 * exception. The disk tests each work in a fresh folder and compare raw bytes after a write. Every
 * test that writes through the platform also lists the folder, since a leftover temporary file
 * shows only there.
 */
#include "platform/text_file.h"

#include "platform/errors.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <climits>
#include <initializer_list>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Lines = std::vector<std::u16string>;
using HarvelTest::Names;
using HarvelTest::ReadBytes;
using HarvelTest::TempFolder;
using HarvelTest::WriteBytes;

// Byte strings with NULs and high bytes, free of the hex-escape pitfalls of
// string literals.
std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int v : values) bytes.push_back(static_cast<char>(v));
  return bytes;
}

struct DecodeCase {
  const char* name;
  // A literal put here ends at its first NUL, so cases with zero bytes are built by Bytes()
  // instead.
  std::string bytes;
  Lines lines;
};

// A line end closes a line and does not open another: "a\nb\n" gives two lines, not three. In
// "\r\r\n" the first CR has no LF after it and counts by itself, so the result is two empty lines.
TEST(TextFileDecode, SplitsLinesAndDropsTheMark) {
  // The UTF-32 LE mark FF FE 00 00 begins with the UTF-16 LE mark FF FE, so the longer one has to
  // win. The pair case holds the units D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
  const DecodeCase cases[] = {
      {"empty", "", {}},
      {"UTF-8 mark alone", "\xEF\xBB\xBF", {}},
      {"UTF-16 mark alone", Bytes({0xFF, 0xFE}), {}},
      {"CR LF alone", "\r\n", {u""}},
      {"no final line end", "a\nb", {u"a", u"b"}},
      {"final LF", "a\nb\n", {u"a", u"b"}},
      {"every kind of line end", "a\r\nb\rc\n\nd", {u"a", u"b", u"c", u"", u"d"}},
      {"CR then CR LF", "\r\r\n", {u"", u""}},
      {"LF then CR is two ends", "\n\r", {u"", u""}},
      {"UTF-8 with mark", "\xEF\xBB\xBF\xE6\xBC\xA2\xE5\xAD\x97\r\n", {u"漢字"}},
      {"only the first mark is dropped", "\xEF\xBB\xBF\xEF\xBB\xBF" "a", {u"\uFEFFa"}},
      {"NUL is a character", Bytes({'a', 0, 'b'}), {std::u16string(u"a\0b", 3)}},
      {"UTF-16 LE", Bytes({0xFF, 0xFE, 'a', 0, '\n', 0, 0x42, 0x30}), {u"a", u"あ"}},
      {"UTF-16 BE", Bytes({0xFE, 0xFF, 0, 'a', 0, '\r', 0, '\n', 0x30, 0x42}), {u"a", u"あ"}},
      {"UTF-16 LE pair", Bytes({0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE}), {u"\U0001F600"}},
      {"UTF-32 LE", Bytes({0xFF, 0xFE, 0, 0, 'a', 0, 0, 0, '\n', 0, 0, 0, 0x00, 0xF6, 0x01, 0}),
       {u"a", u"\U0001F600"}},
      {"UTF-32 BE", Bytes({0, 0, 0xFE, 0xFF, 0, 0, 0x30, 0x42, 0, 0, 0, '\r'}), {u"あ"}},
  };
  for (const DecodeCase& c : cases) {
    EXPECT_EQ(Platform::DecodeLines(c.bytes), c.lines) << c.name;
  }
}

TEST(TextFileDecode, RejectsBytesInvalidInTheirEncoding) {
  // Some values sit right at a border: ED A0 80 would decode to D800, the first surrogate, and 00
  // 00 11 00 is 0x110000, one above the highest code point. The lines stay empty because no result
  // is compared.
  const DecodeCase cases[] = {
      {"lone continuation byte", "a\x80", {}},
      {"Shift_JIS hiragana", "\x82\xA0", {}},
      {"cut-off UTF-8 sequence", "abc\xE6\xBC", {}},
      {"invalid after a UTF-8 mark", "\xEF\xBB\xBF\xFF", {}},
      {"encoded surrogate", "\xED\xA0\x80", {}},
      {"UTF-16 high surrogate before a letter", Bytes({0xFF, 0xFE, 0x00, 0xD8, 'a', 0}), {}},
      {"UTF-16 lone low surrogate", Bytes({0xFE, 0xFF, 0xDC, 0x00}), {}},
      {"UTF-16 high surrogate at the end", Bytes({0xFF, 0xFE, 'a', 0, 0x3D, 0xD8}), {}},
      {"UTF-16 odd byte count", Bytes({0xFF, 0xFE, 'a', 0, 'b'}), {}},
      {"UTF-32 above U+10FFFF", Bytes({0xFF, 0xFE, 0, 0, 0x00, 0x00, 0x11, 0x00}), {}},
      {"UTF-32 surrogate", Bytes({0, 0, 0xFE, 0xFF, 0, 0, 0xD8, 0x00}), {}},
      {"UTF-32 cut-off unit", Bytes({0xFF, 0xFE, 0, 0, 'a', 0, 0}), {}},
  };
  for (const DecodeCase& c : cases) {
    EXPECT_THROW(Platform::DecodeLines(c.bytes), Platform::InvalidDataError) << c.name;
  }
}

// CR LF follows the last line too, so no lines give no bytes, while one empty line gives two. No
// mark is put in front; the EF BB BF in the last case is the line's own U+FEFF.
TEST(TextFileEncode, WritesUtf8WithCrLfAfterEveryLine) {
  const struct {
    Lines lines;
    std::string bytes;
  } cases[] = {
      {{}, ""},
      {{u""}, "\r\n"},
      {{u"a", u"", u"漢"}, "a\r\n\r\n\xE6\xBC\xA2\r\n"},
      {{u"\U0001F600"}, "\xF0\x9F\x98\x80\r\n"},
      {{u"\uFEFF"}, "\xEF\xBB\xBF\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(Platform::EncodeLines(c.lines), c.bytes);
}

TEST(TextFileEncode, RefusesUnpairedSurrogates) {
  const Lines cases[] = {{u"a", std::u16string(1, char16_t{0xD800})},
                         {std::u16string{u'x', char16_t{0xDC00}, u'y'}},
                         {std::u16string{char16_t{0xDE00}, char16_t{0xD83D}}}};  // pair in the wrong order
  for (const Lines& lines : cases) {
    EXPECT_THROW(Platform::EncodeLines(lines), Platform::InvalidDataError);
  }
}

// GoogleTest builds a new fixture object for each test, so each starts with an empty folder and
// can compare its whole listing.
class TextFileOnDisk : public ::testing::Test {
 protected:
  TempFolder folder_;
};

TEST_F(TextFileOnDisk, ReadsLinesFromAFile) {
  const std::string path = folder_ / "in.txt";
  WriteBytes(path, Bytes({0xFF, 0xFE, 0x22, 0x6F, 0x57, 0x5B, '\r', 0, '\n', 0, 'b', 0}));
  EXPECT_EQ(Platform::ReadAllLines(path), (Lines{u"漢字", u"b"}));
}

TEST_F(TextFileOnDisk, ReadFailuresAreIOErrors) {
  EXPECT_THROW(Platform::ReadAllLines(folder_ / "missing.txt"), Platform::FileNotFoundError);
  // Linux lets a folder be opened for reading and fails only the read, so a successful open must
  // not pass for an empty file.
  EXPECT_THROW(Platform::ReadAllLines(folder_.Path()), Platform::IOError);
}

TEST_F(TextFileOnDisk, WriteReplacesContentAndKeepsPermissionBits) {
  const std::string path = folder_ / "out.txt";
  WriteBytes(path, "a much longer earlier content that must not survive\n");
  // A file created with the usual 0666 has no execute bit whatever the umask, so finding 0641
  // afterwards shows that the old mode was kept.
  ASSERT_EQ(::chmod(path.c_str(), 0641), 0);
  Platform::WriteAllLines(path, {u"一", u"b"});
  EXPECT_EQ(ReadBytes(path), "\xE4\xB8\x80\r\nb\r\n");
  struct stat status;
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0641u);
  EXPECT_EQ(Names(folder_.Path()), std::vector<std::string>{"out.txt"});

  Platform::WriteAllLines(path, {});
  EXPECT_EQ(ReadBytes(path), "");
}

// The temporary file beside the target carries a decorated name; a target
// whose name already has the longest length a folder allows must still fit.
TEST_F(TextFileOnDisk, WriteReplacesAFileOfTheLongestName) {
  // NAME_MAX counts bytes, which these one-byte letters fill exactly, so any suffix would make the
  // name too long.
  const std::string name(NAME_MAX, 'n');
  const std::string path = folder_ / name;
  WriteBytes(path, "old\n");
  Platform::WriteAllLines(path, {u"new"});
  EXPECT_EQ(ReadBytes(path), "new\r\n");
  EXPECT_EQ(Names(folder_.Path()), std::vector<std::string>{name});
}

TEST_F(TextFileOnDisk, WriteCreatesAMissingFile) {
  const std::string path = folder_ / "new.txt";
  Platform::WriteAllLines(path, {u"x"});
  EXPECT_EQ(ReadBytes(path), "x\r\n");
  EXPECT_EQ(Names(folder_.Path()), std::vector<std::string>{"new.txt"});
}

TEST_F(TextFileOnDisk, WriteThroughASymlinkRewritesItsTargetAndKeepsTheLink) {
  // Link and target lie in different folders, so a temporary file left beside either one shows in
  // its listing.
  const std::string links = folder_ / "links";
  const std::string data = folder_ / "data";
  ASSERT_EQ(::mkdir(links.c_str(), 0755), 0);
  ASSERT_EQ(::mkdir(data.c_str(), 0755), 0);
  const std::string target = data + "/target.txt";
  const std::string link = links + "/link.txt";
  WriteBytes(target, "old\n");
  // The link text is relative to the folder of the link, not to the working directory.
  ASSERT_EQ(::symlink("../data/target.txt", link.c_str()), 0);

  Platform::WriteAllLines(link, {u"new"});

  struct stat status;
  ASSERT_EQ(::lstat(link.c_str(), &status), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode));
  EXPECT_EQ(ReadBytes(target), "new\r\n");
  EXPECT_EQ(Names(links), std::vector<std::string>{"link.txt"});
  EXPECT_EQ(Names(data), std::vector<std::string>{"target.txt"});
}

TEST_F(TextFileOnDisk, UnencodableLineLeavesTheFileUntouched) {
  const std::string path = folder_ / "out.txt";
  WriteBytes(path, "old\n");
  EXPECT_THROW(Platform::WriteAllLines(path, {u"ok", std::u16string(1, char16_t{0xD800})}),
               Platform::InvalidDataError);
  EXPECT_EQ(ReadBytes(path), "old\n");
  EXPECT_EQ(Names(folder_.Path()), std::vector<std::string>{"out.txt"});
}

TEST_F(TextFileOnDisk, WriteIntoAReadOnlyFolderFailsAndLeavesTheFileWhole) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  const std::string path = folder_ / "out.txt";
  WriteBytes(path, "old\n");
  // The file itself stays writable; 0555 only forbids creating and renaming entries. The write
  // must fail and not fall back to overwriting in place.
  ASSERT_EQ(::chmod(folder_.Path().c_str(), 0555), 0);
  EXPECT_THROW(Platform::WriteAllLines(path, {u"new"}), Platform::IOError);
  // TempFolder's destructor opens up sub-folders only, not its root, so the mode must be put back
  // here for the removal to work.
  ASSERT_EQ(::chmod(folder_.Path().c_str(), 0755), 0);
  EXPECT_EQ(ReadBytes(path), "old\n");
  EXPECT_EQ(Names(folder_.Path()), std::vector<std::string>{"out.txt"});
}

// Makes every write past `limit` bytes fail with EFBIG instead of killing the
// process, the way a full disk fails a write part-way; root is bound too.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t limit) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    // SIGXFSZ kills the process by default, so it is ignored before the limit drops.
    previous_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = saved_;
    // Only the soft limit is lowered; without privileges it can be raised again as far as the
    // unchanged hard limit.
    lowered.rlim_cur = limit;
    ::setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, previous_);
  }

 private:
  rlimit saved_{};
  sighandler_t previous_;
};

TEST_F(TextFileOnDisk, WriteFailingPartWayLeavesTheFileWholeAndNoTemporary) {
  const std::string path = folder_ / "out.txt";
  WriteBytes(path, "old\n");
  const Lines lines(100, std::u16string(100, u'あ'));  // 30,200 bytes
  {
    // Each line takes 100 * 3 + 2 = 302 bytes, so 4096 falls inside the fourteenth. The limit
    // binds the whole process, test output included, hence the narrow scope.
    FileSizeLimit limit(4096);
    EXPECT_THROW(Platform::WriteAllLines(path, lines), Platform::IOError);
  }
  EXPECT_EQ(ReadBytes(path), "old\n");
  EXPECT_EQ(Names(folder_.Path()), std::vector<std::string>{"out.txt"});
}

TEST_F(TextFileOnDisk, WriteOverAFolderFails) {
  const std::string path = folder_ / "sub";
  ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
  EXPECT_THROW(Platform::WriteAllLines(path, {u"x"}), Platform::IOError);
  EXPECT_EQ(Names(folder_.Path()), std::vector<std::string>{"sub"});
}

}  // namespace
