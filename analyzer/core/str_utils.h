// Byte strings of the dictionary files and the splitting of feature texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Morph::Core::StrUtils {

// Bytes before the first NUL at `bytes`. The caller guarantees that a NUL
// ends the string inside its area (the dictionary checks this at open); a
// count past 2,147,483,647 raises OverflowError.
std::int32_t GetLength(const std::uint8_t* bytes);

// The comma-separated fields of a feature text. A double quote outside quotes
// opens a quoted part and is dropped; inside one, a comma is kept and a
// doubled quote stands for one quote. There is always one more field than
// field-ending commas, so "" gives one empty field and "a," two.
std::vector<std::u16string> SplitCsvRow(std::u16string_view text);

}  // namespace Morph::Core::StrUtils
