#include "tool/skipped_char_swap.h"

#include <bitset>

#include "platform/errors.h"

namespace Harvel::Core {
namespace {

struct Range {
  char16_t first;
  char16_t last;
};

// The C0 controls without a layout meaning come first, since text files
// almost never hold them; the line-layout controls (tab to carriage return)
// are excluded because the analyzer skips some of them and carriage return
// already stands for a space. Every range lies in the default category.
constexpr Range kCandidates[] = {
    {0x0001, 0x0008},
    {0x000E, 0x001F},
    {0x007F, 0x009F},
    {0xE000, 0xF8FF},
};

// The first candidate that is neither in the line nor already taken.
char16_t PickStandIn(const std::bitset<0x10000>& used, char16_t taken) {
  for (const Range& range : kCandidates) {
    for (char32_t c = range.first; c <= range.last; ++c) {
      if (!used[c] && c != taken) return static_cast<char16_t>(c);
    }
  }
  throw Platform::InvalidOperationError("no stand-in is left for a tab or vertical tab in the line");
}

}  // namespace

SkippedCharSwap ProtectSkippedChars(std::u16string& line) {
  bool hasTab = false;
  bool hasVerticalTab = false;
  for (const char16_t c : line) {
    hasTab |= c == u'\t';
    hasVerticalTab |= c == u'\v';
  }

  SkippedCharSwap swap;
  if (hasTab || hasVerticalTab) {
    std::bitset<0x10000> used;
    for (const char16_t c : line) used.set(c);
    if (hasTab) swap.tab = PickStandIn(used, u'\0');
    if (hasVerticalTab) swap.verticalTab = PickStandIn(used, swap.tab);
  }

  for (char16_t& c : line) {
    if (c == u' ') {
      c = u'\r';
    } else if (c == u'\t') {
      c = swap.tab;
    } else if (c == u'\v') {
      c = swap.verticalTab;
    }
  }
  return swap;
}

void RestoreSkippedChars(std::u16string& text, SkippedCharSwap swap) {
  for (char16_t& c : text) {
    if (c == u'\r') {
      c = u' ';
    } else if (c == swap.tab) {
      c = u'\t';
    } else if (c == swap.verticalTab) {
      c = u'\v';
    }
  }
}

}  // namespace Harvel::Core
