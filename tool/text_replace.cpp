/*
 * Applies a table to a string in place, pair by pair, and counts non-overlapping matches.
 */
#include "tool/text_replace.h"

#include "platform/replace_all.h"

namespace Harvel::Core {

void Fix(std::u16string& builder, ReplacementTable table) {
  std::u16string scratch;
  for (const auto& [key, value] : table) {
    Platform::ReplaceAll(builder, key, value, scratch);
  }
}

std::int32_t CountSubString(std::u16string_view text, std::u16string_view find) {
  // An empty `find` would match without moving `at` forward, and the loop would never end.
  if (text.empty() || find.empty()) return 0;
  std::int32_t count = 0;
  for (std::size_t at = text.find(find); at != std::u16string_view::npos; at = text.find(find, at + find.size())) {
    ++count;
  }
  return count;
}

}  // namespace Harvel::Core
