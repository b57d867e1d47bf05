// Lines made of long runs of one character class: every node the lattice
// holds, in its order and with all its fields, must stay what it was when each
// lookup still scanned such a run to its end. The fingerprints below were
// taken from that full scan; a shorter scan that changes a group word, a
// prefix word, a cost or a node's place in its chain changes them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "analyzer/core/str_utils.h"
#include "platform/errors.h"
#include "tests/analyzer/tagger_fixture.h"

namespace HarvelTest {
namespace {

using LongRunTest = TaggerTest;

// FNV-1a over every node in position order and, at one position, in chain
// order; links are taken by Id, surfaces by their place in the text.
class Fingerprint {
 public:
  void Add(std::int64_t value) {
    for (int i = 0; i < 8; ++i) Byte(static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> (8 * i)));
  }
  void Add(const std::uint8_t* bytes) {
    const std::int32_t length = bytes == nullptr ? -1 : Morph::Core::StrUtils::GetLength(bytes);
    Add(length);
    for (std::int32_t i = 0; i < length; ++i) Byte(bytes[i]);
  }
  std::uint64_t Value() const { return hash_; }

 private:
  void Byte(std::uint8_t b) { hash_ = (hash_ ^ b) * 0x100000001b3u; }
  std::uint64_t hash_ = 0xcbf29ce484222325u;
};

std::int64_t IdOf(const IpaDicNode* n) { return n == nullptr ? -1 : n->Id; }

void AddNode(Fingerprint& f, const IpaDicNode& n, std::u16string_view text) {
  const std::int64_t values[] = {
      n.Id,         n.BPos,          n.EPos,
      n.SpanLength, n.SurfaceLength, n.Surface.data() == nullptr ? -1 : n.Surface.data() - text.data(),
      n.LCAttr,     n.RCAttr,        n.PosId,
      n.WCost,      n.Cost,          static_cast<std::int64_t>(n.Stat),
      n.CharType,   IdOf(n.Prev),    IdOf(n.EndNext),
      n.IsBest,
  };
  for (const std::int64_t v : values) f.Add(v);
  f.Add(n.FeatureData);
}

std::uint64_t LatticeFingerprint(const Morph::Lattice<IpaDicNode>& lattice) {
  Fingerprint f;
  AddNode(f, *lattice.BosNode, lattice.Text());
  for (std::size_t p = 0; p < lattice.BeginNodes.size(); ++p) {
    for (const IpaDicNode* n : BeginChain(lattice, p)) AddNode(f, *n, lattice.Text());
  }
  f.Add(lattice.NodeCount());
  return f.Value();
}

std::u16string Repeat(char16_t c, std::size_t n) { return std::u16string(n, c); }
std::u16string Repeat(std::u16string_view piece, std::size_t n) {
  std::u16string text;
  for (std::size_t i = 0; i < n; ++i) text += piece;
  return text;
}

TEST_F(LongRunTest, LatticeOfOneClassRunIsUnchanged) {
  struct Case {
    const char* what;
    std::u16string text;
    std::uint32_t nodes;
    std::uint64_t fingerprint;
  };
  // A group word holds the first code unit and at most 24 more: 25 units
  // make one at position 0, 26 and more do not.
  const Case cases[] = {
      {"letters, 25", Repeat(u'a', 25), 8, 0x475602ccb5f8214b},
      {"letters, 26", Repeat(u'a', 26), 14, 0xed39c4a2b90f6958},
      {"letters, 27", Repeat(u'a', 27), 20, 0xc7c7606ffe08bbe7},
      {"letters past the window", Repeat(u'a', 70000), 419858, 0x9030d48fe34f0ad6},
      {"digits, 25", Repeat(u'7', 25), 3, 0x1b880755b04db40f},
      {"digits, 27", Repeat(u'7', 27), 5, 0x401d5b2dc79fe956},
      {"digits, 3000", Repeat(u'7', 3000), 2978, 0x72f334ab3f217661},
      {"katakana, 25", Repeat(u'ア', 25), 434, 0x9dbc2075f3288d53},
      {"katakana, 27", Repeat(u'ア', 27), 458, 0x45eb32a70b0dcde8},
      {"katakana, 3000", Repeat(u'ア', 3000), 36134, 0xb95cab3101b3f83d},
      {"katakana words, 3000", Repeat(u"テレビ", 1000), 40134, 0x85f2008e20440bb2},
      {"hangul, 26", Repeat(u'한', 26), 4, 0x69f7b42410c11827},
      {"hangul, 27", Repeat(u'한', 27), 5, 0x9b0c580d7c165ba7},
      {"hangul past the window", Repeat(u'한', 70000), 69978, 0xb4cc16246620a72f},
      {"hiragana, 27", Repeat(u'あ', 27), 188, 0x385b8ce3a15b1084},
      {"hiragana, 3000", Repeat(u'あ', 3000), 20999, 0xf18936049de8e8c6},
      {"full-width equals signs, 3000", Repeat(u'＝', 3000), 6027, 0x88678a12206d71d0},
      {"kanji numerals, 27", Repeat(u'一', 27), 161, 0x980793f45f6e56e9},
      {"runs between words", Repeat(u'a', 40) + u"漢字" + Repeat(u'7', 40) + u"テレビ" + Repeat(u'ア', 30), 652,
       0xd7d12bb24bf5539b},
  };
  for (const Case& c : cases) {
    auto lattice = ParseToLattice(c.text);
    EXPECT_EQ(lattice->NodeCount(), c.nodes) << c.what;
    EXPECT_EQ(LatticeFingerprint(*lattice), c.fingerprint) << c.what;
  }
}

// A lookup no longer scans a run to its end, but some lookup still reaches
// the code unit that has no category, so the parse fails as before.
TEST_F(LongRunTest, UnitWithoutCategoryAfterLongRunStillFails) {
  for (const std::u16string& text :
       {Repeat(u'a', 100) + u"\uFFFF", Repeat(u'ア', 100) + u"\uFFFFア", Repeat(u'한', 30) + u"\uFFFF"}) {
    EXPECT_THROW(Parse(text), Platform::IndexOutOfRangeError) << text.size() << " units";
  }
}

}  // namespace
}  // namespace HarvelTest
