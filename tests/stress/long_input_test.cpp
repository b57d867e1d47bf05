// Long input through the built tool: one line of several megabytes, and a
// file of a million short lines. Each run must finish normally (no stack
// exhausted by a long line, no quadratic blow-up), give back the text it was
// given with only readings added, and keep its peak memory within a bound.
// A file of many lines may hold four times its size plus 64 MB. A single
// line is parsed as one sentence whose lattice keeps every candidate word of
// the line until the best path is known, about a dozen nodes of 168 bytes per
// code unit, so its bound is per code unit instead.
//
// Not timed. Labelled "stress" so they can be run alone; left out of the
// sanitized suite, where the sanitizers' own memory makes the bounds
// meaningless and the runs take minutes.
#include "tests/support/linked_dictionary.h"
#include "tests/support/temp_folder.h"
#include "tests/tool/harvel_run.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using HarvelTest::ReadBytes;
using HarvelTest::TempFolder;
using HarvelTest::WriteBytes;

class StressRun : public ::testing::Test {
 protected:
  static constexpr std::uint64_t kBaseBytes = std::uint64_t{64} << 20;

  // Runs the tool on `text` and checks what every long run must satisfy.
  std::string Annotate(const std::string& text, std::uint64_t peakLimit) {
    const std::string path = files_ / "long.txt";
    WriteBytes(path, text);
    const HarvelTest::Outcome run = HarvelTest::RunHarvel({path}, dictionary_.TempPath());
    EXPECT_NE(run.status, -1) << "the tool did not exit normally";
    EXPECT_EQ(run.out, "");
    EXPECT_LE(run.peakBytes, peakLimit + kBaseBytes) << "peak memory of the tool";
    EXPECT_EQ(ReadBytes(path + ".bak"), text);
    return ReadBytes(path);
  }

  HarvelTest::LinkedDictionary dictionary_;
  TempFolder files_;
};

// The text with every "(reading)" the tool inserted taken out again; the
// inputs below hold no parenthesis of their own and no variant kanji.
std::string WithoutReadings(std::string_view text) {
  std::string plain;
  plain.reserve(text.size());
  bool inReading = false;
  for (char c : text) {
    if (c == '(') inReading = true;
    if (!inReading) plain.push_back(c);
    if (c == ')') inReading = false;
  }
  return plain;
}

TEST_F(StressRun, OneLineOfFiveMegabytes) {
  const std::string sentence = ReadBytes(std::string(HARVEL_SOURCE_DIR) + "/data/sample.txt");
  std::string piece;
  for (char c : sentence) {
    if (c != '\n' && c != '\r') piece.push_back(c);
  }
  std::string line;
  while (line.size() < (std::size_t{5} << 20)) line += piece;
  // Measured at about 2.1 KiB per code unit.
  const std::uint64_t codeUnits = line.size() / 3;  // the sample is all three-byte characters
  const std::string annotated = Annotate(line + "\r\n", 3 * 1024 * codeUnits);
  EXPECT_GT(annotated.size(), line.size() + 2);
  EXPECT_EQ(WithoutReadings(annotated), line + "\r\n");
}

TEST_F(StressRun, AMillionShortLines) {
  constexpr std::string_view kLines[] = {"今日は雨。", "漢字", "", "abc", "申し込み", "テレビを見る"};
  std::string text;
  for (int i = 0; i < 1000000; ++i) {
    text += kLines[static_cast<std::size_t>(i) % std::size(kLines)];
    text += "\r\n";
  }
  const std::string annotated = Annotate(text, 4 * std::uint64_t{text.size()});
  EXPECT_EQ(WithoutReadings(annotated), text);
}

}  // namespace
