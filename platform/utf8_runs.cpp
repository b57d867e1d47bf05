#include "platform/utf8_runs.h"

#include "platform/unicode.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Platform::Utf8 {

using Unicode::IsSurrogate;

namespace {

// True when the next 8 bytes are all ASCII.
inline bool AsciiWord(const std::uint8_t* p) noexcept {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return (word & 0x8080808080808080ull) == 0;
}

// True when the next 4 code units are all below U+0080.
inline bool AsciiUnits(const char16_t* p) noexcept {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return (word & 0xFF80FF80FF80FF80ull) == 0;
}

// The common three-byte form of kana and kanji, accepted exactly where the
// single step would accept it: lead bytes E0 and ED, whose second byte has a
// narrower range (overlong forms, encoded surrogates), are left to it. One
// range test and one mask test rather than a test per byte.
inline bool IsThreeByteBmp(const std::uint8_t* p, const std::uint8_t* end) noexcept {
  const std::uint8_t b0 = p[0];
  return static_cast<std::uint8_t>(b0 - 0xE1) <= 0xEF - 0xE1 && b0 != 0xED && end - p >= 3 &&
         ((p[1] | (p[2] << 8)) & 0xC0C0) == 0x8080;
}

// The general step behind both decoders' fast paths: any sequence, invalid
// ones as U+FFFD, supplementary characters as a surrogate pair.
inline const std::uint8_t* DecodeStep(const std::uint8_t* p, const std::uint8_t* end, char16_t*& out) noexcept {
  const Unicode::Step step = Unicode::ReadUtf8(p, end);
  out += Unicode::WriteUtf16(step.value, out);
  return p + step.length;
}

// Both decoders: only Decode, kAsciiBlocks, copies the ASCII that follows an
// ASCII byte in blocks of eight.
template <bool kAsciiBlocks>
std::size_t DecodeRuns(const std::uint8_t* bytes, std::size_t count, char16_t* out) noexcept {
  const std::uint8_t* p = bytes;
  const std::uint8_t* const end = bytes + count;
  char16_t* const start = out;
  while (p < end) {
    const std::uint8_t b0 = *p;
    if (b0 < 0x80) {
      *out++ = b0;
      ++p;
      if constexpr (kAsciiBlocks) {
        while (end - p >= 8 && AsciiWord(p)) {
          for (int k = 0; k < 8; ++k) out[k] = p[k];
          out += 8;
          p += 8;
        }
      }
      continue;
    }
    if (IsThreeByteBmp(p, end)) {
      *out++ = static_cast<char16_t>(((b0 & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
      p += 3;
      continue;
    }
    p = DecodeStep(p, end, out);
  }
  return static_cast<std::size_t>(out - start);
}

}  // namespace

std::size_t ByteCount(const char16_t* chars, std::size_t count) noexcept {
  std::size_t bytes = 0;
  std::size_t i = 0;
#if defined(__SSE2__)
  // Eight units at a time: a unit takes 3 bytes, less one at or below U+07FF
  // and one more at or below U+007F. A chunk holding a surrogate is walked
  // step by step, since a pair takes 4 bytes and a lone half 3.
  const __m128i zero = _mm_setzero_si128();
  const __m128i max1 = _mm_set1_epi16(0x7F);
  const __m128i max2 = _mm_set1_epi16(0x7FF);
  const __m128i surrogateMask = _mm_set1_epi16(static_cast<short>(0xF800));
  const __m128i surrogateBits = _mm_set1_epi16(static_cast<short>(0xD800));
  while (i + 8 <= count) {
    // The lanes count down by at most 2 per chunk: flushing every 4,096
    // chunks keeps them inside 16 bits.
    __m128i fewer = zero;
    std::size_t chunks = 0;
    for (; chunks < 4096 && i + 8 <= count; ++chunks) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + i));
      const __m128i surrogate = _mm_cmpeq_epi16(_mm_and_si128(v, surrogateMask), surrogateBits);
      if (_mm_movemask_epi8(surrogate) != 0) break;
      const __m128i one = _mm_cmpeq_epi16(_mm_subs_epu16(v, max1), zero);
      const __m128i two = _mm_cmpeq_epi16(_mm_subs_epu16(v, max2), zero);
      fewer = _mm_add_epi16(fewer, _mm_add_epi16(one, two));
      i += 8;
    }
    const __m128i pairs = _mm_madd_epi16(fewer, _mm_set1_epi16(1));
    alignas(16) std::int32_t lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), pairs);
    bytes += 24 * chunks;
    bytes -= static_cast<std::size_t>(-(lanes[0] + lanes[1] + lanes[2] + lanes[3]));
    if (chunks < 4096 && i + 8 <= count) {
      const std::size_t stop = i + 8;
      while (i < stop) {
        const Unicode::Step step = Unicode::ReadUtf16(chars + i, chars + count);
        bytes += static_cast<std::size_t>(Unicode::Utf8Length(step.value));
        i += static_cast<std::size_t>(step.length);
      }
    }
  }
#endif
  while (i < count) {
    const Unicode::Step step = Unicode::ReadUtf16(chars + i, chars + count);
    bytes += static_cast<std::size_t>(Unicode::Utf8Length(step.value));
    i += static_cast<std::size_t>(step.length);
  }
  return bytes;
}

std::size_t Encode(const char16_t* chars, std::size_t count, std::uint8_t* out) noexcept {
  std::uint8_t* const start = out;
  std::size_t i = 0;
  while (i < count) {
    const char16_t c = chars[i];
    if (c < 0x80) {
      *out++ = static_cast<std::uint8_t>(c);
      ++i;
      while (i + 4 <= count && AsciiUnits(chars + i)) {
        for (int k = 0; k < 4; ++k) out[k] = static_cast<std::uint8_t>(chars[i + k]);
        out += 4;
        i += 4;
      }
    } else if (c < 0x800) {
      out[0] = static_cast<std::uint8_t>(0xC0 | (c >> 6));
      out[1] = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
      out += 2;
      ++i;
    } else if (!IsSurrogate(c)) {
      out[0] = static_cast<std::uint8_t>(0xE0 | (c >> 12));
      out[1] = static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F));
      out[2] = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
      out += 3;
      ++i;
    } else {
      const Unicode::Step step = Unicode::ReadUtf16(chars + i, chars + count);
      out += Unicode::WriteUtf8(step.value, out);
      i += static_cast<std::size_t>(step.length);
    }
  }
  return static_cast<std::size_t>(out - start);
}

std::size_t CharCount(const std::uint8_t* bytes, std::size_t count) noexcept {
  const std::uint8_t* p = bytes;
  const std::uint8_t* const end = bytes + count;
  std::size_t units = 0;
  while (p < end) {
    if (*p < 0x80) {
      ++units;
      ++p;
      while (end - p >= 8 && AsciiWord(p)) {
        units += 8;
        p += 8;
      }
      continue;
    }
    if (IsThreeByteBmp(p, end)) {
      ++units;
      p += 3;
      continue;
    }
    const Unicode::Step step = Unicode::ReadUtf8(p, end);
    units += step.value >= 0x10000 ? 2 : 1;
    p += step.length;
  }
  return units;
}

std::size_t Decode(const std::uint8_t* bytes, std::size_t count, char16_t* out) noexcept {
  return DecodeRuns<true>(bytes, count, out);
}

std::size_t DecodeShort(const std::uint8_t* bytes, std::size_t count, char16_t* out) noexcept {
  return DecodeRuns<false>(bytes, count, out);
}

}  // namespace Platform::Utf8
