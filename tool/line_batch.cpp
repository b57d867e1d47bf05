/*
 * Cuts a run of lines into one owned buffer and annotates them in order. Each line passes through
 * the variant table, the swap of skipped characters, the conversion, the restore and the
 * correction tables, and its "()" are then counted.
 */
#include "tool/line_batch.h"

#include <string_view>

#include "converter/conversion_body.h"
#include "tool/replacement_tables.h"
#include "tool/skipped_char_swap.h"
#include "tool/text_replace.h"

namespace Harvel::Core {
namespace {

std::u16string AnnotateLine(const Morph::Specialized::IpaDicTagger& tagger, std::u16string_view line,
                            TableChoice tables) {
  std::u16string builder(line);
  if (tables.normalizeVariants) Fix(builder, KanjiVariants);
  const SkippedCharSwap swap = ProtectSkippedChars(builder);
  std::u16string converted = Yomi::ConversionBody(tagger, builder, Yomi::To::Hiragana, Yomi::Mode::Okurigana,
                                                  Yomi::RomajiSystem::Hepburn, u"(", u")");
  RestoreSkippedChars(converted, swap);
  if (tables.repairReadings) Fix(converted, ReadingRepairs);
  if (tables.preferReadings) Fix(converted, PreferredReadings);
  return converted;
}

}  // namespace

// `next` must be a valid index on entry, as the first line is taken before any check. With `units`
// 10 and lines of 4, the total goes 5, 10 and stops at two lines.
LineBatch::LineBatch(const std::vector<std::u16string>& lines, std::size_t& next, std::size_t units) {
  do {
    text_ += lines[next++];
    ends_.push_back(text_.size());
  } while (next < lines.size() && Units() < units);
}

LineBatch::Result LineBatch::Annotate(const Morph::Specialized::IpaDicTagger& tagger, TableChoice tables) const {
  Result result;
  // With this room reserved, recording an end cannot fail after its line's text was appended, so
  // `text` and `ends` stay in step.
  result.ends.reserve(ends_.size());
  std::size_t begin = 0;
  try {
    for (const std::size_t end : ends_) {
      const std::u16string line = AnnotateLine(tagger, std::u16string_view(text_).substr(begin, end - begin), tables);
      result.text += line;
      result.ends.push_back(result.text.size());
      result.count += CountSubString(line, u"()");
      begin = end;
    }
  } catch (...) {
    result.failure = std::current_exception();
  }
  return result;
}

}  // namespace Harvel::Core
