// Large blocks: each is a whole, aligned span of its own, however many are
// live at once, and stays intact until it is freed.
#include "platform/large_block.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

TEST(LargeBlock, BlocksAreWholeAlignedAndSeparate) {
  std::vector<std::uint8_t*> blocks;
  for (int i = 0; i < 4; ++i) {
    auto* block = static_cast<std::uint8_t*>(Platform::AllocateLargeBlock());
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % Platform::kLargeBlockBytes, 0u) << i;
    // Every byte is writable: a span shorter than promised faults here.
    std::memset(block, 0x40 + i, Platform::kLargeBlockBytes);
    blocks.push_back(block);
  }
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const auto expected = static_cast<std::uint8_t>(0x40 + i);
    EXPECT_EQ(blocks[i][0], expected) << i;
    EXPECT_EQ(blocks[i][Platform::kLargeBlockBytes - 1], expected) << i;
    Platform::FreeLargeBlock(blocks[i]);
  }
  Platform::FreeLargeBlock(nullptr);
}

}  // namespace
