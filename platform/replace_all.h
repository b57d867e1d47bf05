// Literal replacement of every occurrence of a pattern in a UTF-16 text, the
// one rewrite both the romaji spelling rules and the tool's reading fixes
// are made of.
//
// Matching is exact code-unit comparison, left to right, without overlap:
// the text after a match is searched from the match's end, so a replacement
// is never searched again. The result is built in a caller's scratch string
// and swapped in, so a caller that applies many rules to one text reuses two
// buffers whatever their number; a text without the pattern costs one search
// and no allocation. Free function, no state: thread-safe.
#pragma once

#include <string>
#include <string_view>

namespace Platform {

// Replaces every occurrence of `from` in `text` by `to`, through `scratch`
// (whose content is lost). An empty `from` matches nowhere.
void ReplaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to,
                std::u16string& scratch);

}  // namespace Platform
