// One whole conversion: analyze a text, cut every word into its pieces and
// write the text again in one output script and one layout.
//
// The text is parsed once as one sentence and every word becomes a Division
// before anything is written, whatever the script and layout, so a word that
// cannot be split fails the call even when the layout would not have read it,
// and script or layout values outside their members give the empty text only
// after the analysis has succeeded. The output is one string grown by
// appending; the readings-only layouts append each element's reading
// directly instead of building every division's joined reading, except where
// the romaji conversion needs the joined text as its input.
//
// The small-tsu carry of the romaji layouts doubles the first code unit of the
// next romaji that is not empty: a word ending in っ before a word without a
// reading (an unknown kanji) leaves the carry for the word after that.
//
// Nothing outlives the call. The tagger is only read, so several calls may run
// at once on different threads as long as none of them overlaps its disposal.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "analyzer/ipa_dic_node.h"
#include "analyzer/ipa_dic_tagger.h"
#include "converter/division.h"
#include "converter/mode.h"
#include "converter/romaji_system.h"
#include "converter/to.h"

namespace Yomi {

// `text` nullopt is a missing text: Platform::ArgumentNullError("text") before
// the tagger is touched. An empty delimiter writes nothing, which is also how
// a caller without delimiters passes them. Failures of the tagger and of the
// word split pass through unchanged.
std::u16string ConversionBody(const Morph::Specialized::IpaDicTagger& tagger,
                              std::optional<std::u16string_view> text, To to, Mode mode,
                              RomajiSystem system, std::u16string_view delimiterStart,
                              std::u16string_view delimiterEnd);

// The pieces of one word, classified by its surface.
Division ToDivision(const Morph::Specialized::IpaDicNode& node, RomajiSystem system);

}  // namespace Yomi
