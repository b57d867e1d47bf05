#include "converter/conversion_body.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory_resource>
#include <vector>

#include "converter/japanese_element.h"
#include "converter/text_type.h"
#include "converter/utilities.h"
#include "platform/errors.h"

namespace Yomi {
namespace {

using Divisions = std::vector<Division>;
using KanaField = std::u16string_view JapaneseElement::*;

constexpr bool IsSmallTsu(char16_t c) noexcept { return c == u'っ' || c == u'ッ'; }

// The sokuon of a word ending in a small tsu is written as the first letter of
// the next romaji, doubled. A romaji that is empty has no letter to double, so
// the carry waits for the next one that has.
class SmallTsuCarry {
 public:
  void Set() noexcept { set_ = true; }

  // The code unit to write before `romaji`: its first one when the carry is
  // set, which the carry then spends; nothing otherwise.
  std::u16string_view Take(std::u16string_view romaji) noexcept {
    if (!set_ || romaji.empty()) return {};
    set_ = false;
    return romaji.substr(0, 1);
  }

 private:
  bool set_ = false;
};

struct Delimiters {
  std::u16string_view start;
  std::u16string_view end;
};

void AppendRuby(std::u16string& out, std::u16string_view base, std::u16string_view readingHead,
                std::u16string_view reading, const Delimiters& delimiters) {
  out += u"<ruby>";
  out += base;
  out += u"<rp>";
  out += delimiters.start;
  out += u"</rp><rt>";
  out += readingHead;
  out += reading;
  out += u"</rt><rp>";
  out += delimiters.end;
  out += u"</rp></ruby>";
}

void WriteKanaReadings(const Divisions& divisions, To to, bool spaced, std::u16string& out) {
  for (const Division& division : divisions) {
    for (const JapaneseElement& element : division) {
      if (to == To::Katakana) {
        for (char16_t c : element.HiraganaReading) out.push_back(Utilities::ToRawKatakana(c));
      } else {
        out += element.HiraganaReading;
      }
    }
    if (spaced) out.push_back(u' ');
  }
}

// Always Hepburn, whatever system the call carries: the readings-only layouts
// romanize the joined hiragana, not the elements' romaji.
//
// A word ending in a small tsu while the carry is already set (two such words
// in a row) spends the carry on its own first letter and then sets it again:
// each sokuon is kept as a doubled letter, none is dropped.
void WriteRomajiReadings(const Divisions& divisions, bool spaced, std::u16string& out) {
  SmallTsuCarry carry;
  std::u16string joined;
  for (const Division& division : divisions) {
    // The final small tsu is the last element; it is written as the carry
    // instead of as "tsu".
    const std::size_t count = division.size() - (division.EndsWithSmallTsu && division.size() > 0 ? 1 : 0);
    joined.clear();
    for (std::size_t i = 0; i < count; ++i) joined += division[i].HiraganaReading;
    const std::u16string romaji = Utilities::ToRawRomaji(joined, RomajiSystem::Hepburn);
    out += carry.Take(romaji);
    out += romaji;
    if (division.EndsWithSmallTsu) {
      carry.Set();
    } else if (spaced) {
      out.push_back(u' ');
    }
  }
}

// `reading(element)` gives the reading of a kanji element in the output
// script; only kanji elements are asked, so romaji is made for them alone.
template <class Reading>
void WriteOkurigana(const Divisions& divisions, Reading reading, const Delimiters& delimiters,
                    std::u16string& out) {
  for (const Division& division : divisions) {
    for (const JapaneseElement& element : division) {
      out += element.Text;
      if (element.Kind != TextType::PureKanji) continue;
      out += delimiters.start;
      out += reading(element);
      out += delimiters.end;
    }
  }
}

void WriteFurigana(const Divisions& divisions, KanaField reading, const Delimiters& delimiters,
                   std::u16string& out) {
  for (const Division& division : divisions) {
    for (const JapaneseElement& element : division) {
      if (element.Kind == TextType::PureKanji) {
        AppendRuby(out, element.Text, {}, element.*reading, delimiters);
      } else {
        out += element.Text;
      }
    }
  }
}

// Every element gets a ruby group, kana and punctuation too, except a small
// tsu, which stands alone and becomes the doubled first letter of the next
// group's reading.
void WriteRomajiFurigana(const Divisions& divisions, const Delimiters& delimiters, std::u16string& out) {
  SmallTsuCarry carry;
  for (const Division& division : divisions) {
    for (const JapaneseElement& element : division) {
      if (element.Kind != TextType::PureKanji && !element.Text.empty() && IsSmallTsu(element.Text.back())) {
        out.push_back(element.Text.back());
        carry.Set();
        continue;
      }
      const std::u16string romaji = element.RomajiReading();
      AppendRuby(out, element.Text, carry.Take(romaji), romaji, delimiters);
    }
  }
}

KanaField KanaReadingOf(To to) noexcept {
  return to == To::Katakana ? &JapaneseElement::KatakanaReading : &JapaneseElement::HiraganaReading;
}

// Each word's feature bytes lie somewhere in the dictionary, seldom in the
// cache: asked for one word at a time, every miss would wait for the one
// before. Asked for several words ahead of their decoding, they arrive
// together; a fixed distance keeps them from leaving the cache again before
// they are read, however long the line.
constexpr std::size_t kFeaturesAhead = 16;

// A feature text is rarely longer than two cache lines.
void PrefetchFeature(const Morph::Specialized::IpaDicNode& node) noexcept {
  if (node.FeatureData == nullptr) return;
  __builtin_prefetch(node.FeatureData);
  __builtin_prefetch(node.FeatureData + 64);
}

bool IsMember(To to) noexcept { return to == To::Hiragana || to == To::Katakana || to == To::Romaji; }

bool IsMember(Mode mode) noexcept {
  return mode == Mode::Plain || mode == Mode::Spaced || mode == Mode::Okurigana || mode == Mode::Furigana;
}

}  // namespace

Division ToDivision(const Morph::Specialized::IpaDicNode& node, RomajiSystem system) {
  return Division(node, Utilities::GetTextType(node.Surface), system);
}

std::u16string ConversionBody(const Morph::Specialized::IpaDicTagger& tagger,
                              std::optional<std::u16string_view> text, To to, Mode mode,
                              RomajiSystem system, std::u16string_view delimiterStart,
                              std::u16string_view delimiterEnd) {
  if (!text) throw Platform::ArgumentNullError("text");
  // The tagger counts code units in 32 bits; a longer text must not be
  // analyzed as a silently shortened one.
  if (text->size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    throw Platform::ArgumentOutOfRangeError("length");
  }
  const char16_t* chars = text->empty() ? u"" : text->data();
  const auto words = tagger.Parse(chars, static_cast<std::int32_t>(text->size()));

  // Every division's texts and elements come from this one store, freed as
  // a whole with the call: a word then costs no allocation of its own. The
  // first block (taken only when a word needs it) is sized by the text, as a
  // word keeps a few hundred bytes for every two or three code units, within
  // a bound past which the store grows block by block.
  std::pmr::monotonic_buffer_resource storage(std::min<std::size_t>(text->size() * 256 + 4096, 1 << 20));
  Divisions divisions;
  divisions.reserve(words.size());
  // Made in place, as ToDivision makes them, so no division is moved.
  const std::size_t count = words.size();
  for (std::size_t i = 0; i < std::min(count, kFeaturesAhead); ++i) PrefetchFeature(*words[i]);
  for (std::size_t i = 0; i < count; ++i) {
    if (i + kFeaturesAhead < count) PrefetchFeature(*words[i + kFeaturesAhead]);
    const Morph::Specialized::IpaDicNode& node = *words[i];
    divisions.emplace_back(node, Utilities::GetTextType(node.Surface), system, &storage);
  }

  if (!IsMember(to) || !IsMember(mode)) return {};

  const Delimiters delimiters{delimiterStart, delimiterEnd};
  std::u16string out;
  // Room for the text and about as much again for readings and delimiters,
  // so most lines are written without growing the string.
  out.reserve(text->size() * 2 + 16);
  switch (mode) {
    case Mode::Plain:
    case Mode::Spaced:
      if (to == To::Romaji) {
        WriteRomajiReadings(divisions, mode == Mode::Spaced, out);
      } else {
        WriteKanaReadings(divisions, to, mode == Mode::Spaced, out);
      }
      break;
    case Mode::Okurigana:
      if (to == To::Romaji) {
        WriteOkurigana(divisions, [](const JapaneseElement& e) { return e.RomajiReading(); }, delimiters, out);
      } else {
        const KanaField field = KanaReadingOf(to);
        WriteOkurigana(divisions, [field](const JapaneseElement& e) { return e.*field; }, delimiters, out);
      }
      break;
    case Mode::Furigana:
      if (to == To::Romaji) {
        WriteRomajiFurigana(divisions, delimiters, out);
      } else {
        WriteFurigana(divisions, KanaReadingOf(to), delimiters, out);
      }
      break;
  }
  return out;
}

}  // namespace Yomi
