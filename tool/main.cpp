#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tool/program.h"

namespace {

// The exit status keeps 8 bits: a count of 256 would read as success with
// nothing left empty, and 251 to 255 as the failure codes -5 to -1. Counts
// from 250 up are therefore all reported as 250, which means "250 or more".
constexpr std::int32_t kHighestReportedCount = 250;

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return std::min(Harvel::Program::Main(args), kHighestReportedCount);
}
