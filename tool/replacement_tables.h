// The tool's three built-in replacement tables, applied to every line in the
// order KanjiVariants (before conversion), ReadingRepairs, PreferredReadings
// (after it), each pair in the order listed.
//
// The order is part of the data: a repair must see the converter's text
// before a preferred reading rewrites part of it (君(きみ)等(とう) is a
// repair key, while 君(くん) alone is a preference). The keys of the two later
// tables are okurigana-layout text with ASCII "(" and ")", so they only match
// the converter's output for that layout and those delimiters.
//
// The tables are constant data in the executable: nothing is built at run
// time and they are safe to read from any thread.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <utility>

namespace Harvel::Core {

using ReplacementPair = std::pair<std::u16string_view, std::u16string_view>;
using ReplacementTable = std::span<const ReplacementPair>;

// Old or variant kanji and their common forms; the rewritten file keeps the
// common forms.
inline constexpr std::array<ReplacementPair, 12> KanjiVariants = {{
    {u"黑", u"黒"},
    {u"會", u"会"},
    {u"來", u"来"},
    {u"奧", u"奥"},
    {u"聲", u"声"},
    {u"屆", u"届"},
    {u"體", u"体"},
    {u"戀", u"恋"},
    {u"樓", u"楼"},
    {u"亂", u"乱"},
    {u"虛", u"虚"},
    {u"曬", u"晒"},
}};

// Readings the analyzer gets wrong or leaves empty.
inline constexpr std::array<ReplacementPair, 10> ReadingRepairs = {{
    {u"遙()か", u"遙(はる)か"},
    {u"変()わ", u"変(か)わ"},
    {u"前()", u"前(まえ)"},
    {u"孤(こ)獨()", u"孤獨(こどく)"},
    {u"失(しつ)くし", u"失(な)くし"},
    {u"僕(ぼく)等(とう)", u"僕等(ぼくら)"},
    {u"君(きみ)等(とう)", u"君等(きみら)"},
    {u"二(に)重(じゅう)に", u"二重(ふたえ)に"},
    {u"誤(あやま)摩(ま)化(か)", u"誤摩化(ごまか)"},
    {u"夜(よる)風(ふう)", u"夜風(よかぜ)"},
}};

// Readings that ordinary prose prefers to the analyzer's choice; applied last,
// after the repairs have seen the text they match.
inline constexpr std::array<ReplacementPair, 10> PreferredReadings = {{
    {u"一(いち)人(にん)", u"一人(ひとり)"},
    {u"二(に)人(にん)", u"二人(ふたり)"},
    {u"君(くん)", u"君(きみ)"},
    {u"時(じ)", u"時(とき)"},
    {u"色(しょく)", u"色(いろ)"},
    {u"心(しん)", u"心(こころ)"},
    {u"街(がい)", u"街(まち)"},
    {u"永久(えいきゅう)に", u"永久(とわ)に"},
    {u"身体(しんたい)", u"身体(からだ)"},
    {u"千(せん)切(き)", u"千切(ちぎ)"},
}};

}  // namespace Harvel::Core
