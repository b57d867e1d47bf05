// Carrying the characters the analyzer skips through a conversion.
//
// The analyzer drops every character of its space category (tab, line feed,
// vertical tab, space) in front of a word, and the converter writes only the
// words it receives, so those characters would vanish from the file. A line
// never holds a line feed or a carriage return (lines are split at both), so
// before the conversion each space becomes a carriage return, and each tab
// and vertical tab becomes a stand-in: a control code unit of the default
// category that the line does not already hold. Such code units are words of
// their own to the analyzer and pass through the converter unchanged, so the
// restore after the conversion maps them back exactly and no code unit of a
// line is lost.
//
// Stand-ins are looked for first among U+0001..U+0008 and U+000E..U+001F,
// then U+007F..U+009F, then the private-use code units U+E000..U+F8FF, all of
// the default category; tab and vertical tab never share one. Choosing costs
// one pass over the line, and only for a line that holds a tab or a vertical
// tab; nothing is allocated. Free functions, no state: thread-safe.
#pragma once

#include <string>

namespace Harvel::Core {

// What a space becomes while the line is converted.
inline constexpr char16_t kSpaceStandIn = u'\r';

// Where the stand-ins for tab and vertical tab are looked for, in this order.
// The C0 controls without a layout meaning come first, since text files
// almost never hold them; the line-layout controls (tab to carriage return)
// are excluded because the analyzer skips some of them and carriage return
// already stands for a space. Every range lies in the default category.
struct StandInRange {
  char16_t first;
  char16_t last;
};
inline constexpr StandInRange kStandInCandidates[] = {
    {0x0001, 0x0008},
    {0x000E, 0x001F},
    {0x007F, 0x009F},
    {0xE000, 0xF8FF},
};

// What stands for a tab and for a vertical tab in one protected line. A line
// without the character keeps the character itself, so restoring is a no-op
// for it.
struct SkippedCharSwap {
  char16_t tab = u'\t';
  char16_t verticalTab = u'\v';
};

// Replaces, in place, spaces by carriage returns and tabs and vertical tabs
// by their stand-ins. Throws InvalidOperationError for a line that holds
// every candidate stand-in, which no text does in practice.
SkippedCharSwap ProtectSkippedChars(std::u16string& line);

// The inverse on the converter's text: carriage returns become spaces and
// the stand-ins become tabs and vertical tabs again.
void RestoreSkippedChars(std::u16string& text, SkippedCharSwap swap);

}  // namespace Harvel::Core
