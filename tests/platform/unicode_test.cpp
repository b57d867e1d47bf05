/*
 * Checks single-character decoding and encoding at the edges of their ranges, and how two path
 * parts are joined. A decoding step takes the start and end of the input and gives a value, the
 * number of units used and whether they were valid. The length matters on failure too, because it
 * tells a caller how far to move on.
 */
#include "platform/unicode.h"
#include "platform/path.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Platform::Unicode::ReadUtf8;
using Platform::Unicode::Step;

struct Utf8Case {
  std::vector<std::uint8_t> bytes;
  char32_t value;
  int length;
  bool valid;
};

TEST(Unicode, ReadUtf8Steps) {
  // E0 must be followed by A0 to BF, so in E0 80 80 the lead alone is used up. E6 BC is a proper
  // start, so both bytes go in one step.
  const Utf8Case cases[] = {
      {{0x41}, U'A', 1, true},
      {{0xE6, 0xBC, 0xA2}, U'漢', 3, true},
      {{0xF0, 0x9F, 0x98, 0x80}, 0x1F600, 4, true},
      {{0x80}, 0xFFFD, 1, false},                    // lone continuation byte
      {{0xC0, 0x80}, 0xFFFD, 1, false},              // overlong lead byte
      {{0xE0, 0x80, 0x80}, 0xFFFD, 1, false},        // overlong three-byte form
      {{0xED, 0xA0, 0x80}, 0xFFFD, 1, false},        // encoded surrogate
      {{0xF4, 0x90, 0x80, 0x80}, 0xFFFD, 1, false},  // above U+10FFFF
      {{0xE6, 0xBC}, 0xFFFD, 2, false},              // cut short: the valid prefix goes together
      {{0xE6, 0x41}, 0xFFFD, 1, false},              // the next character survives
  };
  for (const auto& c : cases) {
    const Step step = ReadUtf8(c.bytes.data(), c.bytes.data() + c.bytes.size());
    EXPECT_EQ(step.value, c.value);
    EXPECT_EQ(step.length, c.length);
    EXPECT_EQ(step.valid, c.valid);
  }
}

TEST(Unicode, Utf16PairsAndLoneSurrogates) {
  // The offsets above D800 and DC00 are 0x3D and 0x200, and 0x3D * 0x400 + 0x200 + 0x10000 is
  // 0x1F600.
  const char16_t pair[] = {0xD83D, 0xDE00};
  EXPECT_EQ(Platform::Unicode::ReadUtf16(pair, pair + 2).value, 0x1F600u);
  EXPECT_EQ(Platform::Unicode::ReadUtf16(pair, pair + 2).length, 2);
  const Step lone = Platform::Unicode::ReadUtf16(pair, pair + 1);
  EXPECT_FALSE(lone.valid);
  EXPECT_EQ(lone.length, 1);
  const char16_t low[] = {0xDE00, u'a'};
  EXPECT_FALSE(Platform::Unicode::ReadUtf16(low, low + 2).valid);
}

TEST(Unicode, WriteUtf8RoundTrips) {
  // These need 1, 1, 2, 3, 3 and 4 bytes, so every length is covered up to the buffer's size.
  for (char32_t c : {U'\0', U'~', U'\u00E9', U'\u3042', U'\uFFFF', char32_t{0x10FFFF}}) {
    std::uint8_t buffer[4];
    const int n = Platform::Unicode::WriteUtf8(c, buffer);
    EXPECT_EQ(n, Platform::Unicode::Utf8Length(c));
    const Step back = ReadUtf8(buffer, buffer + n);
    EXPECT_TRUE(back.valid);
    EXPECT_EQ(back.value, c);
  }
}

TEST(Path, JoinPutsOneSeparatorAndKeepsRootedNames) {
  EXPECT_EQ(Platform::PathJoin("/tmp/dic", "sys.dic"), "/tmp/dic/sys.dic");
  EXPECT_EQ(Platform::PathJoin("/tmp/dic/", "sys.dic"), "/tmp/dic/sys.dic");
  EXPECT_EQ(Platform::PathJoin("/tmp/dic", "/etc/user.dic"), "/etc/user.dic");
  // Spaces are kept as part of the names.
  EXPECT_EQ(Platform::PathJoin(" dic ", "char.bin"), " dic /char.bin");
}

}  // namespace
