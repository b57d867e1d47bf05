/*
 * Converts between UTF-16 text and the fixed-width encodings. Two loops do the work: ForEachChar
 * walks code units when encoding, ForEachDecoded walks bytes when decoding, and both hand whole
 * characters to a callback. The count and the write of one direction must agree, since the count
 * sizes the buffer that the write fills unchecked. Malformed input raises no error in these loops
 * but is replaced. The encoding objects are constants, handed out by reference or pointer and
 * never owned by the caller.
 */
#include "platform/encoding.h"

#include "platform/unicode.h"

namespace Platform {

namespace {

using Unicode::kReplacement;

constexpr Encoding kUtf16Le(Encoding::Kind::Utf16Le, "utf-16", 1200);
constexpr Encoding kUtf16Be(Encoding::Kind::Utf16Be, "utf-16BE", 1201);
constexpr Encoding kUtf32Le(Encoding::Kind::Utf32Le, "utf-32", 12000);
constexpr Encoding kUtf32Be(Encoding::Kind::Utf32Be, "utf-32BE", 12001);
constexpr Encoding kAscii(Encoding::Kind::Ascii, "us-ascii", 20127);
constexpr Encoding kLatin1(Encoding::Kind::Latin1, "iso-8859-1", 28591);
constexpr Encoding kUtf8(Encoding::Kind::Utf8, "utf-8", 65001);

constexpr const Encoding* kAvailable[] = {&kUtf16Le, &kUtf16Be, &kUtf32Le, &kUtf32Be,
                                          &kAscii,   &kLatin1,  &kUtf8};

// Folds A to Z only, whatever the locale, so a name matches the same way on every machine.
constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// The fixed-width encodings: the width of one code unit or character, and
// the byte order.
struct Layout {
  int width;
  bool bigEndian;
};

Layout LayoutOf(Encoding::Kind kind) {
  switch (kind) {
    case Encoding::Kind::Utf16Le: return {2, false};
    case Encoding::Kind::Utf16Be: return {2, true};
    case Encoding::Kind::Utf32Le: return {4, false};
    case Encoding::Kind::Utf32Be: return {4, true};
    // The remaining kinds count as one byte wide, where byte order has no effect.
    default: return {1, false};
  }
}

void Store(std::uint32_t value, Layout layout, std::uint8_t* out) {
  for (int i = 0; i < layout.width; ++i) {
    // Big-endian puts the highest byte first: 0x20AC at width 2 uses shifts 8 and 0 and gives 20
    // AC; little-endian uses 0 and 8 and gives AC 20.
    const int shift = 8 * (layout.bigEndian ? layout.width - 1 - i : i);
    out[i] = static_cast<std::uint8_t>(value >> shift);
  }
}

// Calls emit(value) for every character of the code units, lone surrogates
// already replaced.
template <class Emit>
void ForEachChar(std::u16string_view chars, Emit emit) {
  const char16_t* p = chars.data();
  const char16_t* const end = p + chars.size();
  while (p < end) {
    const Unicode::Step step = Unicode::ReadUtf16(p, end);
    emit(step.value);
    p += step.length;
  }
}

// Calls emit(value) for every character read from bytes of a fixed-width
// encoding; a trailing piece shorter than one unit reads as U+FFFD.
template <class Emit>
void ForEachDecoded(std::span<const std::uint8_t> bytes, Encoding::Kind kind, Emit emit) {
  const Layout layout = LayoutOf(kind);
  const std::size_t whole = bytes.size() / static_cast<std::size_t>(layout.width);
  const std::uint8_t* p = bytes.data();
  if (layout.width == 2) {
    for (std::size_t i = 0; i < whole; ++i) {
      const char32_t unit = Unicode::LoadUnit(p + 2 * i, 2, layout.bigEndian);
      // A pair is joined only when its second half is also a whole unit. Otherwise the high
      // surrogate alone is replaced and the next unit is read afresh: D83D 0041 gives U+FFFD, then
      // A.
      if (Unicode::IsHighSurrogate(unit) && i + 1 < whole) {
        const char32_t next = Unicode::LoadUnit(p + 2 * (i + 1), 2, layout.bigEndian);
        if (Unicode::IsLowSurrogate(next)) {
          emit(Unicode::CombineSurrogates(static_cast<char16_t>(unit), static_cast<char16_t>(next)));
          ++i;
          continue;
        }
      }
      emit(Unicode::IsSurrogate(unit) ? kReplacement : unit);
    }
  } else if (layout.width == 4) {
    for (std::size_t i = 0; i < whole; ++i) {
      const char32_t value = Unicode::LoadUnit(p + 4 * i, 4, layout.bigEndian);
      // UTF-32 has no surrogate pairs, so a surrogate value is as invalid here as one above
      // 0x10FFFF.
      emit(value > 0x10FFFF || Unicode::IsSurrogate(value) ? kReplacement : value);
    }
  } else {
    const char32_t limit = kind == Encoding::Kind::Ascii ? 0x80 : 0x100;
    for (std::size_t i = 0; i < whole; ++i) emit(p[i] < limit ? char32_t{p[i]} : kReplacement);
  }
  // Five bytes of UTF-16 hold two whole units and one byte over, which adds a single U+FFFD at the
  // end.
  if (whole * static_cast<std::size_t>(layout.width) != bytes.size()) emit(kReplacement);
}

std::size_t Utf16Units(char32_t value) { return value >= 0x10000 ? 2 : 1; }

}  // namespace

std::size_t Encoding::OtherByteCount(std::u16string_view chars) const noexcept {
  // No walk is needed: a pair stays two units, and a lone surrogate is replaced by U+FFFD, which
  // is also one unit.
  if (kind_ == Kind::Utf16Le || kind_ == Kind::Utf16Be) return 2 * chars.size();
  // Characters are counted, not code units: a surrogate pair takes 4 bytes in UTF-32 and 1 in
  // ASCII.
  std::size_t characters = 0;
  ForEachChar(chars, [&](char32_t) { ++characters; });
  return characters * static_cast<std::size_t>(LayoutOf(kind_).width);
}

// The output pointer carries no length, so it must have room for what OtherByteCount gives for the
// same text.
std::size_t Encoding::OtherBytes(std::u16string_view chars, std::uint8_t* out) const noexcept {
  const Layout layout = LayoutOf(kind_);
  std::uint8_t* const start = out;
  ForEachChar(chars, [&](char32_t value) {
    if (layout.width == 2) {
      // U+1F600 splits into D83D and DE00 and is written as 3D D8 00 DE in little-endian order.
      if (value >= 0x10000) {
        const Unicode::SurrogatePair pair = Unicode::SplitSurrogates(value);
        Store(pair.high, layout, out);
        Store(pair.low, layout, out + 2);
        out += 4;
        return;
      }
    } else if (layout.width == 1) {
      const char32_t limit = kind_ == Kind::Ascii ? 0x80 : 0x100;
      // A lone surrogate arrives here as U+FFFD, above both limits, so it too becomes a question
      // mark.
      if (value >= limit) value = U'?';
    }
    Store(value, layout, out);
    out += layout.width;
  });
  return static_cast<std::size_t>(out - start);
}

std::size_t Encoding::OtherCharCount(std::span<const std::uint8_t> bytes) const noexcept {
  std::size_t units = 0;
  ForEachDecoded(bytes, kind_, [&](char32_t value) { units += Utf16Units(value); });
  return units;
}

std::size_t Encoding::OtherChars(std::span<const std::uint8_t> bytes, char16_t* out) const noexcept {
  char16_t* const start = out;
  ForEachDecoded(bytes, kind_, [&](char32_t value) { out += Unicode::WriteUtf16(value, out); });
  return static_cast<std::size_t>(out - start);
}

std::u16string Encoding::GetString(std::span<const std::uint8_t> bytes) const {
  // Decodes in two passes, first to learn the exact length and then to fill the string, so no
  // trimming follows.
  std::u16string text(GetCharCount(bytes), u'\0');
  GetChars(bytes, text.data());
  return text;
}

std::span<const Encoding* const> Encoding::Available() noexcept { return kAvailable; }

const Encoding* Encoding::GetEncoding(std::string_view name) noexcept {
  for (const Encoding* encoding : kAvailable) {
    if (EqualsIgnoringAsciiCase(encoding->Name(), name)) return encoding;
  }
  // An unknown name gives null, which the caller must check for.
  return nullptr;
}

const Encoding& Encoding::Utf8() noexcept { return kUtf8; }

std::string ToUtf8String(std::u16string_view text) {
  std::string out(kUtf8.GetByteCount(text), '\0');
  kUtf8.GetBytes(text, reinterpret_cast<std::uint8_t*>(out.data()));
  return out;
}
const Encoding& Encoding::Ascii() noexcept { return kAscii; }

}  // namespace Platform
