// The fixed layouts of the binary dictionary files, shared by the analyzer,
// which reads them (in place from a mapping, or copied once), and the
// dictionary builder, which fills them and appends their bytes. Both sides use
// these very definitions, so a layout change cannot reach one and miss the
// other. Every file is little-endian.
//
// sys.dic and unk.dic: a 72-byte header, then the double-array units (8 bytes
// each), the token records (16 bytes each) and the NUL-terminated feature
// texts, back to back. The token area starts at 72 plus a multiple of 8, so
// its records are read at 4-byte alignment.
//
// char.bin: an i32 category count; that many 32-byte name fields (ASCII,
// NUL-padded); one 32-bit entry per UTF-16 code unit from U+0000 to U+FFFE.
//
// matrix.bin: a 4-byte header of the two sides, then lsize * rsize signed
// 16-bit connection costs.
//
// Header-only and free of project dependencies: the builder includes it
// without linking the analyzer library, which embeds the builder's output.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace Morph::Core {

static_assert(std::endian::native == std::endian::little,
              "dictionary records are read and written as their in-memory bytes");

struct DictionaryHeader {
  std::uint32_t Magic;  // the file's length XOR kMagicMask
  std::uint32_t Version;
  std::uint32_t Type;
  std::uint32_t LexSize;
  std::uint32_t LSize;
  std::uint32_t RSize;
  std::uint32_t DSize;
  std::uint32_t TSize;
  std::uint32_t FSize;
  std::uint32_t Dummy;
  std::uint8_t Charset[32];  // ASCII, NUL-terminated, NUL-padded

  static constexpr std::uint32_t kMagicMask = 0xEF718F77;
  static constexpr std::uint32_t kVersion = 102;
};

static_assert(sizeof(DictionaryHeader) == 72);
static_assert(offsetof(DictionaryHeader, Version) == 4);
static_assert(offsetof(DictionaryHeader, LexSize) == 12);
static_assert(offsetof(DictionaryHeader, DSize) == 24);
static_assert(offsetof(DictionaryHeader, FSize) == 32);
static_assert(offsetof(DictionaryHeader, Charset) == 40);
static_assert(std::is_trivially_copyable_v<DictionaryHeader>);

// Base is the target node's base for a transition unit, or -1 - value for an
// end-of-key unit; Check is the base of the node that owns the unit.
struct DoubleArrayUnit {
  std::int32_t Base;
  std::uint32_t Check;
};

static_assert(sizeof(DoubleArrayUnit) == 8);
static_assert(offsetof(DoubleArrayUnit, Base) == 0);
static_assert(offsetof(DoubleArrayUnit, Check) == 4);
static_assert(std::is_trivially_copyable_v<DoubleArrayUnit>);

// The data of one word of one key. The analyzer's `Token` adds its debug
// text on top, without changing the layout.
struct TokenRecord {
  std::uint16_t LcAttr;    // left context id
  std::uint16_t RcAttr;    // right context id
  std::uint16_t PosId;     // part-of-speech id
  std::int16_t WCost;      // word cost
  std::uint32_t Feature;   // offset of the feature text in the feature area
  std::uint32_t Compound;  // never read by the analysis
};

static_assert(sizeof(TokenRecord) == 16);
static_assert(alignof(TokenRecord) == 4);
static_assert(offsetof(TokenRecord, LcAttr) == 0);
static_assert(offsetof(TokenRecord, RcAttr) == 2);
static_assert(offsetof(TokenRecord, PosId) == 4);
static_assert(offsetof(TokenRecord, WCost) == 6);
static_assert(offsetof(TokenRecord, Feature) == 8);
static_assert(offsetof(TokenRecord, Compound) == 12);
static_assert(std::is_trivially_copyable_v<TokenRecord> && std::is_standard_layout_v<TokenRecord>);

// char.bin has an entry for every UTF-16 code unit but U+FFFF, and a name
// field for every category.
inline constexpr std::size_t kCharEntryCount = 0xFFFF;
using CharCategoryName = std::array<std::uint8_t, 32>;

// The bits of one char.bin entry:
//
//   bits  0-17  Type         set of categories (bit k: category k)
//   bits 18-25  DefaultType  category that governs a word starting here
//   bits 26-29  Length       longest unknown word proposed by length
//   bit  30     Group        a run sharing a category is one unknown word
//   bit  31     Invoke       unknown words even where the dictionary has words
struct CharEntryBits {
  // Type has 18 bits, so categories from 18 on cannot be members of any set.
  static constexpr int kMaxCategories = 18;
  static constexpr std::uint32_t kTypeMask = (std::uint32_t{1} << kMaxCategories) - 1;
  static constexpr int kDefaultTypeShift = 18;
  static constexpr std::uint32_t kDefaultTypeMask = 0xFF;
  static constexpr int kLengthShift = 26;
  static constexpr std::uint32_t kMaxLength = 0xF;
  static constexpr int kGroupShift = 30;
  static constexpr int kInvokeShift = 31;
};

// The entry of the given fields; each must fit its bits.
constexpr std::uint32_t PackCharEntry(std::uint32_t type, std::uint32_t defaultType, std::uint32_t length, bool group,
                                      bool invoke) noexcept {
  using B = CharEntryBits;
  return type | defaultType << B::kDefaultTypeShift | length << B::kLengthShift |
         std::uint32_t{group} << B::kGroupShift | std::uint32_t{invoke} << B::kInvokeShift;
}

static_assert(PackCharEntry(CharEntryBits::kTypeMask, CharEntryBits::kDefaultTypeMask, CharEntryBits::kMaxLength,
                            true, true) == 0xFFFFFFFF);
static_assert(PackCharEntry(0, 0, 0, false, true) == 0x80000000);

// The head of matrix.bin.
struct MatrixHeader {
  std::uint16_t LSize;
  std::uint16_t RSize;
};

static_assert(sizeof(MatrixHeader) == 4);
static_assert(offsetof(MatrixHeader, RSize) == 2);

// The cost of a left word with right-context id `leftRc` followed by a right
// word with left-context id `rightLc` is entry rightLc * lsize + leftRc: the
// left id varies fastest, and one right id's entries form a row.
constexpr std::uint32_t MatrixEntryIndex(std::uint16_t lsize, std::uint16_t leftRc, std::uint16_t rightLc) noexcept {
  return std::uint32_t{lsize} * rightLc + leftRc;
}

// The whole length of matrix.bin.
constexpr std::uint64_t MatrixFileLength(std::uint16_t lsize, std::uint16_t rsize) noexcept {
  return sizeof(MatrixHeader) + sizeof(std::int16_t) * std::uint64_t{lsize} * rsize;
}

}  // namespace Morph::Core
