// Reading the dictionary source: whole files, their lines, their fields and
// their numbers. The source is a few tens of megabytes of UTF-8 text, so each
// file is read once into one string and everything else is a string_view into
// it; the caller keeps the string alive for as long as it keeps the views.
//
// Every fault in the source is an InvalidDataError naming the file and the
// line, so a broken source stops the build with a message a person can act on.
#pragma once

#include <charconv>
#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>

#include "platform/errors.h"

namespace Morph::Build {

std::string ReadWholeFile(const std::filesystem::path& path);
void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);

Platform::InvalidDataError SourceError(const std::filesystem::path& file, std::size_t line,
                                       std::string_view reason);

// Calls visit(line, lineNumber) for every line, numbered from 1, without its
// LF or CR LF; a last line without an end is still visited.
template <typename Visit>
void ForEachLine(std::string_view text, Visit&& visit) {
  std::size_t number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    visit(line, ++number);
  }
}

// Takes the next field before the separator off the front of text.
inline std::string_view TakeField(std::string_view& text, char separator) {
  const std::size_t end = text.find(separator);
  const std::string_view field = text.substr(0, end);
  text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  return field;
}

// Takes the next run of non-blank characters, skipping spaces and tabs.
inline std::string_view TakeWord(std::string_view& text) {
  const std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) {
    text = {};
    return {};
  }
  text.remove_prefix(start);
  const std::size_t end = text.find_first_of(" \t");
  const std::string_view word = text.substr(0, end);
  text.remove_prefix(end == std::string_view::npos ? text.size() : end);
  return word;
}

// A decimal integer that must fill the whole field and fit T.
template <typename T>
bool ParseInteger(std::string_view field, T& out, int base = 10) {
  long long value = 0;
  const char* end = field.data() + field.size();
  const auto [ptr, ec] = std::from_chars(field.data(), end, value, base);
  if (ec != std::errc() || ptr != end || field.empty()) return false;
  if (value < static_cast<long long>(std::numeric_limits<T>::min()) ||
      value > static_cast<long long>(std::numeric_limits<T>::max())) {
    return false;
  }
  out = static_cast<T>(value);
  return true;
}

}  // namespace Morph::Build
