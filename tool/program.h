// The tool's outer shell: `harvel FILE` checks its argument, copies FILE to
// FILE.bak, takes the lines from the very bytes it copied, annotates them
// (Core::Convert) and writes them back over FILE.
//
// Main returns only on success, with the count of "()" in the result. Every
// failure prints one fixed message on standard output and ends the process
// at once with a code from -1 to -5, without unwinding, waiting for pool
// threads or running static destructors; no failure text of a lower layer is
// ever shown. The file is written only after every line was converted, so
// every failure leaves it as it was (the write itself replaces the file
// whole or not at all); the backup exists from the copy onward. Main
// installs the handlers that make an interruption remove an unfinished
// write's temporary file, and ignores SIGXFSZ so that a file-size limit is a
// failed write like any other. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Harvel::Program {

// `args` are the command-line arguments after the program's own path, as
// the bytes the system passed (UTF-8 as far as they are text). Only the
// first is used.
std::int32_t Main(const std::vector<std::string>& args);

// Writes the code's message and a line feed, then ends the process with the
// code.
[[noreturn]] void ShowError(std::int32_t code);

// As ShowError, with the usage text after the message.
[[noreturn]] void ShowUsage(std::int32_t code);

// The message of -1 to -5; empty for any other code.
std::string_view GetErrorMessage(std::int32_t code);

}  // namespace Harvel::Program
