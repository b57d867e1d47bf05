// One code unit's expected category entry, field by field, and the check of a
// table of them, shared by the tests of hand-made and built char.bin files.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <span>

#include "analyzer/core/char_property.h"

namespace TestSupport {

struct ExpectedCharInfo {
  char16_t c;
  std::uint32_t type, defaultType, length;
  bool group, invoke;
};

inline void ExpectCharInfos(const Morph::Core::CharProperty& table,
                            std::span<const ExpectedCharInfo> cases) {
  for (const auto& e : cases) {
    const Morph::Core::CharInfo info = table.GetCharInfo(e.c);
    EXPECT_EQ(info.Type(), e.type) << int(e.c);
    EXPECT_EQ(info.DefaultType(), e.defaultType) << int(e.c);
    EXPECT_EQ(info.Length(), e.length) << int(e.c);
    EXPECT_EQ(info.Group(), e.group) << int(e.c);
    EXPECT_EQ(info.Invoke(), e.invoke) << int(e.c);
  }
}

}  // namespace TestSupport
