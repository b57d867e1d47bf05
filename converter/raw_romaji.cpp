// Kana to romaji: a longest-key table scan that also takes the head step
// (the syllabic-n mark; the Passport system drops long-vowel marks before
// it), then rewrites on the whole romaji text. The rewrites see Latin letters that the
// input already held just like those the table produced, so they cannot be
// folded into the scan.
//
// Each rewrite is a literal left-to-right replacement without overlap, which
// is exactly what the patterns of this conversion match; no regex engine is
// needed. Work alternates between two buffers, so a call allocates a handful
// of strings whatever the length of the text.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "converter/romaji_table.h"
#include "converter/utilities.h"
#include "platform/errors.h"
#include "platform/replace_all.h"

namespace Yomi {
namespace {

constexpr bool IsSmallTsu(char16_t c) { return c == u'っ' || c == u'ッ'; }

// The kana after which a syllabic n must be marked so it is not read as the
// start of the next syllable.
constexpr bool OpensSyllableAfterN(char16_t c) {
  constexpr std::u16string_view kFollowers = u"あいうえおアイウエオぁぃぅぇぉァィゥェォやゆよヤユヨゃゅょャュョ";
  return kFollowers.find(c) != std::u16string_view::npos;
}

// The letters a small tsu doubles; a, e and x are left out on purpose.
constexpr bool DoublesAfterSmallTsu(char16_t c) {
  constexpr std::u16string_view kLetters = u"bcdfghijklmnopqrstuvwyz";
  return kLetters.find(c) != std::u16string_view::npos;
}

// Every two-unit key of the three tables ends in a small vowel, ya, yu, yo
// or wa; testing for one first spares a hash lookup at nearly every position.
// The test is a flag per unit of the kana blocks, since it runs at every
// position of every reading.
constexpr std::array<bool, 0xC0> kClosesKey = [] {
  std::array<bool, 0xC0> flags{};
  for (const char16_t c : std::u16string_view(u"ぁぃぅぇぉゃゅょゎァィゥェォャュョヮ")) flags[c - 0x3040] = true;
  return flags;
}();

constexpr bool MayCloseKey(char16_t c) {
  const auto offset = static_cast<std::size_t>(c - 0x3040);
  return offset < kClosesKey.size() && kClosesKey[offset];
}

// The table scan with the head step folded in: the apostrophe that marks a
// syllabic n goes straight after its "n". Doing so in one pass is the same as
// inserting it first because no two-unit key holds ん or ン or an
// apostrophe, so the mark can neither part nor join a key.
void TableScan(std::u16string_view text, const RomajiTable* table, bool markSyllabicN,
               std::u16string& out) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (table == nullptr) throw Platform::KeyNotFoundError();
    const char16_t c = text[i];
    const bool hasNext = i + 1 < text.size();
    if (hasNext && MayCloseKey(text[i + 1])) {
      if (const std::u16string* value = table->FindPair(c, text[i + 1])) {
        out.append(*value);
        i += 2;
        continue;
      }
    }
    if (const std::u16string* value = table->FindSingle(c)) {
      out.append(*value);
    } else {
      out.push_back(c);
    }
    if (markSyllabicN && (c == u'ん' || c == u'ン') && hasNext && OpensSyllableAfterN(text[i + 1])) {
      out.push_back(u'\'');
    }
    ++i;
  }
}

void DoubleAfterSmallTsu(std::u16string_view text, std::u16string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsSmallTsu(text[i]) && i + 1 < text.size() && DoublesAfterSmallTsu(text[i + 1])) {
      out.push_back(text[i + 1]);
      out.push_back(text[i + 1]);
      ++i;
    } else {
      out.push_back(text[i]);
    }
  }
}

void SpellOutSmallTsu(std::u16string_view text, std::u16string& out) {
  out.clear();
  for (const char16_t c : text) {
    if (IsSmallTsu(c)) {
      out.append(u"tsu");
    } else {
      out.push_back(c);
    }
  }
}

// Rewrites that turn the first letter of a two-letter match into another
// (nm, nb and np into mm, mb and mp; cc into tc) keep the length, so they are
// made in place, without a copy. One pass for several such rules gives what
// the rules give one after another: a match only turns a letter that no rule
// produces, so no rule makes or breaks a match of another, and skipping the
// second letter keeps the matches from overlapping (ccc gives tcc).
void TurnFirstLetters(std::u16string& text, char16_t first, std::u16string_view seconds, char16_t into) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == first && seconds.find(text[i + 1]) != std::u16string_view::npos) {
      text[i] = into;
      ++i;
    }
  }
}

struct Rewrite {
  std::u16string_view from;
  std::u16string_view to;
};

constexpr Rewrite kCircumflexes[] = {
    {u"aー", u"â"}, {u"iー", u"î"}, {u"uー", u"û"}, {u"eー", u"ê"}, {u"oー", u"ô"}};
constexpr Rewrite kMacrons[] = {
    {u"aー", u"ā"}, {u"iー", u"ī"}, {u"uー", u"ū"}, {u"eー", u"ē"}, {u"oー", u"ō"}};

template <std::size_t N>
void ApplyInOrder(const Rewrite (&rules)[N], std::u16string& text, std::u16string& scratch) {
  for (const Rewrite& rule : rules) Platform::ReplaceAll(text, rule.from, rule.to, scratch);
}

std::u16string Romanize(std::u16string_view text, RomajiSystem system, const RomajiTable* table) {
  const bool hepburnSpelling = system == RomajiSystem::Hepburn || system == RomajiSystem::Passport;

  std::u16string a;
  std::u16string b;
  if (system == RomajiSystem::Passport && text.find(u'ー') != std::u16string_view::npos) {
    // Dropping the marks can bring a kana and a small kana together into one
    // key (きーゃ), so they go before the scan.
    for (const char16_t c : text) {
      if (c != u'ー') a.push_back(c);
    }
    TableScan(a, table, false, b);
  } else {
    const bool markSyllabicN = system == RomajiSystem::Nippon || system == RomajiSystem::Hepburn;
    TableScan(text, table, markSyllabicN, b);
  }
  // Most readings are a few kana without a small tsu, an n or a long-vowel
  // mark; one look at the scanned text spares them the rewrites that cannot
  // match, each a search and possibly a copy. No rewrite brings in a c, an n
  // or a ー, so the look stays valid to the end.
  bool hasSmallTsu = false;
  bool hasC = false;
  bool hasN = false;
  bool hasLongMark = false;
  for (const char16_t c : b) {
    hasSmallTsu |= IsSmallTsu(c);
    hasC |= c == u'c';
    hasN |= c == u'n';
    hasLongMark |= c == u'ー';
  }
  if (hasSmallTsu) {
    DoubleAfterSmallTsu(b, a);
    if (hepburnSpelling) TurnFirstLetters(a, u'c', u"c", u't');
    SpellOutSmallTsu(a, b);
  } else if (hasC && hepburnSpelling) {
    TurnFirstLetters(b, u'c', u"c", u't');
  }
  if (hasN && hepburnSpelling) TurnFirstLetters(b, u'n', u"mbp", u'm');
  if (hasLongMark && system == RomajiSystem::Nippon) ApplyInOrder(kCircumflexes, b, a);
  if (hasLongMark && system == RomajiSystem::Hepburn) ApplyInOrder(kMacrons, b, a);
  return b;
}

// A word of kana is cut into one element per code unit, so most conversions
// are of a single kana. Their results depend on nothing but the unit and the
// system, so the kana block's are worked out once, by the same steps, and
// copied from then on.
constexpr char16_t kSingleBlock = 0x3000;

bool InSingleBlock(char16_t c) { return (c & 0xFF00) == kSingleBlock; }

const std::u16string& SingleUnitRomaji(RomajiSystem system, char16_t c) {
  using Block = std::array<std::u16string, 256>;
  static const std::array<Block, 3> blocks = [] {
    std::array<Block, 3> results;
    for (const RomajiSystem member : {RomajiSystem::Nippon, RomajiSystem::Passport, RomajiSystem::Hepburn}) {
      const RomajiTable* table = RomajiTable::For(member);
      for (std::size_t i = 0; i < 256; ++i) {
        const auto unit = static_cast<char16_t>(kSingleBlock + i);
        results[static_cast<std::size_t>(member)][i] = Romanize({&unit, 1}, member, table);
      }
    }
    return results;
  }();
  return blocks[static_cast<std::size_t>(system)][c & 0xFF];
}

}  // namespace

std::u16string Utilities::ToRawRomaji(std::u16string_view text, RomajiSystem system) {
  const RomajiTable* table = RomajiTable::For(system);
  // A system outside the members has no table and must fail in the scan.
  if (text.size() == 1 && table != nullptr && InSingleBlock(text[0])) {
    return SingleUnitRomaji(system, text[0]);
  }
  return Romanize(text, system, table);
}

}  // namespace Yomi
