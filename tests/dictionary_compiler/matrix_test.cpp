/*
 * Checks the built matrix.bin against fixed values and then against matrix.def. Each test reads
 * the whole file afresh, and both cost tests find entries through one offset formula.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/dictionary_compiler/test_files.h"

namespace DictionaryTest {
namespace {

// A 4-byte header precedes the 16-bit costs, and lsize is its first half. With lsize 1316, (1, 0)
// is read at offset 6 and (0, 1) at 4 + 2 * 1316 = 2636.
std::int16_t Cost(std::string_view matrix, int leftRcAttr, int rightLcAttr) {
  const int lsize = ReadAt<std::uint16_t>(matrix, 0);
  return ReadAt<std::int16_t>(matrix, 4 + 2 * (static_cast<std::size_t>(rightLcAttr) * lsize +
                                               static_cast<std::size_t>(leftRcAttr)));
}

TEST(MatrixTest, SizesAndLength) {
  const std::string matrix = ReadBytes(kDictDir / "matrix.bin");
  // This is 4 + 2 * 1316 * 1316; the header bytes 24 05 are 1316, low byte first.
  EXPECT_EQ(matrix.size(), 3463716u);
  EXPECT_EQ(matrix.substr(0, 4), std::string("\x24\x05\x24\x05", 4));
}

// Left word's right id varies fastest: swapping the two ids must change the
// cost where the source says it does.
TEST(MatrixTest, OrientationOfTheCarriedCosts) {
  const std::string matrix = ReadBytes(kDictDir / "matrix.bin");
  const struct {
    int left;
    int right;
    int cost;
  } cases[] = {{0, 0, -434}, {1, 0, 80}, {0, 1, 1}, {5, 9, 455}, {9, 5, -346}};
  for (const auto& c : cases) {
    EXPECT_EQ(Cost(matrix, c.left, c.right), c.cost) << c.left << "/" << c.right;
  }
}

TEST(MatrixTest, EverySourceLineIsItsEntry) {
  const std::string matrix = ReadBytes(kDictDir / "matrix.bin");
  std::ifstream in(kSourceDir / "matrix.def");
  int lsize = 0, rsize = 0;
  ASSERT_TRUE(in >> lsize >> rsize);
  int left, right, cost, faults = 0;
  std::size_t lines = 0;
  while (in >> left >> right >> cost) {
    ++lines;
    if (Cost(matrix, left, right) != cost && ++faults <= 10) {
      ADD_FAILURE() << left << " " << right << " " << cost;
    }
  }
  // Extraction also stops at unreadable text, so the count exposes a sweep that ended early.
  EXPECT_EQ(lines, static_cast<std::size_t>(lsize) * rsize);
}

}  // namespace
}  // namespace DictionaryTest
