/*
 * Pins the text encodings down to exact bytes: lookup by name, known encodings, replacement of
 * malformed input, the bound on decoded length, and agreement between the fast UTF-8 paths and
 * one-character steps. Most checks go through Encode and Decode, which also compare the predicted
 * count with the real one, so a test that ignores their result still tests something. The random
 * tests use fixed seeds, so a failure comes back on the next run.
 */
#include "platform/encoding.h"
#include "platform/unicode.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Platform::Encoding;
using Bytes = std::vector<std::uint8_t>;

// Sizes the buffer from GetByteCount plus eight spare bytes, so an encoder that writes slightly
// more than it promised fails the comparison below instead of overrunning the vector.
Bytes Encode(const Encoding& encoding, std::u16string_view text) {
  Bytes out(encoding.GetByteCount(text) + 8, 0xCC);
  const std::size_t written = encoding.GetBytes(text, out.data());
  EXPECT_EQ(written, encoding.GetByteCount(text)) << encoding.Name();
  out.resize(written);
  return out;
}

std::u16string Decode(const Encoding& encoding, const Bytes& bytes) {
  const std::u16string text = encoding.GetString(bytes);
  EXPECT_EQ(text.size(), encoding.GetCharCount(bytes)) << encoding.Name();
  return text;
}

// GetEncoding returns null for an unknown name. Throwing here makes a mistyped name fail its own
// test instead of dereferencing null.
const Encoding& Named(const char* name) {
  const Encoding* encoding = Encoding::GetEncoding(name);
  if (encoding == nullptr) throw std::runtime_error(name);
  return *encoding;
}

TEST(Encoding, AvailableListInLookupOrder) {
  const std::pair<const char*, int> expected[] = {
      {"utf-16", 1200},  {"utf-16BE", 1201},   {"utf-32", 12000}, {"utf-32BE", 12001},
      {"us-ascii", 20127}, {"iso-8859-1", 28591}, {"utf-8", 65001}};
  const auto available = Encoding::Available();
  ASSERT_EQ(available.size(), std::size(expected));
  for (std::size_t i = 0; i < available.size(); ++i) {
    EXPECT_EQ(available[i]->Name(), expected[i].first);
    EXPECT_EQ(available[i]->CodePage(), expected[i].second);
  }
  // Addresses are compared, not values: lookup must hand out the same object as Utf8().
  EXPECT_EQ(&Encoding::Utf8(), Encoding::GetEncoding("utf-8"));
}

TEST(Encoding, LookupIgnoresOnlyTheCaseOfAsciiLetters) {
  const std::pair<const char*, int> cases[] = {
      {"utf-8", 65001},    {"UTF-8", 65001},     {"Utf-8", 65001},     {"uTF-8", 65001},
      {"UTF-16", 1200},    {"utf-16be", 1201},   {"UTF-32", 12000},    {"Utf-32Be", 12001},
      {"US-ASCII", 20127}, {"ISO-8859-1", 28591},
      {"UTF8", 0},         {"utf_8", 0},         {"utf-8 ", 0},        {" utf-8", 0},
      {"EUC-JP", 0},       {"Shift_JIS", 0},     {"utf-7", 0},         {"ascii", 0},
      {"latin1", 0},       {"", 0},              {"\xEF\xBD\x95tf-8", 0},  // fullwidth u
  };
  for (const auto& [name, codePage] : cases) {
    const Encoding* found = Encoding::GetEncoding(name);
    // A code page of 0 in the table stands for a name that must not be found. Aliases, stray
    // spaces and the fullwidth letter all belong to that group.
    EXPECT_EQ(found == nullptr ? 0 : found->CodePage(), codePage) << name;
  }
}

TEST(Encoding, KnownByteForms) {
  const std::u16string text = u"a\u00E9\u6F22\U0001F600";  // a é 漢 😀
  // U+1F600 shows the differences best. Less 0x10000 it is 0xF600, which splits into 0x3D and
  // 0x200 and gives the pair D83D DE00; utf-16 stores that as 3D D8 00 DE, while utf-32 stores the
  // undivided value as 00 F6 01 00.
  const std::pair<const char*, Bytes> cases[] = {
      {"utf-8", {0x61, 0xC3, 0xA9, 0xE6, 0xBC, 0xA2, 0xF0, 0x9F, 0x98, 0x80}},
      {"utf-16", {0x61, 0, 0xE9, 0, 0x22, 0x6F, 0x3D, 0xD8, 0x00, 0xDE}},
      {"utf-16BE", {0, 0x61, 0, 0xE9, 0x6F, 0x22, 0xD8, 0x3D, 0xDE, 0x00}},
      {"utf-32", {0x61, 0, 0, 0, 0xE9, 0, 0, 0, 0x22, 0x6F, 0, 0, 0x00, 0xF6, 0x01, 0}},
      {"utf-32BE", {0, 0, 0, 0x61, 0, 0, 0, 0xE9, 0, 0, 0x6F, 0x22, 0, 0x01, 0xF6, 0x00}},
      // A surrogate pair is one character, so one '?'.
      {"us-ascii", {0x61, '?', '?', '?'}},
      {"iso-8859-1", {0x61, 0xE9, '?', '?'}},
  };
  for (const auto& [name, bytes] : cases) {
    EXPECT_EQ(Encode(Named(name), text), bytes) << name;
  }
  // Only the Unicode forms can make the round trip; the two single-byte encodings have already
  // turned some characters into '?'.
  for (const char* name : {"utf-8", "utf-16", "utf-16BE", "utf-32", "utf-32BE"}) {
    EXPECT_EQ(Decode(Named(name), Encode(Named(name), text)), text) << name;
  }
  EXPECT_EQ(Decode(Named("iso-8859-1"), {0x61, 0xE9, 0xFF}), u"a\u00E9\u00FF");
}

TEST(Encoding, UnpairedSurrogatesEncodeAsReplacementAndCountsAgree) {
  const std::u16string lonely[] = {
      u"\xD800",           u"a\xDC00",          u"\xD800\xD800\xDC00",  // the second high pairs
      u"\xDC00\xD800",     std::u16string(40, u'x') + u'\xD83D',  // at the end of a long run
      std::u16string(15, u'y') + u"\xDE00" + std::u16string(20, u'z'),
  };
  for (const auto& text : lonely) {
    for (const Encoding* encoding : Encoding::Available()) {
      Encode(*encoding, text);  // checks count == written
    }
  }
  // A lone surrogate becomes U+FFFD, which is EF BF BD in UTF-8. us-ascii cannot hold that
  // character and writes '?' instead.
  EXPECT_EQ(Encode(Encoding::Utf8(), u"\xD800"), (Bytes{0xEF, 0xBF, 0xBD}));
  EXPECT_EQ(Encoding::Utf8().GetByteCount(u"\xD800"), 3u);
  // A low surrogate followed by a high one is not a pair, so each is replaced separately: two
  // times three bytes.
  EXPECT_EQ(Encode(Encoding::Utf8(), u"\xDC00\xD800"), (Bytes{0xEF, 0xBF, 0xBD, 0xEF, 0xBF, 0xBD}));
  EXPECT_EQ(Encode(Named("utf-16"), u"\xDC00"), (Bytes{0xFD, 0xFF}));
  EXPECT_EQ(Encode(Named("utf-32BE"), u"\xD800"), (Bytes{0, 0, 0xFF, 0xFD}));
  EXPECT_EQ(Encode(Named("us-ascii"), u"\xD800"), (Bytes{'?'}));
}

TEST(Encoding, InvalidBytesDecodeAsReplacement) {
  // The number of replacements matters as much as their presence. E6 BC is a valid start that
  // stops early and gives one, but A0 may not follow ED, so in ED A0 80 each byte is an error of
  // its own and gives three. In UTF-16 an unpaired high surrogate uses up only its own two bytes,
  // so the 'a' after it survives.
  const std::tuple<const char*, Bytes, std::u16string> cases[] = {
      {"utf-8", {0x61, 0x80, 0x62}, u"a\uFFFDb"},
      {"utf-8", {0xE6, 0xBC}, u"\uFFFD"},  // cut short: one replacement for the prefix
      {"utf-8", {0xED, 0xA0, 0x80}, u"\uFFFD\uFFFD\uFFFD"},
      {"utf-8", {0xC0, 0xAF}, u"\uFFFD\uFFFD"},
      {"utf-16", {0x61, 0x00, 0x62}, u"a\uFFFD"},  // odd trailing byte
      {"utf-16", {0x00, 0xD8, 0x61, 0x00}, u"\uFFFDa"},
      {"utf-16BE", {0xDC, 0x00}, u"\uFFFD"},
      {"utf-32", {0x00, 0x00, 0x11, 0x00}, u"\uFFFD"},  // above U+10FFFF
      {"utf-32", {0x00, 0xD8, 0x00, 0x00}, u"\uFFFD"},
      {"utf-32", {0x61, 0, 0, 0, 0x62, 0}, u"a\uFFFD"},
      {"us-ascii", {0x61, 0x80, 0xFF}, u"a\uFFFD\uFFFD"},
  };
  for (const auto& [name, bytes, expected] : cases) {
    EXPECT_EQ(Decode(Named(name), bytes), expected) << name;
  }
}

// Callers decode into room of GetMaxCharCount units without counting first,
// so no byte string may decode to more: the densest forms (a supplementary
// character, a partial unit at the end) and random bytes in every encoding.
TEST(Encoding, MaxCharCountBoundsEveryDecoding) {
  // The five-byte samples decode to three units, the first in utf-32 and the second in utf-16: two
  // for the surrogate pair and one replacement for the leftover byte. A bound of one unit per two
  // bytes, rounded down, would give 2 and be too small.
  const Bytes densest[] = {
      {},
      {0x80},
      {0xF0, 0x9F, 0x98, 0x80},
      {0x00, 0xF6, 0x01, 0x00, 0x61},
      {0x3D, 0xD8, 0x00, 0xDE, 0x61},
  };
  std::mt19937 random(7);
  std::vector<Bytes> samples(std::begin(densest), std::end(densest));
  for (int n = 0; n < 2000; ++n) {
    // Lengths run from 0 to 16, so whole and partial units both occur for the two-byte and
    // four-byte encodings.
    Bytes bytes(random() % 17);
    for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random());
    samples.push_back(bytes);
  }
  for (const Encoding* encoding : Encoding::Available()) {
    for (const Bytes& bytes : samples) {
      ASSERT_LE(encoding->GetCharCount(bytes), Encoding::GetMaxCharCount(bytes.size())) << encoding->Name();
    }
  }
}

// The short-text decoder takes three-byte forms by a range and a mask; the
// lead bytes whose second byte is narrower (E0 overlong, ED surrogates) and
// forms cut short must still go through the single step.
TEST(Encoding, ShortDecodeAgreesOnEveryThreeByteEdge) {
  // The valid neighbours of the forbidden ranges are here too: ED 9F BF is U+D7FF, the last
  // character before the surrogates, and E0 A0 80 is U+0800, the first that needs three bytes.
  const Bytes cases[] = {
      {0xED, 0xA0, 0x80}, {0xED, 0xBF, 0xBF}, {0xED, 0x9F, 0xBF}, {0xE0, 0x80, 0x80},
      {0xE0, 0x9F, 0xBF}, {0xE0, 0xA0, 0x80}, {0xE1, 0x80, 0x80}, {0xEF, 0xBF, 0xBF},
      {0xEC, 0xC0, 0x80}, {0xE3, 0x81},       {0xE3, 0x81, 0x2C}, {0xE3, 0x2C, 0x81},
      {0xF0, 0x9F, 0x98, 0x80, 0x2C},
  };
  for (const Bytes& bytes : cases) {
    // One unit per byte is room enough for UTF-8: a four-byte character gives two units, and a bad
    // byte gives one replacement. The returned count then trims the string.
    std::u16string shortForm(bytes.size(), u'\0');
    shortForm.resize(Encoding::Utf8().GetShortChars(bytes, shortForm.data()));
    EXPECT_EQ(shortForm, Decode(Encoding::Utf8(), bytes)) << int{bytes[0]} << " " << int{bytes[1]};
  }
}

// The block loops of UTF-8 against the single steps, on random mixtures that
// put surrogates, kana and ASCII at every offset of a block.
TEST(Encoding, Utf8RunsAgreeWithSingleSteps) {
  namespace U = Platform::Unicode;
  std::mt19937 random(12345);
  const char16_t alphabet[] = {u'a', u'Z', u'\u00E9', u'\u07FF', u'\u0800', u'\u3042', u'\u6F22',
                               u'\uFF21', u'\uFFFF', 0xD83D, 0xDE00, 0xDBFF, 0xDC00};
  for (int round = 0; round < 300; ++round) {
    std::u16string text(random() % 70, u' ');
    for (auto& c : text) c = random() % 3 == 0 ? u'k' : alphabet[random() % std::size(alphabet)];
    Bytes expected;
    // Builds the reference result one character at a time. The step's length counts input units,
    // so a surrogate pair moves i by 2 and can fill all four bytes of the buffer.
    for (std::size_t i = 0; i < text.size();) {
      const U::Step step = U::ReadUtf16(text.data() + i, text.data() + text.size());
      std::uint8_t buffer[4];
      expected.insert(expected.end(), buffer, buffer + U::WriteUtf8(step.value, buffer));
      i += static_cast<std::size_t>(step.length);
    }
    ASSERT_EQ(Encode(Encoding::Utf8(), text), expected);
  }
  for (int round = 0; round < 300; ++round) {
    Bytes bytes(random() % 70);
    const std::uint8_t pieces[] = {0x41, 0x7F, 0x80, 0xBF, 0xC3, 0xE0, 0xE1, 0xE3, 0xE6,
                                   0xEC, 0xED, 0xEE, 0xEF, 0xF0, 0xF4, 0xFF};
    // About half the bytes are 'a', so ASCII runs are mixed with lead bytes that lose their
    // continuation and continuation bytes that have no lead.
    for (auto& b : bytes) b = random() % 2 ? 0x61 : pieces[random() % std::size(pieces)];
    std::u16string expected;
    for (std::size_t i = 0; i < bytes.size();) {
      const U::Step step = U::ReadUtf8(bytes.data() + i, bytes.data() + bytes.size());
      U::AppendUtf16(expected, step.value);
      i += static_cast<std::size_t>(step.length);
    }
    ASSERT_EQ(Decode(Encoding::Utf8(), bytes), expected);
    // The same bytes also go through the short-text decoder, so all three ways of decoding must
    // give one answer.
    std::u16string shortForm(bytes.size(), u'\0');
    shortForm.resize(Encoding::Utf8().GetShortChars(bytes, shortForm.data()));
    ASSERT_EQ(shortForm, expected);
  }
}

}  // namespace
