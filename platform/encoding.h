// The text encodings a dictionary may name in its charset field.
//
// Seven fixed, immutable objects, one per encoding, in the order a charset
// name is looked up: "utf-16" (1200, little-endian), "utf-16BE" (1201),
// "utf-32" (12000, little-endian), "utf-32BE" (12001), "us-ascii" (20127),
// "iso-8859-1" (28591), "utf-8" (65001). They live for the whole program, so
// holders keep plain pointers to them and any thread may use them.
//
// Every encoding is lenient and its counts agree with its conversions: on the
// way out an unpaired surrogate is U+FFFD (or '?' where U+FFFD has no byte
// form: US-ASCII and ISO-8859-1 write '?' for every character they lack, a
// surrogate pair being one character); on the way in an invalid byte sequence
// is U+FFFD. The conversions write into the caller's memory and allocate
// nothing, except GetString, which returns a new string. A call dispatches on
// the encoding once, never per character; UTF-8 runs take the block loops of
// platform/utf8_runs.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/utf8_runs.h"

namespace Platform {

class Encoding {
 public:
  enum class Kind { Utf16Le, Utf16Be, Utf32Le, Utf32Be, Ascii, Latin1, Utf8 };

  constexpr Encoding(Kind kind, const char* name, int codePage) noexcept
      : kind_(kind), name_(name), codePage_(codePage) {}
  Encoding(const Encoding&) = delete;
  Encoding& operator=(const Encoding&) = delete;

  std::string_view Name() const noexcept { return name_; }
  int CodePage() const noexcept { return codePage_; }

  // UTF-8 is dispatched here, inline, because a dictionary match is only a
  // few bytes and the call itself would then be most of the cost.

  // Bytes that GetBytes writes for these code units.
  std::size_t GetByteCount(std::u16string_view chars) const noexcept {
    return kind_ == Kind::Utf8 ? Utf8::ByteCount(chars.data(), chars.size()) : OtherByteCount(chars);
  }
  // Writes the encoded form to out (room for GetByteCount bytes); returns the
  // number of bytes written.
  std::size_t GetBytes(std::u16string_view chars, std::uint8_t* out) const noexcept {
    return kind_ == Kind::Utf8 ? Utf8::Encode(chars.data(), chars.size(), out) : OtherBytes(chars, out);
  }
  // Code units that GetChars writes for these bytes.
  std::size_t GetCharCount(std::span<const std::uint8_t> bytes) const noexcept {
    return kind_ == Kind::Utf8 ? Utf8::CharCount(bytes.data(), bytes.size()) : OtherCharCount(bytes);
  }
  // Writes the decoded code units to out (room for GetCharCount units);
  // returns the number written.
  std::size_t GetChars(std::span<const std::uint8_t> bytes, char16_t* out) const noexcept {
    return kind_ == Kind::Utf8 ? Utf8::Decode(bytes.data(), bytes.size(), out) : OtherChars(bytes, out);
  }
  // GetChars for a short text of mixed scripts (a dictionary's feature text),
  // whose ASCII stretches are too short for the block loop.
  std::size_t GetShortChars(std::span<const std::uint8_t> bytes, char16_t* out) const noexcept {
    return kind_ == Kind::Utf8 ? Utf8::DecodeShort(bytes.data(), bytes.size(), out) : OtherChars(bytes, out);
  }
  std::u16string GetString(std::span<const std::uint8_t> bytes) const;
  // A bound on GetCharCount for any `byteCount` bytes, known without reading
  // them, so a caller can decode in one pass into room it sizes up front. No
  // encoding here makes more code units than it reads bytes: a four-byte
  // character is at most two units, and a lone or partial byte one U+FFFD.
  static constexpr std::size_t GetMaxCharCount(std::size_t byteCount) noexcept { return byteCount; }

  // The seven encodings in lookup order.
  static std::span<const Encoding* const> Available() noexcept;
  // The first available encoding whose name equals `name`, ignoring the case
  // of ASCII letters and nothing else ("UTF8" finds nothing); null when none.
  static const Encoding* GetEncoding(std::string_view name) noexcept;
  static const Encoding& Utf8() noexcept;
  static const Encoding& Ascii() noexcept;

 private:
  std::size_t OtherByteCount(std::u16string_view chars) const noexcept;
  std::size_t OtherBytes(std::u16string_view chars, std::uint8_t* out) const noexcept;
  std::size_t OtherCharCount(std::span<const std::uint8_t> bytes) const noexcept;
  std::size_t OtherChars(std::span<const std::uint8_t> bytes, char16_t* out) const noexcept;

  Kind kind_;
  const char* name_;
  int codePage_;
};

// The UTF-8 form of a text, for messages and paths, which are byte strings.
std::string ToUtf8String(std::u16string_view text);

}  // namespace Platform
