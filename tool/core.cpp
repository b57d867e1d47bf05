#include "tool/core.h"

#include <optional>

#include "converter/yomi_converter.h"
#include "tool/prompt_wait.h"
#include "tool/replacement_tables.h"
#include "tool/skipped_char_swap.h"
#include "tool/text_replace.h"

namespace Harvel::Core {
namespace {

// Deliberately leaked: a static object would be destroyed at exit, after the
// pool it hands work to may already be gone.
Yomi::YomiConverter& Converter() {
  static Yomi::YomiConverter* const converter = new Yomi::YomiConverter(std::nullopt);
  return *converter;
}

}  // namespace

std::int32_t Convert(std::vector<std::u16string>& lines, bool normalizeVariants,
                     bool repairReadings, bool preferReadings) {
  std::int32_t total = 0;
  for (std::u16string& line : lines) {
    std::u16string builder = line;
    Yomi::YomiConverter& converter = Converter();
    if (normalizeVariants) Fix(builder, KanjiVariants);
    const SkippedCharSwap swap = ProtectSkippedChars(builder);

    std::future<std::u16string> task =
        converter.Convert(builder, Yomi::To::Hiragana, Yomi::Mode::Okurigana, Yomi::RomajiSystem::Hepburn, u"(", u")");
    std::u16string converted = AwaitPromptly(task);

    RestoreSkippedChars(converted, swap);
    if (repairReadings) Fix(converted, ReadingRepairs);
    if (preferReadings) Fix(converted, PreferredReadings);
    // The converter's text grows by appending and may hold nearly twice its
    // size; the whole file stays in memory until the write, so the stored
    // line keeps only what it needs.
    converted.shrink_to_fit();
    line = std::move(converted);
    total += CountSubString(line, u"()");
  }
  return total;
}

}  // namespace Harvel::Core
