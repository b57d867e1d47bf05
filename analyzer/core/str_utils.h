// Byte strings of the dictionary files and the splitting of feature texts.
//
// The split is a template over what receives the fields, so a node can store
// them where it keeps them (CsvFields) without an intermediate list;
// SplitCsvRow is the same split into a new list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace Morph::Core::StrUtils {

// Bytes before the first NUL at `bytes`. The caller guarantees that a NUL
// ends the string inside its area (the dictionary checks this at open); a
// count past 2,147,483,647 raises OverflowError.
std::int32_t GetLength(const std::uint8_t* bytes);

// Calls emit(field) with each comma-separated field of a feature text, in
// order; the view is valid only during the call. A double quote outside
// quotes opens a quoted part and is dropped; inside one, a comma is kept and
// a doubled quote stands for one quote. There is always one more field than
// field-ending commas, so "" gives one empty field and "a," two.
// The quoted states from `text` on, which begins a field in state Normal.
template <class Emit>
void SplitCsvFromField(std::u16string_view text, Emit& emit) {
  constexpr char16_t kQuote = u'"';
  constexpr char16_t kComma = u',';
  enum class State { Normal, AfterLeftWQuote, InsideWQuote, AfterRightWQuote };
  std::u16string field;
  State state = State::Normal;
  const auto endField = [&] {
    emit(std::u16string_view(field));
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
}

// Calls emit(field) with each comma-separated field of a feature text, in
// order; the view is valid only during the call. A double quote outside
// quotes opens a quoted part and is dropped; inside one, a comma is kept and
// a doubled quote stands for one quote. There is always one more field than
// field-ending commas, so "" gives one empty field and "a," two.
template <class Emit>
void ForEachCsvField(std::u16string_view text, Emit&& emit) {
  // Until the first quote the states never leave Normal, so the fields are
  // the stretches between commas and are emitted as views of the text; the
  // carried dictionary has no quote at all. At a quote the states take over
  // from the start of its field, which they would have reached the same way.
  std::size_t begin = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c > u',') continue;  // kana, kanji and letters: past both separators
    if (c == u',') {
      emit(text.substr(begin, i - begin));
      begin = i + 1;
    } else if (c == u'"') {
      SplitCsvFromField(text.substr(begin), emit);
      return;
    }
  }
  emit(text.substr(begin));
}

// The fields of ForEachCsvField as a new list.
std::vector<std::u16string> SplitCsvRow(std::u16string_view text);

// The fields of one feature text, kept for the life of its node and handed
// out by reference. The first nine (all of a dictionary word's) are built in
// place inside the object, so a split allocates only for fields too long for
// the small-string space; any further field goes to a list. Neither copyable
// nor movable, since callers hold on to the fields' addresses.
class CsvFields {
 public:
  CsvFields() noexcept {}
  CsvFields(const CsvFields&) = delete;
  CsvFields& operator=(const CsvFields&) = delete;
  ~CsvFields() { Clear(); }

  std::size_t size() const noexcept { return count_; }
  bool empty() const noexcept { return count_ == 0; }
  const std::u16string& operator[](std::size_t index) const noexcept {
    return index < kInline ? *Slot(index) : more_[index - kInline];
  }

  // Replaces the fields by those of `text`. A split cut short by a failed
  // allocation leaves no fields, so the next one starts afresh.
  void Split(std::u16string_view text) {
    Clear();
    try {
      ForEachCsvField(text, [this](std::u16string_view field) { Add(field); });
    } catch (...) {
      Clear();
      throw;
    }
  }

 private:
  static constexpr std::size_t kInline = 9;

  const std::u16string* Slot(std::size_t index) const noexcept {
    return std::launder(reinterpret_cast<const std::u16string*>(storage_ + index * sizeof(std::u16string)));
  }
  std::u16string* Slot(std::size_t index) noexcept {
    return std::launder(reinterpret_cast<std::u16string*>(storage_ + index * sizeof(std::u16string)));
  }

  void Add(std::u16string_view field) {
    if (count_ < kInline) {
      new (storage_ + count_ * sizeof(std::u16string)) std::u16string(field.data(), field.size());
    } else {
      more_.emplace_back(field);
    }
    ++count_;
  }

  void Clear() noexcept {
    for (std::size_t i = 0; i < count_ && i < kInline; ++i) Slot(i)->~basic_string();
    more_.clear();
    count_ = 0;
  }

  alignas(std::u16string) unsigned char storage_[kInline * sizeof(std::u16string)];
  std::vector<std::u16string> more_;
  std::size_t count_ = 0;
};

}  // namespace Morph::Core::StrUtils
