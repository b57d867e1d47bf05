// The reading converter's public object: one tagger, loaded once, and any
// number of asynchronous conversions over it.
//
// Convert copies its arguments into one work item of the platform's thread
// pool and returns that item's future at once; the body's result, or the
// body's own exception, arrives through it. Every failure of a conversion,
// a missing text included, comes through the future: Convert itself throws
// nothing of its own.
//
// Ownership: the converter owns its tagger and keeps it for its whole life,
// also after Dispose(), which only passes the release on to the tagger (the
// tagger ignores a repeat, so the converter keeps no flag of its own). A
// conversion after Dispose() fails with the tagger's ObjectDisposedError. The
// destructor destroys the tagger, which releases its mappings; an owner that
// must keep them for the life of the process simply never destroys its
// converter.
//
// Thread-safety: Convert may be called from any thread, and overlapping
// conversions parse on the one tagger at once (it is only read). Neither
// Dispose() nor the destructor may overlap a conversion still running: wait
// for every future first.
#pragma once

#include <future>
#include <memory>
#include <optional>
#include <string>

#include "analyzer/ipa_dic_tagger.h"
#include "converter/mode.h"
#include "converter/romaji_system.h"
#include "converter/to.h"

namespace Yomi {

class YomiConverter {
 public:
  // No folder, or an empty or blank one, selects the built-in dictionary.
  // A failure of the tagger's creation passes on unchanged.
  explicit YomiConverter(const std::optional<std::string>& dicDir = std::nullopt);

  YomiConverter(const YomiConverter&) = delete;
  YomiConverter& operator=(const YomiConverter&) = delete;
  ~YomiConverter() = default;

  // `text` nullopt is a missing text, which fails the future with
  // ArgumentNullError("text"). An empty delimiter writes nothing.
  std::future<std::u16string> Convert(std::optional<std::u16string> text, To to, Mode mode,
                                      RomajiSystem system, std::u16string delimiterStart,
                                      std::u16string delimiterEnd);

  void Dispose() noexcept;

  // Set once by the constructor, never cleared.
  const std::unique_ptr<Morph::Specialized::IpaDicTagger> Tagger;
};

}  // namespace Yomi
