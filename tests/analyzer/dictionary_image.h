// Test-only makers of small binary dictionaries: a double array laid out from
// a map of keys, and whole dictionary files around it, so that every check of
// Open can be shown on a file whose every byte the test controls.
#pragma once

#include "analyzer/core/dictionary.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace TestSupport {

using Morph::Core::DictionaryHeader;
using Morph::Core::DoubleArrayUnit;
using Morph::Core::Token;

// Places each node at the lowest free base (from 1, every base distinct, so
// no two nodes can claim one unit's Check). Free units are {0, 0}: no node
// has base 0, so they never match.
class DoubleArrayMaker {
 public:
  static std::vector<DoubleArrayUnit> Make(const std::map<std::string, std::int32_t>& keys) {
    DoubleArrayMaker maker;
    maker.entries_.assign(keys.begin(), keys.end());
    maker.Ensure(1);
    maker.used_[0] = true;
    maker.units_[0].Base = maker.entries_.empty() ? 1 : maker.Place(0, maker.entries_.size(), 0);
    return maker.units_;
  }

 private:
  void Ensure(std::size_t size) {
    if (units_.size() < size) {
      units_.resize(size, DoubleArrayUnit{0, 0});
      used_.resize(size, false);
    }
  }
  bool Free(std::size_t index) {
    Ensure(index + 1);
    return !used_[index];
  }

  // Lays out the node of the keys [lo, hi), which share their first `depth`
  // bytes; returns its base.
  std::int32_t Place(std::size_t lo, std::size_t hi, std::size_t depth) {
    const bool holdsValue = entries_[lo].first.size() == depth;
    std::vector<std::pair<std::uint8_t, std::pair<std::size_t, std::size_t>>> children;
    for (std::size_t i = holdsValue ? lo + 1 : lo; i < hi;) {
      const auto byte = static_cast<std::uint8_t>(entries_[i].first[depth]);
      std::size_t j = i;
      while (j < hi && static_cast<std::uint8_t>(entries_[j].first[depth]) == byte) ++j;
      children.push_back({byte, {i, j}});
      i = j;
    }
    std::uint32_t base = 1;
    for (;; ++base) {
      if (bases_.count(base) || (holdsValue && !Free(base))) continue;
      if (std::all_of(children.begin(), children.end(),
                      [&](const auto& child) { return Free(base + child.first + 1u); })) {
        break;
      }
    }
    bases_.insert(base);
    if (holdsValue) {
      used_[base] = true;
      units_[base] = {-1 - entries_[lo].second, base};
    }
    for (const auto& child : children) {
      used_[base + child.first + 1u] = true;
      units_[base + child.first + 1u].Check = base;
    }
    for (const auto& [byte, range] : children) {
      const std::int32_t target = Place(range.first, range.second, depth + 1);
      units_[base + byte + 1u].Base = target;
    }
    return static_cast<std::int32_t>(base);
  }

  std::vector<std::pair<std::string, std::int32_t>> entries_;
  std::vector<DoubleArrayUnit> units_;
  std::vector<bool> used_;
  std::set<std::uint32_t> bases_;
};

struct WordEntry {
  std::uint16_t lcAttr;
  std::uint16_t rcAttr;
  std::uint16_t posId;
  std::int16_t wCost;
  std::string feature;
};

// A dictionary file's parts, editable before they become bytes.
struct DictionaryImage {
  DictionaryHeader header{};
  std::vector<DoubleArrayUnit> units;
  std::vector<Token> tokens;
  std::vector<std::uint8_t> features;

  // Keys in byte order take consecutive runs of tokens; every feature text is
  // stored once per token, NUL-terminated.
  static DictionaryImage Make(const std::map<std::string, std::vector<WordEntry>>& words,
                              std::uint32_t type = 0, const std::string& charset = "UTF-8") {
    DictionaryImage image;
    std::map<std::string, std::int32_t> values;
    for (const auto& [key, entries] : words) {
      values[key] = static_cast<std::int32_t>((image.tokens.size() << 8) | entries.size());
      for (const WordEntry& entry : entries) {
        image.tokens.push_back({entry.lcAttr, entry.rcAttr, entry.posId, entry.wCost,
                                static_cast<std::uint32_t>(image.features.size()), 0});
        image.features.insert(image.features.end(), entry.feature.begin(), entry.feature.end());
        image.features.push_back(0);
      }
    }
    image.units = DoubleArrayMaker::Make(values);
    image.header.Version = DictionaryHeader::kVersion;
    image.header.Type = type;
    image.header.LSize = 1316;
    image.header.RSize = 1316;
    image.SetCharset(charset);
    image.FitSizes();
    return image;
  }

  void SetCharset(const std::string& name) {
    std::memset(header.Charset, 0, sizeof header.Charset);
    std::memcpy(header.Charset, name.data(), std::min(name.size(), sizeof header.Charset));
  }

  // Header sizes that describe the parts as they are.
  void FitSizes() {
    header.LexSize = static_cast<std::uint32_t>(tokens.size());
    header.DSize = static_cast<std::uint32_t>(units.size() * sizeof(DoubleArrayUnit));
    header.TSize = static_cast<std::uint32_t>(tokens.size() * sizeof(Token));
    header.FSize = static_cast<std::uint32_t>(features.size());
  }

  // The file's bytes; `magic` is made to agree with their count.
  std::vector<std::uint8_t> Bytes() const {
    std::vector<std::uint8_t> bytes(sizeof header);
    Append(bytes, units.data(), units.size() * sizeof(DoubleArrayUnit));
    Append(bytes, tokens.data(), tokens.size() * sizeof(Token));
    Append(bytes, features.data(), features.size());
    DictionaryHeader out = header;
    out.Magic = static_cast<std::uint32_t>(bytes.size()) ^ DictionaryHeader::kMagicMask;
    std::memcpy(bytes.data(), &out, sizeof out);
    return bytes;
  }

  // Rewrites the magic of finished bytes after a test has edited their length.
  static void FixMagic(std::vector<std::uint8_t>& bytes) {
    const std::uint32_t magic = static_cast<std::uint32_t>(bytes.size()) ^ DictionaryHeader::kMagicMask;
    std::memcpy(bytes.data(), &magic, sizeof magic);
  }

 private:
  static void Append(std::vector<std::uint8_t>& bytes, const void* data, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    bytes.insert(bytes.end(), p, p + size);
  }
};

}  // namespace TestSupport
