// One romaji system's table: keys of one or two UTF-16 code units, each
// mapping to the Latin text that replaces it.
//
// The three tables are constant data, built once on first use (thread-safe
// static initialisation) and afterwards only read, so every conversion on any
// thread shares them. One- and two-unit keys live in separate maps: a packed
// single key space would let a pair starting with U+0000 alias a single key.
//
// Every code unit of a text is looked up as a single key, so those lookups go
// through direct pages instead of hashing: all single keys lie in the three
// 256-unit blocks U+2000, U+3000 and U+FF00 (punctuation, kana, full-width
// forms), and each block has a page of pointers to the map's values, which
// never move once the table is built.
#pragma once

#include <array>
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
  const std::u16string* FindSingle(char16_t c) const {
    const int page = PageOf(c);
    return page < 0 ? nullptr : pages_[static_cast<std::size_t>(page)][c & 0xFF];
  }

  std::size_t size() const noexcept { return pairs_.size() + singles_.size(); }

  // The pages point into the maps' nodes, which a move carries along and a
  // copy would not.
  RomajiTable(RomajiTable&&) noexcept = default;
  RomajiTable(const RomajiTable&) = delete;
  RomajiTable& operator=(const RomajiTable&) = delete;

 private:
  RomajiTable() = default;
  static RomajiTable Build(RomajiSystem system);
  void Add(std::u16string_view key, std::u16string value);

  using Map = std::unordered_map<char32_t, std::u16string>;
  static const std::u16string* Find(const Map& map, char32_t key) {
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
  }

  static constexpr int PageOf(char16_t c) {
    switch (c >> 8) {
      case 0x20: return 0;
      case 0x30: return 1;
      case 0xFF: return 2;
      default: return -1;
    }
  }

  Map pairs_;
  Map singles_;
  std::array<std::array<const std::u16string*, 256>, 3> pages_{};
};

}  // namespace Yomi
