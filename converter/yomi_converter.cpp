/*
 * Packs each conversion into a work item for the thread pool that owns its strings and borrows
 * only the tagger.
 */
#include "converter/yomi_converter.h"

#include <utility>

#include "converter/conversion_body.h"
#include "platform/thread_pool.h"

namespace Yomi {

YomiConverter::YomiConverter(const std::optional<std::string>& dicDir)
    : Tagger(Morph::Specialized::IpaDicTagger::Create(dicDir, nullptr)) {}

std::future<std::u16string> YomiConverter::Convert(std::optional<std::u16string> text, To to, Mode mode,
                                                   RomajiSystem system, std::u16string delimiterStart,
                                                   std::u16string delimiterEnd) {
  return Platform::ThreadPool::Submit(
      [tagger = Tagger.get(), text = std::move(text), to, mode, system, delimiterStart = std::move(delimiterStart),
       delimiterEnd = std::move(delimiterEnd)] {
        // The view points into the string the lambda owns, so it stays valid while the body runs.
        // Passing nullopt on keeps a missing text distinct from an empty one.
        return ConversionBody(*tagger, text ? std::optional<std::u16string_view>(*text) : std::nullopt, to, mode,
                              system, delimiterStart, delimiterEnd);
      });
}

void YomiConverter::Dispose() noexcept { Tagger->Dispose(); }

}  // namespace Yomi
