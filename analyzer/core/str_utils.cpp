/*
 * Measures NUL-terminated byte strings and collects CSV fields into owned strings.
 */
#include "analyzer/core/str_utils.h"

#include "platform/errors.h"

#include <cstring>
#include <limits>

namespace Morph::Core::StrUtils {

std::int32_t GetLength(const std::uint8_t* bytes) {
  const std::size_t length = std::strlen(reinterpret_cast<const char*>(bytes));
  // Checked before the cast, which would turn 2,147,483,648 into a negative length.
  if (length > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    throw Platform::OverflowError();
  }
  return static_cast<std::int32_t>(length);
}

std::vector<std::u16string> SplitCsvRow(std::u16string_view text) {
  std::vector<std::u16string> fields;
  fields.reserve(32);  // a dictionary word has nine fields: no regrowth
  // Each field is copied because its view ends with the call; a,"b,c" yields a and b,c.
  ForEachCsvField(text, [&](std::u16string_view field) { fields.emplace_back(field); });
  return fields;
}

}  // namespace Morph::Core::StrUtils
