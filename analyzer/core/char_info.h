// The category entry of one UTF-16 code unit: the 32 bits of char.bin's entry
// (laid out in dictionary_format.h), read as they lie.
//
// A value type; every accessor is one shift and mask.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "analyzer/core/dictionary_format.h"

namespace Morph::Core {

class CharInfo {
 public:
  constexpr CharInfo() noexcept = default;
  constexpr explicit CharInfo(std::uint32_t bits) noexcept : bits_(bits) {}

  constexpr std::uint32_t Bits() const noexcept { return bits_; }
  constexpr std::uint32_t Type() const noexcept { return bits_ & B::kTypeMask; }
  constexpr std::uint32_t DefaultType() const noexcept { return (bits_ >> B::kDefaultTypeShift) & B::kDefaultTypeMask; }
  constexpr std::uint32_t Length() const noexcept { return (bits_ >> B::kLengthShift) & B::kMaxLength; }
  constexpr bool Group() const noexcept { return (bits_ >> B::kGroupShift) & 1; }
  constexpr bool Invoke() const noexcept { return (bits_ >> B::kInvokeShift) & 1; }

  // True when the two code units belong to at least one common category.
  constexpr bool SharesCategoryWith(CharInfo other) const noexcept {
    return (bits_ & other.bits_ & B::kTypeMask) != 0;
  }

  std::string ToString() const;

 private:
  using B = CharEntryBits;

  std::uint32_t bits_ = 0;
};

static_assert(sizeof(CharInfo) == 4);
static_assert(std::is_trivially_copyable_v<CharInfo> && std::is_standard_layout_v<CharInfo>);

}  // namespace Morph::Core
