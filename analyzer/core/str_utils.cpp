#include "analyzer/core/str_utils.h"

#include "platform/errors.h"

#include <cstring>
#include <limits>

namespace Morph::Core::StrUtils {

std::int32_t GetLength(const std::uint8_t* bytes) {
  const std::size_t length = std::strlen(reinterpret_cast<const char*>(bytes));
  if (length > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    throw Platform::OverflowError();
  }
  return static_cast<std::int32_t>(length);
}

std::vector<std::u16string> SplitCsvRow(std::u16string_view text) {
  enum class State { Normal, AfterLeftWQuote, InsideWQuote, AfterRightWQuote };
  constexpr char16_t kQuote = u'"';
  constexpr char16_t kComma = u',';

  std::vector<std::u16string> fields;
  fields.reserve(32);  // a dictionary word has nine fields: no regrowth
  std::u16string field;
  State state = State::Normal;
  const auto endField = [&] {
    fields.push_back(std::move(field));
    field.clear();
  };
  for (const char16_t c : text) {
    switch (state) {
      case State::Normal:
        if (c == kQuote) {
          state = State::AfterLeftWQuote;
        } else if (c == kComma) {
          endField();
        } else {
          field.push_back(c);
        }
        break;
      case State::AfterLeftWQuote:
        field.push_back(c);
        state = c == kQuote ? State::Normal : State::InsideWQuote;
        break;
      case State::InsideWQuote:
        if (c == kQuote) {
          state = State::AfterRightWQuote;
        } else {
          field.push_back(c);
        }
        break;
      case State::AfterRightWQuote:
        if (c == kQuote) {
          field.push_back(c);
          state = State::InsideWQuote;
        } else if (c == kComma) {
          endField();
          state = State::Normal;
        } else {
          field.push_back(c);
          state = State::Normal;
        }
        break;
    }
  }
  endField();
  return fields;
}

}  // namespace Morph::Core::StrUtils
