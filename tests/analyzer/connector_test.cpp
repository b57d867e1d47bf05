/*
 * Checks the connection-cost matrix read from matrix.bin: its lookup, its length check, and its
 * test of a dictionary's context ids. Matrix builds the file's bytes, which a test writes to a
 * temporary folder before Open is called on that folder. Cost wraps the lookup for a pair of
 * nodes, and the CheckAttributes tests pair the opened matrix with small dictionaries made by
 * DictionaryImage. Most tests share kMatrix, whose two sides differ in size so that mixing them up
 * shows.
 */
#include "analyzer/core/connector.h"
#include "analyzer/ipa_dic_node.h"
#include "platform/errors.h"

#include "tests/analyzer/dictionary_image.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Morph::Core::Connector;
using Morph::Specialized::IpaDicNode;
using HarvelTest::TempFolder;
using Bytes = std::vector<std::uint8_t>;

// entries[j][i]: left right-context id i, right left-context id j.
Bytes Matrix(std::uint16_t lsize, std::uint16_t rsize, const std::vector<std::vector<std::int16_t>>& entries) {
  // Two 16-bit sizes come first, then the rows in order of j, so the entry for (i, j) lies at byte
  // 4 + 2 * (j * lsize + i). The sizes are not compared with entries, so a test can state false
  // ones.
  Bytes bytes(4);
  std::memcpy(bytes.data(), &lsize, 2);
  std::memcpy(bytes.data() + 2, &rsize, 2);
  for (const auto& row : entries) {
    for (std::int16_t e : row) {
      const auto* p = reinterpret_cast<const std::uint8_t*>(&e);
      bytes.insert(bytes.end(), p, p + 2);
    }
  }
  return bytes;
}

// Three right-context ids on the left, two left-context ids on the right, so
// a swapped index reads a different entry or leaves the row.
const Bytes kMatrix = Matrix(3, 2, {{-434, 80, 7}, {1, -1, 32767}});

int Cost(const Connector<IpaDicNode>& connector, std::uint16_t leftRc, std::uint16_t rightLc,
         std::int16_t rightWCost = 0) {
  IpaDicNode left, right;
  left.RCAttr = leftRc;
  left.LCAttr = 1;  // never read from the left word
  // Read by mistake, this cost would show up as 999 in the sum.
  left.WCost = 999;
  right.LCAttr = rightLc;
  right.RCAttr = 2;  // never read from the right word
  right.WCost = rightWCost;
  return connector.Cost(left, right);
}

TEST(Connector, CostIsTheEntryOfLeftRightIdAndRightLeftIdPlusWordCost) {
  TempFolder folder;
  HarvelTest::WriteFile(folder, "matrix.bin", kMatrix);
  Connector<IpaDicNode> connector;
  connector.Open(folder.Path());
  EXPECT_EQ(connector.LSize(), 3);
  EXPECT_EQ(connector.RSize(), 2);
  // Some sums leave the 16-bit range, such as 32767 + 32767 = 65534 and -1 - 32768 = -32769, so
  // they have to be formed in a wider type.
  const std::tuple<std::uint16_t, std::uint16_t, std::int16_t, int> cases[] = {
      {0, 0, 0, -434}, {1, 0, 0, 80}, {2, 0, 0, 7}, {0, 1, 0, 1},
      {1, 1, 0, -1},  // stored as FF FF
      {0, 0, -5, -439}, {2, 1, 32767, 65534}, {1, 1, -32768, -32769},
  };
  for (const auto& [leftRc, rightLc, wCost, expected] : cases) {
    EXPECT_EQ(Cost(connector, leftRc, rightLc, wCost), expected) << leftRc << "/" << rightLc;
  }
  // Entry (1, 1) is number 1 * 3 + 1 = 4, hence byte 4 + 2 * 4 = 12. Two bytes of 0xFF confirm
  // that the lookup above had to read them as signed, giving -1 and not 65535.
  EXPECT_EQ(kMatrix[4 + 2 * 4], 0xFF);
  EXPECT_EQ(kMatrix[4 + 2 * 4 + 1], 0xFF);

  const Bytes extremes = Matrix(1, 1, {{-32768}});
  HarvelTest::WriteFile(folder, "matrix.bin", extremes);
  Connector<IpaDicNode> low;
  low.Open(folder.Path() + "/");
  EXPECT_EQ(Cost(low, 0, 0, -32768), -65536);
}

TEST(Connector, RefusesAnyLengthButTheExactOne) {
  TempFolder folder;
  Bytes longer = kMatrix;
  longer.push_back(0);
  Bytes shorter = kMatrix;
  shorter.pop_back();
  // kMatrix takes 4 + 2 * 3 * 2 = 16 bytes. The files with a zero size have exactly the four bytes
  // their sizes call for and must be refused all the same. The largest sizes would need
  // 8,589,672,454 bytes, a number beyond 32 bits, while the file has 8.
  const std::pair<const char*, Bytes> faults[] = {
      {"one byte appended", longer},   {"last byte removed", shorter},
      {"one byte", {3}},                {"two bytes", {3, 0}},
      {"three bytes", {3, 0, 2}},       {"sizes 0 x 5 with no entries", Matrix(0, 5, {})},
      {"sizes 4 x 0 with no entries", Matrix(4, 0, {})},
      {"largest sizes", Matrix(0xFFFF, 0xFFFF, {{1, 2}})},
  };
  for (const auto& [why, bytes] : faults) {
    const std::string path = HarvelTest::WriteFile(folder, "matrix.bin", bytes);
    Connector<IpaDicNode> connector;
    try {
      connector.Open(folder.Path());
      ADD_FAILURE() << why << ": opened";
    } catch (const Platform::InvalidDataError& error) {
      EXPECT_EQ(error.what(), "File size is invalid. " + path) << why;
    }
    // Dispose must also work after a failed Open.
    connector.Dispose();
  }
  Connector<IpaDicNode> missing;
  EXPECT_THROW(missing.Open(folder / "nowhere"), Platform::FileNotFoundError);
  // A file of no bytes gives ArgumentError, unlike the files of one to three bytes above, which
  // give InvalidDataError.
  HarvelTest::WriteFile(folder, "matrix.bin", {});
  Connector<IpaDicNode> empty;
  EXPECT_THROW(empty.Open(folder.Path()), Platform::ArgumentError);
}

TEST(Connector, CheckAttributesKeepsEveryContextIdInsideTheMatrix) {
  TempFolder folder;
  HarvelTest::WriteFile(folder, "matrix.bin", kMatrix);
  Connector<IpaDicNode> connector;
  connector.Open(folder.Path());
  const std::string matrixPath = folder / "matrix.bin";
  // (LcAttr, RcAttr, accepted): LcAttr indexes the right side (2), RcAttr the left (3).
  const std::tuple<std::uint16_t, std::uint16_t, bool> cases[] = {
      {1, 2, true}, {0, 0, true}, {2, 0, false}, {0, 3, false}, {2, 2, false}, {65535, 0, false},
  };
  for (const auto& [lc, rc, accepted] : cases) {
    // The first word has ids of 0, so the pair under test sits in the second token. Make writes
    // 1316 for both sizes in the dictionary's header; the accepted pairs show that a difference
    // from the 3 x 2 matrix is no reason to refuse.
    const auto image = TestSupport::DictionaryImage::Make(
        {{"a", {{0, 0, 0, 0, "x"}}}, {"b", {{lc, rc, 0, 0, "y"}}}});
    const std::string path = HarvelTest::WriteFile(folder, "sys.dic", image.Bytes());
    Morph::Core::Dictionary dictionary;
    dictionary.Open(path);
    if (accepted) {
      EXPECT_NO_THROW(connector.CheckAttributes(dictionary)) << lc << "/" << rc;
      continue;
    }
    try {
      connector.CheckAttributes(dictionary);
      ADD_FAILURE() << lc << "/" << rc << " accepted";
    } catch (const Platform::InvalidDataError& error) {
      // The message names the matrix file, not the dictionary that holds the bad id.
      EXPECT_EQ(error.what(), "File size is invalid. " + matrixPath);
    }
  }
}

// The dictionary keeps its largest context ids from one folded pass over the
// tokens; a single id past the matrix must be caught wherever it lies among
// them (inside the vectorised body of that pass or in its tail).
TEST(Connector, CheckAttributesFindsOneBadIdAnywhereAmongManyTokens) {
  TempFolder folder;
  HarvelTest::WriteFile(folder, "matrix.bin", kMatrix);
  Connector<IpaDicNode> connector;
  connector.Open(folder.Path());
  // 37 is odd, so a pass that works in blocks of 2, 4, 8 or 16 tokens has a tail left over.
  constexpr std::size_t kTokens = 37;
  // (LcAttr, RcAttr, accepted) of the one token that differs from {1, 2}.
  const std::tuple<std::uint16_t, std::uint16_t, bool> odd[] = {
      {0, 0, true}, {2, 0, false}, {1, 3, false}, {0x8000, 0, false}, {0, 0xFFFF, false},
  };
  for (const auto& [lc, rc, accepted] : odd) {
    for (std::size_t at = 0; at < kTokens; ++at) {
      // The tokens all belong to the one key "a". Make keeps their count in the low eight bits of
      // the key's value, so kTokens must stay below 256.
      std::vector<TestSupport::WordEntry> entries(kTokens, {1, 2, 0, 0, "x"});
      entries[at] = {lc, rc, 0, 0, "y"};
      const auto image = TestSupport::DictionaryImage::Make({{"a", entries}});
      Morph::Core::Dictionary dictionary;
      dictionary.Open(HarvelTest::WriteFile(folder, "sys.dic", image.Bytes()));
      if (accepted) {
        EXPECT_NO_THROW(connector.CheckAttributes(dictionary)) << lc << "/" << rc << " at " << at;
      } else {
        EXPECT_THROW(connector.CheckAttributes(dictionary), Platform::InvalidDataError)
            << lc << "/" << rc << " at " << at;
      }
    }
  }
}

TEST(Connector, DisposeTwiceAndUnopened) {
  TempFolder folder;
  HarvelTest::WriteFile(folder, "matrix.bin", kMatrix);
  Connector<IpaDicNode> connector;
  connector.Open(folder.Path());
  connector.Dispose();
  EXPECT_TRUE(connector.Disposed());
  connector.Dispose();
  // Disposed has to report true even for a connector that never opened a file.
  Connector<IpaDicNode> unopened;
  unopened.Dispose();
  unopened.Dispose();
  EXPECT_TRUE(unopened.Disposed());
}

}  // namespace
