// Word lookup: every candidate word that begins at one position of a text.
//
// For a position, the tokenizer skips the code units that continue the SPACE
// category, then proposes (1) every dictionary word whose key is a prefix of
// the encoded text there, one node per token, and (2) unknown words made from
// the character categories: a group word over a run of one category, prefix
// words of one code unit up to the category's Length, and a one-unit fallback.
// It returns them as one chain through BeginNext, newest first; the search's
// tie-break among equally cheap words rests on that order.
//
// Ownership: it owns the dictionaries (sys.dic first, then user dictionaries),
// unk.dic, the copied unknown-word tokens per category and the character
// table; the load sequence fills them once and after that they are only read,
// so any number of lookups may run at once (none may overlap Dispose).
//
// Cost: one common-prefix search per dictionary into a fixed 512-result table
// on the stack, one category read per scanned code unit, and nodes from the
// caller's factory; nothing else is allocated. Surfaces are views into the
// text the caller passes (the lattice's own copy), one per match.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "analyzer/core/char_property.h"
#include "analyzer/core/dictionary.h"
#include "analyzer/core/encoded_text.h"
#include "analyzer/core/token.h"
#include "analyzer/node_stat.h"
#include "analyzer/parse_param.h"
#include "platform/encoding.h"
#include "platform/errors.h"

namespace Morph::Core {

template <class TNode>
class Tokenizer {
 public:
  // The furthest a lookup scans code units from its position.
  static constexpr std::ptrdiff_t kWindow = 65535;
  // Results of one common-prefix search that are used; longer matches beyond
  // these are dropped.
  static constexpr int kMaxResults = 512;

  Tokenizer() = default;
  Tokenizer(const Tokenizer&) = delete;
  Tokenizer& operator=(const Tokenizer&) = delete;
  ~Tokenizer() { Dispose(); }

  // Returns the head of a chain (through BeginNext) of new nodes that begin
  // at `at`, or null when only SPACE-category code units lie within the
  // window; nodeFactory() yields a zeroed, numbered node.
  template <class NodeFactory>
  TNode* Lookup(const EncodedText& text, TextCursor at, const ParseParam& param, NodeFactory&& nodeFactory) const {
    const char16_t* const begin = at.Unit();
    const char16_t* const end = text.UnitsEnd() - begin > kWindow ? begin + kWindow : text.UnitsEnd();

    CharInfo previous = SpaceInfo;
    CharInfo first{};
    TextCursor start = at;
    for (;; text.Advance(start)) {
      if (start.Unit() == end) return nullptr;
      first = CharTable.GetCharInfo(*start.Unit());
      if (!first.SharesCategoryWith(previous)) break;
      previous = first;
    }
    const char16_t* const word = start.Unit();

    const std::int32_t skipped = static_cast<std::int32_t>(word - begin);
    TNode* chain = nullptr;

    for (const Dictionary& dictionary : Dictionaries) {
      chain = LookupDictionary(dictionary, text, start, skipped, first, chain, nodeFactory);
    }
    if (chain != nullptr && !first.Invoke()) return chain;

    // The character table refuses a DefaultType that names no category, and
    // the load fills one token list per category, so this index is in range.
    const std::uint32_t category = first.DefaultType();
    const std::vector<Token>& tokens = UnkTokens[category];
    auto makeUnknown = [&](std::int32_t length) {
      const std::u16string_view surface(word, static_cast<std::size_t>(length));
      for (const Token& token : tokens) {
        chain = Link(nodeFactory(), token, surface, skipped, UnkDictionary.FeatureArea(),
                     NodeStat::UnknownWord, category, chain);
      }
    };

    const char16_t* groupEnd = nullptr;
    if (first.Group()) {
      // The group end decides only whether the run is short enough for a
      // group word and whether a prefix word repeats it, and no prefix word
      // reaches past first's Length. So the scan stops one unit past both
      // limits: a run that gets there makes no group word and equals no
      // prefix end, however far it goes on. Without that stop a long run of
      // one class is scanned again from every position in it.
      const std::int64_t reach = std::max<std::int64_t>(std::int64_t{param.MaxGroupLength} + 2, first.Length() + 1);
      const char16_t* const runLimit = end - word > reach ? word + reach : end;
      CharInfo last = first;
      const char16_t* run = word + 1;
      while (run < runLimit) {
        const CharInfo info = CharTable.GetCharInfo(*run);
        if (!info.SharesCategoryWith(last)) break;
        last = info;
        ++run;
      }
      groupEnd = run;
      if (run - (word + 1) <= param.MaxGroupLength) makeUnknown(static_cast<std::int32_t>(run - word));
    }

    const char16_t* prefixEnd = word + 1;
    for (std::uint32_t i = 1; i <= first.Length(); ++i) {
      // The group word already covers this length.
      if (prefixEnd == groupEnd) break;
      makeUnknown(static_cast<std::int32_t>(prefixEnd - word));
      if (prefixEnd == end) break;
      // Each further unit is compared with the first, not with its neighbour.
      if (!CharTable.GetCharInfo(*prefixEnd).SharesCategoryWith(first)) break;
      ++prefixEnd;
    }

    if (chain == nullptr) makeUnknown(1);
    return chain;
  }

  // Releases sys.dic, the user dictionaries and unk.dic, in that order;
  // idempotent.
  void Dispose() noexcept {
    if (disposed_) return;
    for (Dictionary& dictionary : Dictionaries) dictionary.Dispose();
    UnkDictionary.Dispose();
    disposed_ = true;
  }
  bool Disposed() const noexcept { return disposed_; }

  std::vector<Dictionary> Dictionaries;
  Dictionary UnkDictionary;
  // Per character category, by its index in char.bin: its unknown-word
  // tokens, copied out of unk.dic.
  std::vector<std::vector<Token>> UnkTokens;
  CharProperty CharTable;
  // The system dictionary's encoding; every node carries it.
  const Platform::Encoding* Encoding = &Platform::Encoding::Utf8();
  CharInfo SpaceInfo{};

 private:
  bool disposed_ = false;

  template <class NodeFactory>
  TNode* LookupDictionary(const Dictionary& dictionary, const EncodedText& text, TextCursor word, std::int32_t skipped,
                          CharInfo first, TNode* chain, NodeFactory& nodeFactory) const {
    std::array<SearchResult, kMaxResults> results;
    const std::span<const std::uint8_t> key = text.BytesFrom(word);
    const std::int32_t keyLength = key.size() > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(key.size());
    const int found = dictionary.Trie().CommonPrefixSearch(key.data(), keyLength, results.data(), kMaxResults);

    // Matches come shortest first, so one walk over the text turns every
    // match's byte length into code units.
    TextCursor matchEnd = word;
    const Token* tokenArea = dictionary.TokenArea();
    const std::uint8_t* featureArea = dictionary.FeatureArea();
    for (int k = 0; k < found; ++k) {
      const SearchResult& match = results[static_cast<std::size_t>(k)];
      while (matchEnd.Byte() - word.Byte() < match.Length && matchEnd.Unit() < text.UnitsEnd()) {
        text.Advance(matchEnd);
      }
      const std::u16string_view surface(word.Unit(), static_cast<std::size_t>(matchEnd.Unit() - word.Unit()));
      // Open has checked that every stored value names tokens inside the area.
      const std::uint32_t index = static_cast<std::uint32_t>(match.Value) >> 8;
      const std::uint32_t count = static_cast<std::uint32_t>(match.Value) & 0xFF;
      for (std::uint32_t t = 0; t < count; ++t) {
        chain = Link(nodeFactory(), tokenArea[index + t], surface, skipped, featureArea, NodeStat::KnownWord,
                     first.DefaultType(), chain);
      }
    }
    return chain;
  }

  TNode* Link(TNode* node, const Token& token, std::u16string_view surface, std::int32_t skipped,
              const std::uint8_t* featureArea, NodeStat stat, std::uint32_t charType, TNode* chain) const {
    node->Surface = surface;
    node->SurfaceLength = static_cast<std::int32_t>(surface.size());
    node->SpanLength = skipped + node->SurfaceLength;
    node->LCAttr = token.LcAttr;
    node->RCAttr = token.RcAttr;
    node->PosId = token.PosId;
    node->WCost = token.WCost;
    node->FeatureData = featureArea + token.Feature;
    node->FeatureEncoding = Encoding;
    node->Stat = stat;
    node->CharType = charType;
    node->BeginNext = chain;
    return node;
  }
};

}  // namespace Morph::Core
