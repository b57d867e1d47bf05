// One romaji system's table: keys of one or two UTF-16 code units, each
// mapping to the Latin text that replaces it.
//
// The three tables are constant data, built once on first use (thread-safe
// static initialisation) and afterwards only read, so every conversion on any
// thread shares them. One- and two-unit keys live in separate maps: a packed
// single key space would let a pair starting with U+0000 alias a single key.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

#include "converter/romaji_system.h"

namespace Yomi {

class RomajiTable {
 public:
  // The table of a member of RomajiSystem; null for any other value, which the
  // caller turns into a failed lookup only when it has something to look up.
  static const RomajiTable* For(RomajiSystem system);

  const std::u16string* FindPair(char16_t first, char16_t second) const {
    return Find(pairs_, (static_cast<char32_t>(first) << 16) | second);
  }
  const std::u16string* FindSingle(char16_t c) const { return Find(singles_, c); }

  std::size_t size() const noexcept { return pairs_.size() + singles_.size(); }

 private:
  static RomajiTable Build(RomajiSystem system);
  void Add(std::u16string_view key, std::u16string value);

  using Map = std::unordered_map<char32_t, std::u16string>;
  static const std::u16string* Find(const Map& map, char32_t key) {
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
  }

  Map pairs_;
  Map singles_;
};

}  // namespace Yomi
