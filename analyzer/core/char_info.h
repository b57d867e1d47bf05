// The category entry of one UTF-16 code unit: 32 bits read as they lie in
// char.bin.
//
//   bits  0-17  Type         set of categories (bit k: category k)
//   bits 18-25  DefaultType  category that governs a word starting here
//   bits 26-29  Length       longest unknown word proposed by length
//   bit  30     Group        a run sharing a category is one unknown word
//   bit  31     Invoke       unknown words even where the dictionary has words
//
// A value type; every accessor is one shift and mask.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

namespace Morph::Core {

class CharInfo {
 public:
  constexpr CharInfo() noexcept = default;
  constexpr explicit CharInfo(std::uint32_t bits) noexcept : bits_(bits) {}

  constexpr std::uint32_t Bits() const noexcept { return bits_; }
  constexpr std::uint32_t Type() const noexcept { return bits_ & kTypeMask; }
  constexpr std::uint32_t DefaultType() const noexcept { return (bits_ >> 18) & 0xFF; }
  constexpr std::uint32_t Length() const noexcept { return (bits_ >> 26) & 0xF; }
  constexpr bool Group() const noexcept { return (bits_ >> 30) & 1; }
  constexpr bool Invoke() const noexcept { return (bits_ >> 31) & 1; }

  // True when the two code units belong to at least one common category.
  constexpr bool SharesCategoryWith(CharInfo other) const noexcept {
    return (bits_ & other.bits_ & kTypeMask) != 0;
  }

  std::string ToString() const;

  // Type has 18 bits, so categories from 18 on cannot be members of any set.
  static constexpr int kMaxCategories = 18;

 private:
  static constexpr std::uint32_t kTypeMask = (1u << kMaxCategories) - 1;

  std::uint32_t bits_ = 0;
};

static_assert(sizeof(CharInfo) == 4);
static_assert(std::is_trivially_copyable_v<CharInfo> && std::is_standard_layout_v<CharInfo>);

}  // namespace Morph::Core
