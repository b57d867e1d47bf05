// Kana to romaji: a head step per system, a longest-key table scan, then
// rewrites on the whole romaji text. The rewrites see Latin letters that the
// input already held just like those the table produced, so they cannot be
// folded into the scan.
//
// Each rewrite is a literal left-to-right replacement without overlap, which
// is exactly what the patterns of this conversion match; no regex engine is
// needed. Work alternates between two buffers, so a call allocates a handful
// of strings whatever the length of the text.
#include <string>
#include <string_view>

#include "converter/romaji_table.h"
#include "converter/utilities.h"
#include "platform/errors.h"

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

void HeadStep(std::u16string_view text, RomajiSystem system, std::u16string& out) {
  out.clear();
  switch (system) {
    case RomajiSystem::Nippon:
    case RomajiSystem::Hepburn:
      for (std::size_t i = 0; i < text.size(); ++i) {
        out.push_back(text[i]);
        if ((text[i] == u'ん' || text[i] == u'ン') && i + 1 < text.size() &&
            OpensSyllableAfterN(text[i + 1])) {
          out.push_back(u'\'');
        }
      }
      return;
    case RomajiSystem::Passport:
      for (const char16_t c : text) {
        if (c != u'ー') out.push_back(c);
      }
      return;
  }
  out.assign(text);
}

// Every two-unit key of the three tables ends in a small vowel, ya, yu, yo
// or wa; testing for one first spares a hash lookup at nearly every position.
constexpr bool MayCloseKey(char16_t c) {
  constexpr std::u16string_view kSmall = u"ぁぃぅぇぉゃゅょゎァィゥェォャュョヮ";
  return kSmall.find(c) != std::u16string_view::npos;
}

void TableScan(std::u16string_view text, const RomajiTable* table, std::u16string& out) {
  out.clear();
  std::size_t i = 0;
  while (i < text.size()) {
    if (table == nullptr) throw Platform::KeyNotFoundError();
    if (i + 1 < text.size() && MayCloseKey(text[i + 1])) {
      if (const std::u16string* value = table->FindPair(text[i], text[i + 1])) {
        out.append(*value);
        i += 2;
        continue;
      }
    }
    if (const std::u16string* value = table->FindSingle(text[i])) {
      out.append(*value);
    } else {
      out.push_back(text[i]);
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

// Rewrites `text` in place through `scratch`; a text without the pattern is
// left alone, which is the common case for every rule but the table scan.
void ReplaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to,
                std::u16string& scratch) {
  std::size_t hit = text.find(from);
  if (hit == std::u16string::npos) return;
  scratch.clear();
  std::size_t done = 0;
  while (hit != std::u16string::npos) {
    scratch.append(text, done, hit - done);
    scratch.append(to);
    done = hit + from.size();
    hit = text.find(from, done);
  }
  scratch.append(text, done);
  text.swap(scratch);
}

struct Rewrite {
  std::u16string_view from;
  std::u16string_view to;
};

constexpr Rewrite kAssimilatedN[] = {{u"nm", u"mm"}, {u"nb", u"mb"}, {u"np", u"mp"}};
constexpr Rewrite kCircumflexes[] = {
    {u"aー", u"â"}, {u"iー", u"î"}, {u"uー", u"û"}, {u"eー", u"ê"}, {u"oー", u"ô"}};
constexpr Rewrite kMacrons[] = {
    {u"aー", u"ā"}, {u"iー", u"ī"}, {u"uー", u"ū"}, {u"eー", u"ē"}, {u"oー", u"ō"}};

template <std::size_t N>
void ApplyInOrder(const Rewrite (&rules)[N], std::u16string& text, std::u16string& scratch) {
  for (const Rewrite& rule : rules) ReplaceAll(text, rule.from, rule.to, scratch);
}

}  // namespace

std::u16string Utilities::ToRawRomaji(std::u16string_view text, RomajiSystem system) {
  const RomajiTable* table = RomajiTable::For(system);
  const bool hepburnSpelling = system == RomajiSystem::Hepburn || system == RomajiSystem::Passport;

  std::u16string a;
  std::u16string b;
  HeadStep(text, system, a);
  TableScan(a, table, b);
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
    if (hepburnSpelling) ReplaceAll(a, u"cc", u"tc", b);
    SpellOutSmallTsu(a, b);
  } else if (hasC && hepburnSpelling) {
    ReplaceAll(b, u"cc", u"tc", a);
  }
  if (hasN && hepburnSpelling) ApplyInOrder(kAssimilatedN, b, a);
  if (hasLongMark && system == RomajiSystem::Nippon) ApplyInOrder(kCircumflexes, b, a);
  if (hasLongMark && system == RomajiSystem::Hepburn) ApplyInOrder(kMacrons, b, a);
  return b;
}

}  // namespace Yomi
