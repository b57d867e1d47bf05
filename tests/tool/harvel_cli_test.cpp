// The built executable run on files in a fresh folder, its standard output,
// exit status, file and backup compared byte for byte.
#include "tests/support/temp_folder.h"
#include "tests/tool/harvel_run.h"
#include "tests/tool/shared_tmpdir.h"
#include "platform/text_file.h"
#include "tool/core.h"
#include "tool/program.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using HarvelTest::Names;
using HarvelTest::ReadBytes;
using HarvelTest::Outcome;
using HarvelTest::RunHarvel;
using HarvelTest::SharedTmpDir;
using HarvelTest::StatusOf;
using HarvelTest::TempFolder;
using HarvelTest::WriteBytes;

// Must stay above the two strings built from it: objects at namespace scope are initialized in the
// order they stand in a file, so moving it down would append an unconstructed string.
const std::string kUsage = "\r\nUsage: Kanteli <filename>\r\n\r\n";
const std::string kMissingName = "Error: Missing file name.\n" + kUsage;
const std::string kNoFile = "Error: File not exist.\n" + kUsage;
const std::string kBackupFailed = "Error: Create backup file failed.\n";
// Goes with code -4, which covers a rewrite that failed as well as bytes that do not decode; the
// size-limit and locked-folder tests below therefore expect this text too.
const std::string kReadFailed = "Error: Read file failed.\n";
const std::string kConversionFailed = "Error: Conversion failed.\n";

// Puts the byte order mark first, then two bytes per code unit. Units are copied without any check
// of surrogates, which the unpaired surrogate case relies on. For U+6F22, hi is 0x6F and lo is
// 0x22, so little endian gives 22 6F and big endian 6F 22.
std::string Utf16(std::u16string_view text, bool bigEndian) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (const char16_t c : text) {
    const char hi = static_cast<char>(c >> 8);
    const char lo = static_cast<char>(c & 0xFF);
    bytes += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
  }
  return bytes;
}

// Lines enough for several times what the tool keeps out on its workers at
// once, each numbered so that one out of place shows, of every kind a batch
// meets: spaces and tabs, variant kanji, empty lines, an empty reading now
// and then, and one line longer than many batches together. With `failAt`
// that line ends in U+FFFF, which the analyzer refuses.
constexpr int kLongFileLines = 4000;

std::string LongFile(std::optional<int> failAt = std::nullopt) {
  const std::string kinds[] = {"今日は朝から雨が降っている。", "駅の近くに 新しい図書館が\tできた。", "",
                               "申し込みの締め切りは來月の十日です。", "abc 123", "日本語の文章に振り仮名を付ける"};
  std::string text;
  for (int i = 0; i < kLongFileLines; ++i) {
    if (i == kLongFileLines / 3) {
      for (int j = 0; j < 4000; ++j) text += "漢字を読む";
    } else if (!kinds[i % 6].empty()) {
      // The third kind is empty and gets no number either, so lines such as 2 and 8 stay truly
      // empty.
      text += std::to_string(i) + "番" + kinds[i % 6];
    }
    if (i % 29 == 0) text += "閾値";
    // An empty optional compares unequal to every int, so without `failAt` no line gets the bad
    // character.
    if (i == failAt) text += "\xEF\xBF\xBF";
    text += "\n";
  }
  return text;
}

// What the tool must write for `text`, and the count it must return, from
// the lines converted one at a time in this process.
std::string LineByLine(const std::string& text, std::int32_t& count) {
  // The expectation comes from the same decoder, converter and encoder as the tool's, so a
  // comparison with it tests batching, order and counting, not whether the readings are right.
  std::vector<std::u16string> lines = Platform::DecodeLines(text);
  count = 0;
  for (std::u16string& line : lines) {
    // A list of one line gives Convert nothing to spread out or reorder, and its count can simply
    // be added up.
    std::vector<std::u16string> one{line};
    count += Harvel::Core::Convert(one, true, true, true);
    line = one.front();
  }
  return Platform::EncodeLines(lines);
}

// Where two texts first differ, for a failure message that does not print
// a whole file.
std::size_t FirstDifference(const std::string& a, const std::string& b) {
  // When one text is a prefix of the other, the result is the length of the shorter one; for equal
  // texts it is their common length.
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return i;
}

// The name holds the effective user id, so a folder planted by a test is found by the run only
// because both have the same user.
std::string DictionaryFolderName() { return "IpaDic-" + std::to_string(::geteuid()); }

// A private dictionary folder holding private copies of the built files.
void CopyBuiltDictionary(const std::string& folder) {
  // The ASSERT macros return from the enclosing function, which must therefore be void; they end
  // this helper, not the test that called it.
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  for (const char* name : {"AUTHORS", "COPYING", "char.bin", "matrix.bin", "sys.dic", "unk.dic"}) {
    const std::string copy = folder + "/" + name;
    WriteBytes(copy, ReadBytes(std::string(HARVEL_DICT_DIR) + "/" + name));
    // New files get a mode that depends on the umask, and one writable by the group would itself
    // be refused. Setting 0600 leaves the fault a case plants afterwards as the only one.
    ASSERT_EQ(::chmod(copy.c_str(), 0600), 0);
  }
}

// GoogleTest builds a new fixture for each test, so the work folder starts empty every time, while
// the dictionary folder from SharedTmpDir carries over from run to run. A test that needs to see
// or spoil the unpacking passes a TempFolder of its own instead.
class HarvelCli : public ::testing::Test {
 protected:
  // Writes `bytes` to a file of the work folder and returns its path.
  std::string File(const std::string& name, const std::string& bytes) {
    const std::string path = work_ / name;
    WriteBytes(path, bytes);
    return path;
  }

  // A run on one file with the process's shared dictionary folder.
  static Outcome Annotate(const std::string& path) { return RunHarvel({path}, SharedTmpDir::Path()); }

  // Runs on `bytes` and expects success: returns the rewritten file after
  // checking that the backup holds the bytes as they were.
  std::string Annotated(const std::string& bytes, int expectedStatus = 0) {
    // The name is fixed, so a test that calls this in a loop overwrites the file and meets the
    // backup of the previous round, which the run has to replace.
    const std::string path = File("text.txt", bytes);
    const Outcome run = Annotate(path);
    EXPECT_EQ(run.out, "");
    // Compared without StatusOf because a successful run ends with a count from 0 to 250. The
    // checks are EXPECT, as ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(run.status, expectedStatus);
    EXPECT_EQ(ReadBytes(path + ".bak"), bytes);
    return ReadBytes(path);
  }

  // Expects a failure that printed `message` with `code` and left the file
  // as it was, its backup beside it.
  static void ExpectFailureLeavesFile(const Outcome& run, const std::string& path, const std::string& bytes,
                                      const std::string& message, int code) {
    EXPECT_EQ(run.out, message);
    EXPECT_EQ(run.status, StatusOf(code));
    EXPECT_EQ(ReadBytes(path), bytes);
    // Fits only failures that come after the backup was made, -4 and -5. Codes -1 and -2 leave no
    // backup, and the test for -3 checks its results by hand.
    EXPECT_EQ(ReadBytes(path + ".bak"), bytes);
  }

  // Its destructor gives sub-folders their owner permissions back before removing them, so a test
  // may leave a folder locked.
  TempFolder work_;
};

TEST_F(HarvelCli, UsageErrorsPrintMessageAndUsageAndTouchNothing) {
  // The one file that must still be alone in the folder after every case: a backup or a temporary
  // file made by any of the runs would show in the list of names.
  File("present.txt", "漢字\n");
  // `out` is a reference, which holds because the messages live at namespace scope and outlast the
  // table.
  const struct {
    const char* name;
    std::vector<std::string> args;
    const std::string& out;
    int code;
  } cases[] = {
      {"no argument", {}, kMissingName, -1},
      {"empty", {""}, kMissingName, -1},
      {"spaces", {"   "}, kMissingName, -1},
      {"ideographic space", {"\xE3\x80\x80"}, kMissingName, -1},
      {"mixed white space", {" \t\n\xC2\x85\xC2\xA0\xE2\x80\xA8"}, kMissingName, -1},
      {"blank first, file second", {" ", work_ / "present.txt"}, kMissingName, -1},
      {"invalid UTF-8 is not blank", {"\xFF"}, kNoFile, -2},
      {"folder", {work_.Path()}, kNoFile, -2},
      {"missing file", {work_ / "missing.txt"}, kNoFile, -2},
      {"missing folder on the path", {work_ / "no/such.txt"}, kNoFile, -2},
      {"device", {"/dev/null"}, kNoFile, -2},
  };
  for (const auto& c : cases) {
    const Outcome run = RunHarvel(c.args, SharedTmpDir::Path());
    EXPECT_EQ(run.out, c.out) << c.name;
    EXPECT_EQ(run.status, StatusOf(c.code)) << c.name;
    EXPECT_EQ(Names(work_.Path()), std::vector<std::string>{"present.txt"}) << c.name;
  }
}

// A reader that has gone away (harvel ... | head -c0) must not turn a
// failure's code into a death by signal: the code is all the caller has left.
TEST(HarvelExit, TheCodeSurvivesAStandardOutputWithoutReader) {
  // `usage` marks the codes whose message is followed by the usage text, the same two as in the
  // strings at the top.
  const struct {
    int code;
    bool usage;
  } cases[] = {{-1, true}, {-2, true}, {-3, false}, {-4, false}, {-5, false}};
  for (const auto& c : cases) {
    // The statement runs in a child process, so replacing standard output does not touch the
    // test's own. With the read end closed, a write to the pipe raises SIGPIPE, and a death by
    // that signal fails ExitedWithCode. Status 99 tells a failed setup from the expected 251 to
    // 255.
    EXPECT_EXIT(
        {
          int fds[2];
          if (::pipe(fds) != 0 || ::close(fds[0]) != 0 || ::dup2(fds[1], STDOUT_FILENO) < 0) ::_exit(99);
          if (c.usage) Harvel::Program::ShowUsage(c.code);
          Harvel::Program::ShowError(c.code);
        },
        ::testing::ExitedWithCode(StatusOf(c.code)), "")
        << c.code;
  }
}

TEST_F(HarvelCli, FurtherArgumentsAreIgnored) {
  // Kana get no reading, so the added CR is what proves that this file was rewritten. The second
  // file holds kanji, which would change visibly if it were processed.
  const std::string first = File("first.txt", "かな\n");
  const std::string second = File("second.txt", "漢字\n");
  const Outcome run = RunHarvel({first, second, "--help"}, SharedTmpDir::Path());
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(ReadBytes(first), "かな\r\n");
  EXPECT_EQ(ReadBytes(second), "漢字\n");
  EXPECT_EQ(Names(work_.Path()), (std::vector<std::string>{"first.txt", "first.txt.bak", "second.txt"}));
}

TEST_F(HarvelCli, AFolderAtTheBackupPathFailsBeforeTheFileIsRead) {
  const std::string path = File("text.txt", "漢字\n");
  // A folder cannot be opened for writing as a file, so the backup fails. The shared failure check
  // does not fit here, as there is no backup whose bytes could be compared.
  ASSERT_EQ(::mkdir((path + ".bak").c_str(), 0755), 0);
  const Outcome run = Annotate(path);
  EXPECT_EQ(run.out, kBackupFailed);
  EXPECT_EQ(run.status, StatusOf(-3));
  EXPECT_EQ(ReadBytes(path), "漢字\n");
}

TEST_F(HarvelCli, AnEarlierBackupIsReplacedByTheFilesCurrentBytes) {
  const std::string path = File("text.txt", "漢字\n");
  // Far longer than the seven bytes of the new backup: a copy that did not truncate would leave a
  // tail of x, and the backup check in Annotated would fail.
  WriteBytes(path + ".bak", std::string(5000, 'x'));
  EXPECT_EQ(Annotated("漢字\n"), "漢字(かんじ)\r\n");
}

TEST_F(HarvelCli, AFileWithoutLinesIsWrittenEmptyAndUnpacksNothing) {
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"zero bytes", ""},
      {"UTF-8 mark only", "\xEF\xBB\xBF"},
      {"UTF-16 mark only", "\xFF\xFE"},
  };
  for (const auto& c : cases) {
    // A fresh folder for each case, since the shared one may already hold the dictionary. It has
    // to stay empty, which shows that no converter was made for a file without lines.
    const TempFolder tmpdir;
    const std::string path = File("empty.txt", c.bytes);
    const Outcome run = RunHarvel({path}, tmpdir.Path());
    EXPECT_EQ(run.out, "") << c.name;
    EXPECT_EQ(run.status, 0) << c.name;
    EXPECT_EQ(ReadBytes(path), "") << c.name;
    EXPECT_EQ(ReadBytes(path + ".bak"), c.bytes) << c.name;
    EXPECT_TRUE(Names(tmpdir.Path()).empty()) << c.name;
  }
}

TEST_F(HarvelCli, TextIsReadInItsEncodingAndWrittenAsUtf8WithCrLfAfterEveryLine) {
  // The UTF-32 mark begins with the same two bytes as the UTF-16 LE mark, so the longer one has to
  // be recognized first. That row gives its length, 12, because the bytes contain zeros at which a
  // plain literal would end.
  const struct {
    const char* name;
    std::string bytes;
    std::string expected;
  } cases[] = {
      {"UTF-8 mark, LF, last line open", "\xEF\xBB\xBF漢字\nかな", "漢字(かんじ)\r\nかな\r\n"},
      {"CR LF, CR and LF mixed", "a\r\nb\rc\nd\r\n", "a\r\nb\r\nc\r\nd\r\n"},
      {"one empty line", "\r\n", "\r\n"},
      {"empty lines kept", "\n\nかな\n\n", "\r\n\r\nかな\r\n\r\n"},
      {"UTF-16 LE", Utf16(u"漢字\nabc", false), "漢字(かんじ)\r\nabc\r\n"},
      {"UTF-16 BE", Utf16(u"漢字\r\nabc", true), "漢字(かんじ)\r\nabc\r\n"},
      {"UTF-32 LE", std::string("\xFF\xFE\x00\x00\x61\x00\x00\x00\x0A\x00\x00\x00", 12), "a\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(Annotated(c.bytes), c.expected) << c.name;
}

TEST_F(HarvelCli, TheExitStatusCountsEveryEmptyPairOfParentheses) {
  // Pairs already in the input count like those the tool adds. The first row has two on one line
  // and one nested pair, 3 in all; the last has one for the missing reading and one from the text,
  // 2. A space between the parentheses makes the pair not empty.
  const struct {
    std::string bytes;
    std::string expected;
    int status;
  } cases[] = {
      {"()()\n(())\n", "()()\r\n(())\r\n", 3},
      {"( )\n", "( )\r\n", 0},
      {"閾値()\n", "閾値()()\r\n", 2},
  };
  for (const auto& c : cases) EXPECT_EQ(Annotated(c.bytes, c.status), c.expected) << c.bytes;
}

TEST_F(HarvelCli, CountsFrom250UpAreReportedAs250) {
  // An exit status keeps eight bits, so codes -1 to -5 arrive as 255 to 251. Capping at 250 keeps
  // a large count from looking like an error, and keeps 256 from arriving as 0, a clean success.
  const struct {
    int count;
    int status;
  } cases[] = {{249, 249}, {250, 250}, {251, 250}, {255, 250}, {256, 250}, {300, 250}};
  for (const auto& c : cases) {
    std::string text;
    // Seven pairs to a line, so the total must be summed over lines: 249 pairs are 35 full lines
    // and a last one of four without a line end.
    for (int i = 0; i < c.count; ++i) text += i % 7 == 6 ? "()\n" : "()";
    Annotated(text, c.status);
  }
}

TEST_F(HarvelCli, SpacesTabsAndVerticalTabsStayWhereTheyWere) {
  // In every row the two texts differ only by the CR before LF and, where there are kanji, the
  // reading after them.
  const struct {
    std::string bytes;
    std::string expected;
  } cases[] = {
      {"  かな  カナ  \n", "  かな  カナ  \r\n"},
      {"\tかな\v漢字\t\n", "\tかな\v漢字(かんじ)\t\r\n"},
      {"a\t\tb\v\vc d\n", "a\t\tb\v\vc d\r\n"},
      {" \t\v \n", " \t\v \r\n"},
      // The line already holds the first stand-ins a tab would get.
      {"\x01\x02\x03\tかな\v\x04\n", "\x01\x02\x03\tかな\v\x04\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(Annotated(c.bytes), c.expected) << c.bytes;
}

TEST_F(HarvelCli, VariantKanjiReachTheFileInTheirCommonForm) {
  // Without the variant table this character comes out with an empty pair and a count of 1, as the
  // Core tests show, so the default status of 0 checks the table as well.
  EXPECT_EQ(Annotated("黑\n"), "黒(くろ)\r\n");
}

// Each run of kanji between two kana takes the reading between them.
TEST_F(HarvelCli, KanjiPiecesTakeTheReadingBetweenTheKanaAroundThem) {
  const struct {
    std::string line;
    std::string expected;
  } cases[] = {
      {"別の言い方をすると", "別(べつ)の言(い)い方(かた)をすると"},
      {"当たり前", "当(あ)たり前(まえ)"},
      {"待ち時間", "待(ま)ち時間(じかん)"},
      {"見つけ出す", "見(み)つけ出(だ)す"},
      {"話し言葉", "話(はな)し言葉(ことば)"},
      {"日本バルカー工業", "日本(にほん)バルカー工業(こうぎょう)"},
      {"照る照る坊主", "照(て)る照(て)る坊主(ぼうず)"},
  };
  // All rows go into one file and a single run. Its expected status of 0 also says that no piece
  // was left with an empty reading.
  std::string bytes;
  std::string expected;
  for (const auto& c : cases) {
    bytes += c.line + "\n";
    expected += c.expected + "\r\n";
  }
  EXPECT_EQ(Annotated(bytes), expected);
}

TEST_F(HarvelCli, GoldenFile) {
  const std::string golden = std::string(HARVEL_SOURCE_DIR) + "/tests/tool/golden/";
  // The status of 1 means the annotated text holds exactly one empty pair; a change to the golden
  // input may have to change this number too.
  EXPECT_EQ(Annotated(ReadBytes(golden + "input.txt"), 1), ReadBytes(golden + "expected.txt"));
}

TEST_F(HarvelCli, ADictionaryThatCannotBeUnpackedOrLoadedFailsTheConversion) {
  // `plant` gets a path at which nothing exists yet and has to create whatever the run will find
  // there. Lambdas without captures convert to the plain function pointer.
  const struct {
    const char* name;
    bool needsRoot;
    void (*plant)(const std::string& folder);
  } cases[] = {
      {"a file under the folder's name", false, [](const std::string& folder) { WriteBytes(folder, "x"); }},
      {"a folder anyone may write", false, [](const std::string& folder) {
         ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
         // Done apart from mkdir because the umask would take bits away from a mode given there.
         ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
       }},
      {"a data file of the right size but broken", false, [](const std::string& folder) {
         CopyBuiltDictionary(folder);
         const std::string charBin = folder + "/char.bin";
         // Keeping the size means that a comparison of sizes cannot catch the damage; the refusal
         // has to come from the content.
         WriteBytes(charBin, std::string(ReadBytes(charBin).size(), '\x7F'));
       }},
      // Opening a FIFO for reading would wait for a writer that never comes.
      {"a FIFO as a data file", false, [](const std::string& folder) {
         CopyBuiltDictionary(folder);
         // mkfifo fails on a name that is taken, so the good copy goes first.
         ASSERT_EQ(::unlink((folder + "/sys.dic").c_str()), 0);
         ASSERT_EQ(::mkfifo((folder + "/sys.dic").c_str(), 0600), 0);
       }},
      {"a data file anyone may write", false, [](const std::string& folder) {
         CopyBuiltDictionary(folder);
         ASSERT_EQ(::chmod((folder + "/sys.dic").c_str(), 0666), 0);
       }},
      {"a data file its group may write", false, [](const std::string& folder) {
         CopyBuiltDictionary(folder);
         ASSERT_EQ(::chmod((folder + "/unk.dic").c_str(), 0620), 0);
       }},
      {"a link as a data file", false, [](const std::string& folder) {
         CopyBuiltDictionary(folder);
         ASSERT_EQ(::unlink((folder + "/matrix.bin").c_str()), 0);
         // The link leads to the genuine file, so its content is right and being a link is the
         // only thing wrong with it.
         ASSERT_EQ(::symlink(HARVEL_DICT_DIR "/matrix.bin", (folder + "/matrix.bin").c_str()), 0);
       }},
      {"a data file of another user", true, [](const std::string& folder) {
         CopyBuiltDictionary(folder);
         // Root can read the file whoever owns it, so the refusal must come from the owner and not
         // from a failed open.
         ASSERT_EQ(::chown((folder + "/char.bin").c_str(), 65534, 65534), 0);
       }},
  };
  for (const auto& c : cases) {
    if (c.needsRoot && ::geteuid() != 0) continue;  // giving a file away needs root
    const TempFolder tmpdir;
    c.plant(tmpdir / DictionaryFolderName());
    const std::string path = File("text.txt", "かな\n漢字\n");
    // A run that waits forever ends by its alarm and fails the case.
    HarvelTest::RunOptions options;
    options.alarmSeconds = 60;
    const Outcome run = RunHarvel({path}, tmpdir.Path(), options);
    SCOPED_TRACE(c.name);
    // The backup is expected even here: it is made before the dictionary is needed.
    ExpectFailureLeavesFile(run, path, "かな\n漢字\n", kConversionFailed, -5);
  }
}

TEST_F(HarvelCli, ALineTheAnalyzerRefusesFailsTheConversion) {
  // U+FFFF is well-formed UTF-8, so the file decodes and the run ends with -5 rather than -4. The
  // good line before it must not reach the file either, although Core::Convert stores such a line
  // in its list.
  const std::string bytes = "漢字\nかな\xEF\xBF\xBF\n";
  const std::string path = File("text.txt", bytes);
  ExpectFailureLeavesFile(Annotate(path), path, bytes, kConversionFailed, -5);
}

TEST_F(HarvelCli, ALongFileComesBackInOrderOnEveryCpuAndOnOne) {
  const std::string text = LongFile();
  std::int32_t count = 0;
  const std::string expected = LineByLine(text, count);
  ASSERT_GT(count, 0);
  ASSERT_LT(count, 250);  // so the exit status is the count itself
  for (const bool oneCpu : {false, true}) {
    SCOPED_TRACE(oneCpu ? "one CPU" : "every CPU");
    // Written anew in each round, because the previous run replaced the text with its annotated
    // form.
    const std::string path = File("long.txt", text);
    const Outcome run = RunHarvel({path}, SharedTmpDir::Path(), HarvelTest::OnOneCpu(oneCpu));
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.status, count);
    const std::string annotated = ReadBytes(path);
    // EXPECT_TRUE on the comparison, since EXPECT_EQ would print both long texts on failure.
    EXPECT_TRUE(annotated == expected) << "first difference at byte " << FirstDifference(annotated, expected);
    EXPECT_TRUE(ReadBytes(path + ".bak") == text);
  }
}

// The lines after the failing one are still being converted when the run
// ends; none of them may reach the file.
TEST_F(HarvelCli, ALineThatFailsInALongFileLeavesTheFileWhole) {
  // The position decides how much is done when the failure shows: nothing before it for the first
  // line, all the rest of the file for the last.
  const struct {
    const char* name;
    int failAt;
    bool oneCpu;
  } cases[] = {
      {"first line", 0, false},
      {"middle line", kLongFileLines / 2, false},
      {"middle line, one CPU", kLongFileLines / 2, true},
      {"last line", kLongFileLines - 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = LongFile(c.failAt);
    const std::string path = File("long.txt", text);
    const Outcome run = RunHarvel({path}, SharedTmpDir::Path(), HarvelTest::OnOneCpu(c.oneCpu));
    ExpectFailureLeavesFile(run, path, text, kConversionFailed, -5);
  }
}

TEST_F(HarvelCli, BytesInvalidInTheirEncodingFailTheReadAndLeaveTheFile) {
  // The backup is a copy of the raw bytes, so it exists even though decoding fails. In the last
  // row the literal is split before b, which would otherwise be read as one more digit of the hex
  // escape.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"Shift_JIS", "\x8A\xBF\x8E\x9A\x82\xA9\x82\xC8\r\n"},
      {"UTF-8 cut short", "漢字\n\xE6\xBC"},
      {"UTF-16 with an odd byte", Utf16(u"漢字", false) + "x"},
      {"UTF-16 unpaired surrogate", Utf16(u"a\xD800" u"b", false)},
  };
  for (const auto& c : cases) {
    const std::string path = File("text.txt", c.bytes);
    SCOPED_TRACE(c.name);
    ExpectFailureLeavesFile(Annotate(path), path, c.bytes, kReadFailed, -4);
  }
}

TEST_F(HarvelCli, AWriteThatFailsPartWayLeavesTheFileWhole) {
  // The dictionary must already be unpacked: the limit would stop that first.
  Annotate(File("warm-up.txt", "かな\n"));
  std::string bytes;
  // 100 lines of 7 bytes are 700, so the limit is 800. Annotated, a line takes 19 bytes, 1900 in
  // all: the backup fits and the rewrite does not.
  for (int i = 0; i < 100; ++i) bytes += "漢字\n";
  const std::string path = File("text.txt", bytes);
  // Room for the backup, not for the annotated text, which is longer.
  const Outcome run = RunHarvel({path}, SharedTmpDir::Path(), HarvelTest::FileSizeLimit(bytes.size() + 100));
  ExpectFailureLeavesFile(run, path, bytes, kReadFailed, -4);
  // The full list of names shows that the broken-off write left no temporary file behind.
  EXPECT_EQ(Names(work_.Path()),
            (std::vector<std::string>{"text.txt", "text.txt.bak", "warm-up.txt", "warm-up.txt.bak"}));
}

TEST_F(HarvelCli, TheRewriteFollowsASymbolicLinkAndKeepsThePermissionBits) {
  ASSERT_EQ(::mkdir((work_ / "real").c_str(), 0755), 0);
  const std::string target = File("real/text.txt", "漢字\n");
  // A mode that new files seldom get by default, so a rewrite that did not carry the bits over
  // would show.
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  const std::string link = work_ / "link.txt";
  // The link is relative and resolves against its own folder, not against the directory the tool
  // runs in.
  ASSERT_EQ(::symlink("real/text.txt", link.c_str()), 0);

  const Outcome run = Annotate(link);
  EXPECT_EQ(run.status, 0);
  struct stat status;
  // lstat looks at the link itself. A rewrite that renamed its new file over the link would have
  // left a regular file here.
  ASSERT_EQ(::lstat(link.c_str(), &status), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode));
  EXPECT_EQ(ReadBytes(target), "漢字(かんじ)\r\n");
  ASSERT_EQ(::stat(target.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  // The backup stands beside the path that was given, not beside the file it leads to, whose
  // folder must hold nothing new.
  EXPECT_EQ(ReadBytes(link + ".bak"), "漢字\n");
  EXPECT_EQ(Names(work_ / "real"), std::vector<std::string>{"text.txt"});
}

TEST_F(HarvelCli, AFolderThatRefusesTheNewFileFailsTheWrite) {
  if (::geteuid() == 0) GTEST_SKIP() << "folder permissions do not bind root";
  Annotate(File("warm-up.txt", "かな\n"));
  ASSERT_EQ(::mkdir((work_ / "locked").c_str(), 0755), 0);
  const std::string target = File("locked/text.txt", "漢字\n");
  // Locked only after the file is in it. The file itself stays writable, so overwriting it in
  // place would succeed; the expected failure shows that the rewrite needs to create a new file in
  // that folder.
  ASSERT_EQ(::chmod((work_ / "locked").c_str(), 0555), 0);
  // Going through a link puts the backup in the writable work folder, so the run gets past -3 and
  // fails at the rewrite.
  const std::string link = work_ / "link.txt";
  ASSERT_EQ(::symlink("locked/text.txt", link.c_str()), 0);
  ExpectFailureLeavesFile(Annotate(link), link, "漢字\n", kReadFailed, -4);
}

TEST_F(HarvelCli, TheFirstRunUnpacksTheDictionaryIntoAPrivateFolder) {
  const TempFolder tmpdir;
  const std::string path = File("text.txt", "漢字\n");
  const Outcome run = RunHarvel({path}, tmpdir.Path());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(ReadBytes(path), "漢字(かんじ)\r\n");
  const std::string folder = tmpdir / DictionaryFolderName();
  // An exact list, so a temporary file left over from the unpacking would fail the test as surely
  // as a missing data file.
  EXPECT_EQ(Names(folder), (std::vector<std::string>{"AUTHORS", "COPYING", "char.bin", "matrix.bin", "sys.dic",
                                                      "unk.dic"}));
  struct stat status;
  ASSERT_EQ(::stat(folder.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);
}

}  // namespace
