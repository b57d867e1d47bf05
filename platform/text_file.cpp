/*
 * Turns a file's bytes into lines and back, with UTF-16 as the form in between. On reading,
 * DecodeText picks a decoder from the leading bytes, and that decoder either appends the whole
 * text or ends in Reject; DecodeLines then passes over the text twice, once to count line ends and
 * once to copy lines. On writing, EncodeLines joins the lines into one byte string, which is
 * handed on complete.
 */
#include "platform/text_file.h"

#include "platform/errors.h"
#include "platform/file_io.h"
#include "platform/file_replace.h"
#include "platform/unicode.h"

#include <cstdint>
#include <fcntl.h>

namespace Platform {
namespace {

enum class Encoding { Utf8, Utf16Le, Utf16Be, Utf32Le, Utf32Be };

struct ByteOrderMark {
  // Built with an explicit length, because the UTF-32 marks contain zero bytes that would end a
  // plain C string.
  std::string_view bytes;
  Encoding encoding;
};

// FF FE 00 00 must be tried before FF FE, whose prefix it is.
constexpr ByteOrderMark kMarks[] = {
    {{"\xFF\xFE\x00\x00", 4}, Encoding::Utf32Le},
    {{"\x00\x00\xFE\xFF", 4}, Encoding::Utf32Be},
    {{"\xEF\xBB\xBF", 3}, Encoding::Utf8},
    {{"\xFF\xFE", 2}, Encoding::Utf16Le},
    {{"\xFE\xFF", 2}, Encoding::Utf16Be},
};

[[noreturn]] void Reject(const char* encoding, const char* fault, std::size_t offset) {
  throw InvalidDataError(std::string("text is not valid ") + encoding + ": " + fault +
                         " at byte " + std::to_string(offset));
}

// Here and in the other decoders, base is the length of the mark already skipped, so reported
// offsets count from the start of the file: a bad sequence 5 bytes into the text after a 3-byte
// mark is reported at byte 8.
void DecodeUtf8(const std::uint8_t* p, const std::uint8_t* end, std::size_t base, std::u16string& text) {
  for (const std::uint8_t* at = p; at < end;) {
    const Unicode::Step step = Unicode::ReadUtf8(at, end);
    if (!step.valid) Reject("UTF-8", "invalid byte sequence", base + static_cast<std::size_t>(at - p));
    Unicode::AppendUtf16(text, step.value);
    at += step.length;
  }
}

void DecodeUtf16(const std::uint8_t* p, std::size_t size, std::size_t base, bool bigEndian,
                 std::u16string& text) {
  // The offset is that of the lone last byte: 5 bytes after a 2-byte mark give 2 + 5 - 1 = 6.
  if (size % 2 != 0) Reject("UTF-16", "truncated code unit", base + size - 1);
  const std::size_t start = text.size();
  for (std::size_t i = 0; i < size; i += 2) text.push_back(static_cast<char16_t>(Unicode::LoadUnit(p + i, 2, bigEndian)));
  // Taken only after the last push_back, since growing the text could move its buffer.
  const char16_t* units = text.data() + start;
  const char16_t* end = text.data() + text.size();
  // Pairing is checked on the loaded units, so one loop serves both byte orders. A lone surrogate
  // at unit 3 after a 2-byte mark is reported at byte 2 + 2 * 3 = 8.
  for (const char16_t* at = units; at < end;) {
    const Unicode::Step step = Unicode::ReadUtf16(at, end);
    if (!step.valid) Reject("UTF-16", "unpaired surrogate", base + 2 * static_cast<std::size_t>(at - units));
    at += step.length;
  }
}

void DecodeUtf32(const std::uint8_t* p, std::size_t size, std::size_t base, bool bigEndian,
                 std::u16string& text) {
  if (size % 4 != 0) Reject("UTF-32", "truncated code unit", base + size - size % 4);
  for (std::size_t i = 0; i < size; i += 4) {
    const char32_t value = Unicode::LoadUnit(p + i, 4, bigEndian);
    // AppendUtf16 checks nothing: it would copy a surrogate through as it is and split a value
    // above 0x10FFFF into a malformed pair.
    if (value > 0x10FFFF || Unicode::IsSurrogate(value)) Reject("UTF-32", "not a scalar value", base + i);
    Unicode::AppendUtf16(text, value);
  }
}

std::u16string DecodeText(std::string_view bytes) {
  Encoding encoding = Encoding::Utf8;
  std::size_t markLength = 0;
  for (const ByteOrderMark& mark : kMarks) {
    if (bytes.starts_with(mark.bytes)) {
      encoding = mark.encoding;
      markLength = mark.bytes.size();
      break;
    }
  }
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data()) + markLength;
  const std::size_t size = bytes.size() - markLength;
  std::u16string text;
  // No encoding yields more code units than it has bytes, so the text never
  // reallocates while it grows.
  text.reserve(size);
  switch (encoding) {
    case Encoding::Utf8: DecodeUtf8(p, p + size, markLength, text); break;
    case Encoding::Utf16Le: DecodeUtf16(p, size, markLength, false, text); break;
    case Encoding::Utf16Be: DecodeUtf16(p, size, markLength, true, text); break;
    case Encoding::Utf32Le: DecodeUtf32(p, size, markLength, false, text); break;
    case Encoding::Utf32Be: DecodeUtf32(p, size, markLength, true, text); break;
  }
  return text;
}

}  // namespace

std::vector<std::u16string> DecodeLines(std::string_view bytes) {
  const std::u16string text = DecodeText(bytes);
  // Counted first so the list is made once: growing it by doubling would,
  // for a file of many short lines, hold the old and new arrays at once.
  std::size_t ends = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A CR directly before an LF is not counted, so CR LF counts once, at its LF. "a\r\nb\rc" has
    // two ends and reserves room for three lines.
    if (text[i] == u'\n' || (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n'))) ++ends;
  }
  std::vector<std::u16string> lines;
  lines.reserve(ends + 1);
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c != u'\r' && c != u'\n') continue;
    lines.emplace_back(text, start, i - start);
    // Steps over the LF of a CR LF, which would otherwise end an extra empty line.
    if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  // Only a last line without a line end is left here; after a final line end start equals the
  // size, and an empty text yields no lines.
  if (start < text.size()) lines.emplace_back(text, start, text.size() - start);
  return lines;
}

std::string EncodeLines(const std::vector<std::u16string>& lines) {
  std::size_t capacity = 0;
  // A single unit takes at most 3 bytes in UTF-8 and a surrogate pair takes 4 for its two units,
  // so 3 per unit is enough; the 2 is for CR LF.
  for (const std::u16string& line : lines) capacity += 3 * line.size() + 2;
  // Only reserved: room for the worst case that is never written costs
  // address space, not memory.
  std::string bytes;
  bytes.reserve(capacity);
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const char16_t* at = lines[n].data();
    const char16_t* end = at + lines[n].size();
    while (at < end) {
      const Unicode::Step step = Unicode::ReadUtf16(at, end);
      if (!step.valid) {
        throw InvalidDataError("line " + std::to_string(n + 1) +
                               " holds an unpaired surrogate, which UTF-8 cannot encode");
      }
      std::uint8_t unit[4];
      // WriteUtf8 fills unit while the arguments are evaluated, before append reads from it.
      bytes.append(reinterpret_cast<const char*>(unit), Unicode::WriteUtf8(step.value, unit));
      at += step.length;
    }
    bytes += "\r\n";
  }
  return bytes;
}

std::vector<std::u16string> ReadAllLines(const std::string& path) {
  const FileHandle file = OpenFile(path, O_RDONLY);
  return DecodeLines(ReadToEnd(file, path));
}

void WriteAllLines(const std::string& path, const std::vector<std::u16string>& lines) {
  ReplaceFileContents(path, EncodeLines(lines));
}

}  // namespace Platform
