// An independent reading of a binary dictionary file for the tests: the
// header by offsets, and a plain exact-match walk over the double array.
// It shares no code with the builder, so a layout fault in the builder
// cannot hide behind the same fault here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tests/dictionary_compiler/test_files.h"

namespace DictionaryTest {

struct TokenView {
  std::uint16_t lcAttr;
  std::uint16_t rcAttr;
  std::uint16_t posId;
  std::int16_t wcost;
  std::uint32_t feature;
  std::uint32_t compound;
};

class DictionaryImage {
 public:
  explicit DictionaryImage(std::string bytes) : bytes_(std::move(bytes)) {}

  const std::string& Bytes() const { return bytes_; }
  std::uint32_t Field(std::size_t offset) const { return ReadAt<std::uint32_t>(bytes_, offset); }
  std::uint32_t Magic() const { return Field(0); }
  std::uint32_t Version() const { return Field(4); }
  std::uint32_t Type() const { return Field(8); }
  std::uint32_t LexSize() const { return Field(12); }
  std::uint32_t LSize() const { return Field(16); }
  std::uint32_t RSize() const { return Field(20); }
  std::uint32_t DSize() const { return Field(24); }
  std::uint32_t TSize() const { return Field(28); }
  std::uint32_t FSize() const { return Field(32); }
  std::uint32_t Dummy() const { return Field(36); }
  std::string_view Charset() const { return std::string_view(bytes_).substr(40, 32); }

  std::size_t UnitCount() const { return DSize() / 8; }
  std::int32_t Base(std::int64_t unit) const { return ReadAt<std::int32_t>(bytes_, 72 + 8 * unit); }
  std::uint32_t Check(std::int64_t unit) const {
    return ReadAt<std::uint32_t>(bytes_, 72 + 8 * unit + 4);
  }

  // The value stored for exactly this key, or -1.
  std::int64_t ExactMatch(std::string_view key) const {
    std::int64_t node = Base(0);
    for (const char c : key) {
      const std::int64_t next = node + static_cast<std::uint8_t>(c) + 1;
      if (!Owns(node, next)) return -1;
      node = Base(next);
    }
    if (!Owns(node, node) || Base(node) >= 0) return -1;
    return -static_cast<std::int64_t>(Base(node)) - 1;
  }

  TokenView Token(std::size_t index) const {
    const std::size_t at = 72 + DSize() + 16 * index;
    return {ReadAt<std::uint16_t>(bytes_, at), ReadAt<std::uint16_t>(bytes_, at + 2),
            ReadAt<std::uint16_t>(bytes_, at + 4), ReadAt<std::int16_t>(bytes_, at + 6),
            ReadAt<std::uint32_t>(bytes_, at + 8), ReadAt<std::uint32_t>(bytes_, at + 12)};
  }

  // The NUL-terminated feature text at an offset of the feature area; empty
  // with a test failure when it runs past the area.
  std::string_view FeatureText(std::uint32_t offset) const {
    const std::string_view area = std::string_view(bytes_).substr(72 + DSize() + TSize(), FSize());
    const std::size_t end = offset < area.size() ? area.find('\0', offset) : area.npos;
    EXPECT_NE(end, area.npos) << "feature at " << offset << " has no NUL in the area";
    return end == area.npos ? std::string_view() : area.substr(offset, end - offset);
  }

 private:
  bool Owns(std::int64_t node, std::int64_t unit) const {
    return node >= 0 && unit >= 0 && static_cast<std::size_t>(unit) < UnitCount() &&
           Check(unit) == static_cast<std::uint64_t>(node);
  }

  std::string bytes_;
};

// Field number index (from 0) of a comma-separated text.
inline std::string_view FieldAt(std::string_view text, int index) {
  for (int i = 0; i < index; ++i) {
    const std::size_t comma = text.find(',');
    if (comma == text.npos) return {};
    text.remove_prefix(comma + 1);
  }
  return text.substr(0, text.find(','));
}

}  // namespace DictionaryTest
