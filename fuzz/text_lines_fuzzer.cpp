// Any bytes a user hands the tool as a text file: mark detection, strict
// decoding and line splitting must either give lines or refuse the text with
// the error the tool reports, never read past the bytes. What decodes must
// also survive the way back: the lines hold no line end and encode without
// error, and the encoded file reads back as the same lines.
#include "platform/errors.h"
#include "platform/text_file.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::u16string> lines;
  try {
    lines = Platform::DecodeLines(bytes);
  } catch (const Platform::Error&) {
    return 0;
  }
  for (const std::u16string& line : lines) {
    if (line.find_first_of(u"\r\n") != std::u16string::npos) std::abort();
  }
  const std::string encoded = Platform::EncodeLines(lines);
  // A first line that starts with U+FEFF writes the bytes of a UTF-8 mark,
  // which reading then takes for a mark: that line alone cannot come back.
  if (!lines.empty() && lines.front().starts_with(u'\uFEFF')) return 0;
  if (Platform::DecodeLines(encoded) != lines) std::abort();
  return 0;
}
