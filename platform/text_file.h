// Text files as lists of lines of UTF-16 code units.
//
// Reading takes the encoding from a byte-order mark (UTF-8, UTF-16 or UTF-32
// in either byte order; UTF-8 when there is none), drops the mark and splits
// at CR LF, LF or CR. A line end at the very end starts no further line, so
// no line ever holds a CR or LF. Decoding is strict: a user's file that is not
// what it claims to be (Shift_JIS read as UTF-8, a cut-off UTF-16 unit, an
// unpaired surrogate) raises InvalidDataError instead of being rewritten with
// U+FFFD in place of the user's text.
//
// Writing produces UTF-8 without a mark and CR LF after every line, the last
// too. The whole text is encoded before anything touches the disk, so a line
// that cannot be encoded fails the write with the file untouched, and the
// bytes then replace the file in one step (see ReplaceFileContents).
//
// While a file is read its bytes, its decoded text and its lines are each in
// memory once; a line costs one allocation. Free functions, no shared state: thread-safe.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// The pure halves of reading and writing, kept apart from the file system so
// the codecs can be checked byte for byte.
std::vector<std::u16string> DecodeLines(std::string_view bytes);
std::string EncodeLines(const std::vector<std::u16string>& lines);

std::vector<std::u16string> ReadAllLines(const std::string& path);
void WriteAllLines(const std::string& path, const std::vector<std::u16string>& lines);

}  // namespace Platform
