#include "tools/dictionary_compiler/char_table_builder.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "analyzer/core/dictionary_format.h"
#include "tools/dictionary_compiler/source_text.h"

namespace Morph::Build {
namespace {

using Core::CharEntryBits;
using Core::kCharEntryCount;

struct Category {
  std::string name;
  bool invoke;
  bool group;
  unsigned length;
};

struct Assignment {
  std::uint32_t type = 0;  // 0: no line named this code unit
  std::uint8_t defaultType = 0;
};

class CharDefReader {
 public:
  explicit CharDefReader(const std::filesystem::path& path)
      : path_(path), assignments_(kCharEntryCount) {}

  std::string Build() {
    const std::string text = ReadWholeFile(path_);
    ForEachLine(text, [&](std::string_view line, std::size_t number) {
      line = line.substr(0, line.find('#'));
      std::string_view rest = line;
      const std::string_view first = TakeWord(rest);
      if (first.empty()) return;
      if (first.starts_with("0x")) {
        Assign(first, rest, number);
      } else {
        Define(first, rest, number);
      }
    });
    return Serialize();
  }

 private:
  void Define(std::string_view name, std::string_view rest, std::size_t number) {
    unsigned invoke = 0, group = 0, length = 0;
    if (!ParseInteger(TakeWord(rest), invoke) || !ParseInteger(TakeWord(rest), group) ||
        !ParseInteger(TakeWord(rest), length) || !TakeWord(rest).empty() || invoke > 1 ||
        group > 1) {
      throw SourceError(path_, number, "expected NAME INVOKE(0/1) GROUP(0/1) LENGTH");
    }
    if (length > CharEntryBits::kMaxLength) throw SourceError(path_, number, "LENGTH above 15");
    if (name.size() >= std::tuple_size_v<Core::CharCategoryName>) throw SourceError(path_, number, "name of 32 bytes or more");
    if (IndexOf(name) >= 0) throw SourceError(path_, number, "category defined twice");
    if (categories_.size() == CharEntryBits::kMaxCategories) {
      throw SourceError(path_, number, "more than 18 categories");
    }
    categories_.push_back({std::string(name), invoke == 1, group == 1, length});
  }

  void Assign(std::string_view codes, std::string_view rest, std::size_t number) {
    const std::size_t dots = codes.find("..");
    std::uint32_t low = 0, high = 0;
    const bool parsed = dots == std::string_view::npos
                            ? ParseCode(codes, low) && ParseCode(codes, high)
                            : ParseCode(codes.substr(0, dots), low) &&
                                  ParseCode(codes.substr(dots + 2), high);
    if (!parsed || low > high) throw SourceError(path_, number, "bad code point or range");
    if (high >= kCharEntryCount) throw SourceError(path_, number, "code point above U+FFFE");
    Assignment assignment;
    bool first = true;
    for (std::string_view name = TakeWord(rest); !name.empty(); name = TakeWord(rest)) {
      const int index = IndexOf(name);
      if (index < 0) throw SourceError(path_, number, "undefined category " + std::string(name));
      assignment.type |= std::uint32_t{1} << index;
      if (first) assignment.defaultType = static_cast<std::uint8_t>(index);
      first = false;
    }
    if (first) throw SourceError(path_, number, "code point without a category");
    for (std::uint32_t code = low; code <= high; ++code) assignments_[code] = assignment;
  }

  static bool ParseCode(std::string_view text, std::uint32_t& code) {
    return text.starts_with("0x") && ParseInteger(text.substr(2), code, 16);
  }

  int IndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < categories_.size(); ++i) {
      if (categories_[i].name == name) return static_cast<int>(i);
    }
    return -1;
  }

  std::uint32_t Entry(const Assignment& assignment) const {
    const Category& category = categories_[assignment.defaultType];
    return Core::PackCharEntry(assignment.type, assignment.defaultType, category.length, category.group,
                               category.invoke);
  }

  std::string Serialize() const {
    const int defaultIndex = IndexOf("DEFAULT");
    if (defaultIndex < 0) {
      throw Platform::InvalidDataError(path_.string() + ": no DEFAULT category");
    }
    const Assignment unnamed{std::uint32_t{1} << defaultIndex,
                             static_cast<std::uint8_t>(defaultIndex)};

    std::string file;
    const auto csize = static_cast<std::int32_t>(categories_.size());
    file.append(reinterpret_cast<const char*>(&csize), sizeof(csize));
    for (const Category& category : categories_) {
      Core::CharCategoryName field{};
      std::memcpy(field.data(), category.name.data(), category.name.size());
      file.append(reinterpret_cast<const char*>(field.data()), field.size());
    }
    for (const Assignment& assignment : assignments_) {
      const std::uint32_t entry = Entry(assignment.type == 0 ? unnamed : assignment);
      file.append(reinterpret_cast<const char*>(&entry), sizeof(entry));
    }
    return file;
  }

  std::filesystem::path path_;
  std::vector<Category> categories_;
  std::vector<Assignment> assignments_;
};

}  // namespace

std::string BuildCharTable(const std::filesystem::path& charDef) {
  return CharDefReader(charDef).Build();
}

}  // namespace Morph::Build
