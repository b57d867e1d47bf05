// Pieces of the analyzer's debug texts: ASCII labels and numbers appended to
// a UTF-16 string, numbers formatted independently of any locale, floats in
// the shortest form that reads back as the same value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Morph::DebugText {

void AppendAscii(std::u16string& out, std::string_view text);
void AppendInteger(std::u16string& out, std::int64_t value);
void AppendFloat(std::u16string& out, float value);
void AppendBool(std::u16string& out, bool value);

}  // namespace Morph::DebugText
