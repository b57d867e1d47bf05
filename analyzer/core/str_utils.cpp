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

namespace {

constexpr char16_t kQuote = u'"';
constexpr char16_t kComma = u',';

// Without a quote every state but Normal is unreachable, so the fields are
// the stretches between commas; the carried dictionary has no quote at all.
// Each field is made once from its stretch, and the list is sized exactly, so
// the split allocates the list and only the fields too long to be stored
// inline.
std::vector<std::u16string> SplitAtCommas(std::u16string_view text, std::size_t commas) {
  std::vector<std::u16string> fields;
  fields.reserve(commas + 1);
  std::size_t begin = 0;
  for (std::size_t comma = text.find(kComma); comma != std::u16string_view::npos;
       comma = text.find(kComma, begin)) {
    fields.emplace_back(text.substr(begin, comma - begin));
    begin = comma + 1;
  }
  fields.emplace_back(text.substr(begin));
  return fields;
}

}  // namespace

std::vector<std::u16string> SplitCsvRow(std::u16string_view text) {
  enum class State { Normal, AfterLeftWQuote, InsideWQuote, AfterRightWQuote };

  std::size_t commas = 0;
  bool quoted = false;
  for (const char16_t c : text) {
    commas += c == kComma;
    quoted |= c == kQuote;
  }
  if (!quoted) return SplitAtCommas(text, commas);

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
