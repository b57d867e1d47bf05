// The fixed-layout records of a binary dictionary file, shared by the
// analyzer, which reads them in place from a mapping, and the dictionary
// builder, which fills them and appends their bytes. Both sides use these
// very structs, so a layout change cannot reach one and miss the other.
//
// A file is a 72-byte header, then the double-array units (8 bytes each), the
// token records (16 bytes each) and the NUL-terminated feature texts, back to
// back, all little-endian. The token area starts at 72 plus a multiple of 8,
// so its records are read at 4-byte alignment.
//
// Header-only and free of project dependencies: the builder includes it
// without linking the analyzer library, which embeds the builder's output.
#pragma once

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

}  // namespace Morph::Core
