// Whole-run UTF-8 transcoding between UTF-16 code units and bytes: the hot
// half of the dictionary's text encoding. The tagger counts and encodes every
// line once per parse and decodes every dictionary match, so these loops take
// ASCII and plain BMP stretches in blocks and fall back to the single steps of
// platform/unicode.h only where a surrogate or an invalid byte appears.
//
// The lenient rules, identical to the single steps: an unpaired surrogate is
// written as U+FFFD (three bytes), an invalid byte sequence is read as one
// U+FFFD per step. Counting and converting walk the same steps, so a count
// always equals what the conversion writes. No allocation; the caller's output
// holds at least the counted number of units.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Platform::Utf8 {

std::size_t ByteCount(const char16_t* chars, std::size_t count) noexcept;
std::size_t Encode(const char16_t* chars, std::size_t count, std::uint8_t* out) noexcept;
std::size_t CharCount(const std::uint8_t* bytes, std::size_t count) noexcept;
std::size_t Decode(const std::uint8_t* bytes, std::size_t count, char16_t* out) noexcept;
// Decode for short texts whose ASCII stretches are only a few bytes (a
// feature text: kana and kanji between commas and asterisks), where probing
// for an ASCII block after every ASCII byte costs more than it saves. Same
// result as Decode.
std::size_t DecodeShort(const std::uint8_t* bytes, std::size_t count, char16_t* out) noexcept;

}  // namespace Platform::Utf8
