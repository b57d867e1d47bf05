#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/dictionary_compiler/dictionary_image.h"
#include "tests/dictionary_compiler/source_lexicon.h"

namespace DictionaryTest {
namespace {

const char* const kMembers[] = {"AUTHORS", "char.bin", "COPYING", "matrix.bin", "sys.dic",
                                "unk.dic"};

BuilderRun Compile(const std::filesystem::path& source, const std::filesystem::path& output,
                   const std::filesystem::path& scratch) {
  return RunBuilder("compile " + Quoted(source) + " " + Quoted(output), scratch);
}

TEST(BuilderTest, CompilesTheFixtureSource) {
  TempFolder temp;
  const std::filesystem::path out = temp.Path() / "dict";
  const BuilderRun run = Compile(kFixtureDir, out, temp.Path());
  ASSERT_EQ(run.exitCode, 0) << run.errorOutput;

  const PosIds posIds = ReadPosIds(kFixtureDir / "pos-id.def");
  const DictionaryImage sys(ReadBytes(out / "sys.dic"));
  EXPECT_EQ(sys.LexSize(), 12u);
  EXPECT_EQ(sys.LSize(), 3u);
  EXPECT_EQ(sys.RSize(), 3u);
  ExpectHoldsSource(sys, ReadSourceLexicon(kFixtureDir), posIds);

  SourceKeys unknown;
  AddSourceFile(unknown, kFixtureDir / "unk.def");
  const DictionaryImage unk(ReadBytes(out / "unk.dic"));
  EXPECT_EQ(unk.Type(), 2u);
  ExpectHoldsSource(unk, unknown, posIds);

  EXPECT_EQ(ReadBytes(out / "AUTHORS"), ReadBytes(kFixtureDir / "AUTHORS"));
  EXPECT_EQ(ReadBytes(out / "COPYING"), ReadBytes(kFixtureDir / "COPYING"));
}

// Homographs keep the order of the files sorted byte-wise (Z.csv before
// a.csv, which a case-folding sort would reverse), then of their lines.
TEST(BuilderTest, HomographsKeepSourceOrder) {
  TempFolder temp;
  ASSERT_EQ(Compile(kFixtureDir, temp.Path(), temp.Path()).exitCode, 0);
  const DictionaryImage sys(ReadBytes(temp.Path() / "sys.dic"));
  const struct {
    const char* key;
    std::vector<std::string> readings;
  } cases[] = {{"新国", {"ニックニ", "ニイクニ", "ニツクニ"}}, {"東", {"ヒガシ", "アズマ"}}};
  for (const auto& c : cases) {
    const std::int64_t value = sys.ExactMatch(c.key);
    ASSERT_EQ(value & 0xFF, static_cast<std::int64_t>(c.readings.size())) << c.key;
    for (std::size_t i = 0; i < c.readings.size(); ++i) {
      const TokenView token = sys.Token(static_cast<std::size_t>(value >> 8) + i);
      EXPECT_EQ(FieldAt(sys.FeatureText(token.feature), 7), c.readings[i]) << c.key << " " << i;
    }
  }
}

TEST(BuilderTest, FixtureCharTableAndMatrix) {
  TempFolder temp;
  ASSERT_EQ(Compile(kFixtureDir, temp.Path(), temp.Path()).exitCode, 0);
  const std::string table = ReadBytes(temp.Path() / "char.bin");
  ASSERT_EQ(table.size(), 4u + 32 * 4 + 4 * 0xFFFF);
  const struct {
    char32_t code;
    std::uint32_t entry;
  } chars[] = {
      {0x0020, 2 | 1u << 18 | 1u << 30},                // SPACE
      {0x0009, 2 | 1u << 18 | 1u << 30},                // SPACE by range
      {0x000A, 1 | 1u << 30},                           // SPACE, then replaced by DEFAULT
      {0x0041, 1 | 1u << 30},                           // named by no line
      {0x4E00, (4 | 8) | 2u << 18 | 2u << 26},          // KANJI HIRAGANA, KANJI's settings
      {0x4E01, 4 | 2u << 18 | 2u << 26},                // KANJI
      {0x3042, 8 | 3u << 18 | 2u << 26 | 1u << 30},     // HIRAGANA
  };
  for (const auto& c : chars) {
    EXPECT_EQ(ReadAt<std::uint32_t>(table, 4 + 32 * 4 + 4 * static_cast<std::size_t>(c.code)),
              c.entry)
        << std::hex << static_cast<unsigned>(c.code);
  }

  const std::string matrix = ReadBytes(temp.Path() / "matrix.bin");
  ASSERT_EQ(matrix.size(), 4u + 2 * 9);
  const struct {
    int left, right, cost;
  } costs[] = {{1, 0, 40}, {0, 1, 20}, {2, 1, 80}, {1, 2, 60}, {2, 2, -32768}};
  for (const auto& c : costs) {
    EXPECT_EQ(ReadAt<std::int16_t>(matrix, 4 + 2 * static_cast<std::size_t>(c.right * 3 + c.left)),
              c.cost)
        << c.left << "/" << c.right;
  }
}

TEST(BuilderTest, SameSourceGivesIdenticalBytes) {
  TempFolder temp;
  const std::filesystem::path one = temp.Path() / "one", two = temp.Path() / "two";
  ASSERT_EQ(Compile(kFixtureDir, one, temp.Path()).exitCode, 0);
  ASSERT_EQ(Compile(kFixtureDir, two, temp.Path()).exitCode, 0);
  for (const char* member : kMembers) {
    EXPECT_TRUE(ReadBytes(one / member) == ReadBytes(two / member)) << member;
  }
  for (const auto& folder : {one, two}) {
    const BuilderRun run =
        RunBuilder("pack " + Quoted(folder) + " " + Quoted(folder / "a.zip"), temp.Path());
    ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
  }
  const std::string archive = ReadBytes(one / "a.zip");
  EXPECT_FALSE(archive.empty());
  EXPECT_TRUE(archive == ReadBytes(two / "a.zip"));
}

// A source the format cannot hold stops the build with a message and
// writes nothing.
TEST(BuilderTest, BrokenSourcesFailLoudly) {
  const struct {
    const char* file;
    const char* line;
    int repeat;
    const char* message;
  } cases[] = {
      {"a.csv", "x,1,1,1,名詞,一般,*,*,*,*,x,エックス,エックス\n", 256, "at most 255"},
      {"a.csv", "y,1,1,1,名詞,謎,*,*,*,*,y,ワイ,ワイ\n", 1, "no part-of-speech id"},
      {"a.csv", "z,3,1,1,名詞,一般,*,*,*,*,z,ゼット,ゼット\n", 1, "context id outside"},
      {"a.csv", "w,1,1,40000,名詞,一般,*,*,*,*,w,ダブリュー,ダブリュー\n", 1, "a.csv:9:"},
      {"unk.def", "KATAKANA,1,1,1,名詞,謎,*,*,*,*,*\n", 1, "no part-of-speech id"},
      {"char.def", "0x0041 LATIN\n", 1, "undefined category LATIN"},
      {"char.def", "0x10000 KANJI\n", 1, "above U+FFFE"},
      {"matrix.def", "3 0 1\n", 1, "matrix.def:11: context id outside"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.file << " + " << c.line);
    TempFolder temp;
    const std::filesystem::path source = temp.Path() / "source";
    std::filesystem::copy(kFixtureDir, source);
    std::string text = ReadBytes(source / c.file);
    for (int i = 0; i < c.repeat; ++i) text += c.line;
    WriteBytes(source / c.file, text);

    const BuilderRun run = Compile(source, temp.Path() / "out", temp.Path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errorOutput.find(c.message), std::string::npos) << run.errorOutput;
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / "out"));
  }
}

TEST(BuilderTest, WrongCommandLineIsRefused) {
  TempFolder temp;
  for (const char* arguments : {"", "compile", "build a b", "pack a b c"}) {
    const BuilderRun run = RunBuilder(arguments, temp.Path());
    EXPECT_EQ(run.exitCode, 2) << arguments;
    EXPECT_NE(run.errorOutput.find("usage"), std::string::npos) << arguments;
  }
}

}  // namespace
}  // namespace DictionaryTest
