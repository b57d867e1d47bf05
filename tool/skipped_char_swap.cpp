/*
 * Swaps spaces, tabs and vertical tabs for other code units before a conversion and maps them back
 * after it. The swap returned by the first step must be handed to the second with the same line's
 * text.
 */
#include "tool/skipped_char_swap.h"

#include <bitset>

#include "platform/errors.h"

namespace Harvel::Core {
namespace {

// The first candidate that is neither in the line nor already taken.
char16_t PickStandIn(const std::bitset<0x10000>& used, char16_t taken) {
  for (const StandInRange& range : kStandInCandidates) {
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
    // U+0000 is no candidate, so it excludes nothing. In "a\tb\vc" the tab gets U+0001 and the
    // vertical tab U+0002.
    if (hasTab) swap.tab = PickStandIn(used, u'\0');
    // Without a tab, `swap.tab` is still the tab itself, which is no candidate either.
    if (hasVerticalTab) swap.verticalTab = PickStandIn(used, swap.tab);
  }

  for (char16_t& c : line) {
    if (c == u' ') {
      c = kSpaceStandIn;
    } else if (c == u'\t') {
      c = swap.tab;
    } else if (c == u'\v') {
      c = swap.verticalTab;
    }
  }
  return swap;
}

// Works by value, not position, so readings inserted by the conversion do not matter.
void RestoreSkippedChars(std::u16string& text, SkippedCharSwap swap) {
  for (char16_t& c : text) {
    if (c == kSpaceStandIn) {
      c = u' ';
    } else if (c == swap.tab) {
      c = u'\t';
    } else if (c == swap.verticalTab) {
      c = u'\v';
    }
  }
}

}  // namespace Harvel::Core
