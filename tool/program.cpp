#include "tool/program.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <utility>

#include "platform/file_copy.h"
#include "platform/interrupt_cleanup.h"
#include "platform/text_file.h"
#include "platform/white_space.h"
#include "tool/core.h"

namespace Harvel::Program {
namespace {

// The usage text ("Kanteli" included) and the messages below are the tool's
// own, kept byte for byte on purpose: do not correct them.
constexpr std::string_view kUsage = "\r\nUsage: Kanteli <filename>\r\n\r\n";

// One write(2) per call, resumed after short writes, so the bytes reach
// standard output before the process ends without flushing any buffer.
// A failing standard output cannot be reported anywhere; the exit code
// still tells, which is why a reader that has gone away must not raise
// SIGPIPE and end the process by a signal instead.
void WriteOut(std::string_view bytes) {
  std::signal(SIGPIPE, SIG_IGN);
  while (!bytes.empty()) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void WriteMessage(std::int32_t code) {
  std::string line(GetErrorMessage(code));
  line.push_back('\n');
  WriteOut(line);
}

// A folder, a device, a missing path and a path that cannot be looked at are
// all "no file"; the question itself never fails.
bool IsRegularFile(const std::string& path) {
  struct stat status;
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

std::string_view GetErrorMessage(std::int32_t code) {
  switch (code) {
    case -1: return "Error: Missing file name.";
    case -2: return "Error: File not exist.";
    case -3: return "Error: Create backup file failed.";
    case -4: return "Error: Read file failed.";
    case -5: return "Error: Conversion failed.";
    default: return {};
  }
}

void ShowError(std::int32_t code) {
  WriteMessage(code);
  std::_Exit(code);
}

void ShowUsage(std::int32_t code) {
  WriteMessage(code);
  WriteOut(kUsage);
  std::_Exit(code);
}

std::int32_t Main(const std::vector<std::string>& args) {
  if (args.empty()) ShowUsage(-1);
  const std::string& path = args.front();
  if (Platform::Unicode::IsBlankUtf8(path)) ShowUsage(-1);
  if (!IsRegularFile(path)) ShowUsage(-2);

  // A file-size limit must end as the failed write it is, with its message
  // and no temporary file left, not as a death by SIGXFSZ; an interruption
  // removes the temporary file before the process ends by its signal.
  std::signal(SIGXFSZ, SIG_IGN);
  Platform::RemoveTempFilesOnInterrupt();

  // The backup's bytes are the text converted, even if FILE changes meanwhile.
  std::string bytes;
  try {
    bytes = Platform::CopyFile(path, path + ".bak");
  } catch (...) {
    ShowError(-3);
  }

  std::int32_t count = 0;
  try {
    std::vector<std::u16string> lines = Platform::DecodeLines(std::exchange(bytes, {}));
    try {
      count = Core::Convert(lines, true, true, true);
    } catch (...) {
      ShowError(-5);
    }
    Platform::WriteAllLines(path, lines);
  } catch (...) {
    ShowError(-4);
  }
  return count;
}

}  // namespace Harvel::Program
