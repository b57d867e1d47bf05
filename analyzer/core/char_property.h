// The character table: the category names of char.bin and one CharInfo for
// every UTF-16 code unit from U+0000 to U+FFFE (U+FFFF has none).
//
// char.bin (dictionary_format.h) holds csize name fields and 65,535 entries, so
// its length is exactly 4 + 32 * csize + 262,140.
//
// Open reads the whole file once, sequentially, and closes it; the table then
// holds no file. Besides the length, Open refuses a negative or oversized
// csize before any name is read (so no name array is ever sized from a bad
// count), more categories than Type can mark, and an entry whose DefaultType
// names no category, so a lookup's DefaultType always indexes the category
// list. Read-only afterwards: lookups from any thread need no lock.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "analyzer/core/char_info.h"
#include "analyzer/core/dictionary_format.h"
#include "platform/file_io.h"

namespace Morph::Core {

class CharProperty {
 public:
  using NameField = CharCategoryName;
  static constexpr std::size_t kEntryCount = kCharEntryCount;

  // 65,535 zero entries and no names.
  CharProperty() : charInfos_(kEntryCount) {}

  void Open(const std::string& dicDir);
  // The same for char.bin already open for reading; `path` names it.
  void Open(Platform::FileHandle file, const std::string& path);

  // The entry of a code unit; U+FFFF raises IndexOutOfRangeError.
  CharInfo GetCharInfo(char16_t c) const {
    if (c >= kEntryCount) ThrowNoEntry();
    return charInfos_[c];
  }

  // The raw 32-byte name fields, in category-index order.
  const std::vector<NameField>& CategoryNames() const noexcept { return categoryNames_; }
  // A name: the bytes before the field's first NUL, or all 32 without one.
  static std::span<const std::uint8_t> NameBytes(const NameField& field) noexcept;

 private:
  [[noreturn]] static void ThrowNoEntry();

  std::vector<NameField> categoryNames_;
  std::vector<CharInfo> charInfos_;
};

}  // namespace Morph::Core
