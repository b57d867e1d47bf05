// What a binary dictionary file is for, as its header's `type` says. The
// field is read as any 32-bit number; only these three are meaningful.
#pragma once

#include <cstdint>

namespace Morph::Core {

enum class DictionaryType : std::uint32_t {
  SystemDic = 0,
  UserDic = 1,
  UnkDic = 2,
};

}  // namespace Morph::Core
