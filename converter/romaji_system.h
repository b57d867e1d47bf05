// The three ways of writing kana in Latin letters. Callers pass plain 32-bit
// values, so a value outside the members can arrive and must be handled where
// the system is used, not assumed away here.
#pragma once

#include <cstdint>

namespace Yomi {

enum class RomajiSystem : std::int32_t {
  Nippon = 0,
  Passport = 1,
  Hepburn = 2,
};

}  // namespace Yomi
