// On-disk records of the binary dictionary format, as the builder writes them.
//
// A dictionary file is a 72-byte header, then the double-array units, the
// 16-byte token records and the NUL-terminated feature texts, back to back.
// The structs below are the exact byte images of the header, a unit and a
// token on a little-endian machine; the builder fills them and appends their
// bytes, so their size and field offsets must never drift.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

namespace Morph::Build {

static_assert(std::endian::native == std::endian::little,
              "records are written as their in-memory bytes");

inline constexpr std::uint32_t kDictionaryVersion = 102;
inline constexpr std::uint32_t kMagicMask = 0xEF718F77;

enum class DictionaryType : std::uint32_t { SystemDic = 0, UserDic = 1, UnkDic = 2 };

struct DictionaryHeader {
  std::uint32_t magic;
  std::uint32_t version;
  std::uint32_t type;
  std::uint32_t lexsize;
  std::uint32_t lsize;
  std::uint32_t rsize;
  std::uint32_t dsize;
  std::uint32_t tsize;
  std::uint32_t fsize;
  std::uint32_t dummy;
  char charset[32];
};
static_assert(sizeof(DictionaryHeader) == 72);
static_assert(offsetof(DictionaryHeader, dsize) == 24);
static_assert(offsetof(DictionaryHeader, charset) == 40);

// Base is the target node's base for a transition unit, or -value-1 for an
// end-of-key unit; Check is the base of the node that owns the unit.
struct Unit {
  std::int32_t Base;
  std::uint32_t Check;
};
static_assert(sizeof(Unit) == 8);
static_assert(offsetof(Unit, Check) == 4);

struct TokenRecord {
  std::uint16_t LcAttr;
  std::uint16_t RcAttr;
  std::uint16_t PosId;
  std::int16_t WCost;
  std::uint32_t Feature;
  std::uint32_t Compound;
};
static_assert(sizeof(TokenRecord) == 16);
static_assert(offsetof(TokenRecord, WCost) == 6);
static_assert(offsetof(TokenRecord, Feature) == 8);

}  // namespace Morph::Build
