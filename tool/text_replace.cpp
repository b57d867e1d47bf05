/*
 * Rewrites text pair by pair through a second buffer, and counts matches with the same
 * resume-after-the-match scan.
 */
#include "tool/text_replace.h"

namespace Harvel::Core {
namespace {

// Returns false, leaving `out` alone, when `key` does not occur.
bool ReplaceAll(const std::u16string& text, std::u16string_view key, std::u16string_view value,
                std::u16string& out) {
  std::size_t found = text.find(key);
  if (found == std::u16string::npos) return false;
  out.clear();
  std::size_t from = 0;
  do {
    out.append(text, from, found - from).append(value);
    from = found + key.size();
    found = text.find(key, from);
  } while (found != std::u16string::npos);
  out.append(text, from);
  return true;
}

}  // namespace

void Fix(std::u16string& builder, ReplacementTable table) {
  // Shared by all pairs: after a swap it holds the old text, whose storage the next matching pair
  // can reuse.
  std::u16string scratch;
  for (const auto& [key, value] : table) {
    // An empty key is found at every position without moving the scan forward, so ReplaceAll would
    // never finish.
    if (key.empty()) continue;
    if (ReplaceAll(builder, key, value, scratch)) builder.swap(scratch);
  }
}

std::int32_t CountSubString(std::u16string_view text, std::u16string_view find) {
  // An empty `find` would likewise match at the same place for ever.
  if (text.empty() || find.empty()) return 0;
  std::int32_t count = 0;
  for (std::size_t at = text.find(find); at != std::u16string_view::npos; at = text.find(find, at + find.size())) {
    ++count;
  }
  return count;
}

}  // namespace Harvel::Core
