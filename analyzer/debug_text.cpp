/*
 * Formats numbers with to_chars into a stack buffer and widens them through AppendAscii, which
 * every other function here ends in.
 */
#include "analyzer/debug_text.h"

#include <charconv>

namespace Morph::DebugText {

void AppendAscii(std::u16string& out, std::string_view text) {
  // Without the unsigned char step, a negative char would sign-extend: byte 0xE9 would become
  // U+FFE9 instead of U+00E9.
  for (const char c : text) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
}

void AppendInteger(std::u16string& out, std::int64_t value) {
  // The longest value, -9223372036854775808, needs 20 characters.
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  AppendAscii(out, std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

void AppendFloat(std::u16string& out, float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  AppendAscii(out, std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

void AppendBool(std::u16string& out, bool value) { AppendAscii(out, value ? "True" : "False"); }

}  // namespace Morph::DebugText
