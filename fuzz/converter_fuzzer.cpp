// Any UTF-16 text through the analyzer with the real dictionary and then the
// okurigana rendering the tool asks for. The parse either fails with the
// failure the design defines for a U+FFFF that the lookup examines, or yields
// words that tile the text in order, each with a non-empty surface that is
// the text it covers and with feature fields that read without error. The
// rendering may fail only with one of the system's errors (a word whose
// reading does not fit its kana).
//
// The input's bytes are the text's code units, low byte first; an odd last
// byte is ignored. The dictionary is the built one, passed explicitly, so no
// run unpacks anything.
#include "analyzer/ipa_dic_tagger.h"
#include "converter/conversion_body.h"
#include "platform/errors.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace {

using Morph::Specialized::IpaDicNode;
using Morph::Specialized::IpaDicTagger;

void Require(bool promise) {
  if (!promise) std::abort();
}

// Made once: loading is the slow part, and the tagger is read-only after it.
const IpaDicTagger& Tagger() {
  static const std::unique_ptr<IpaDicTagger> tagger = IpaDicTagger::Create(std::string(HARVEL_DICT_DIR));
  return *tagger;
}

void CheckWords(std::u16string_view text, const Morph::ParseResult<IpaDicNode>& words) {
  std::int32_t at = 0;
  for (const IpaDicNode* word : words) {
    Require(word->BPos == at);
    Require(word->SurfaceLength > 0 && word->SurfaceLength <= word->SpanLength);
    Require(word->EPos == word->BPos + word->SpanLength);
    Require(word->EPos <= static_cast<std::int32_t>(text.size()));
    Require(word->Surface.size() == static_cast<std::size_t>(word->SurfaceLength));
    Require(word->Surface == text.substr(static_cast<std::size_t>(word->EPos - word->SurfaceLength),
                                         static_cast<std::size_t>(word->SurfaceLength)));
    for (int field = 0; field <= 9; ++field) (void)word->GetFeatureAt(field);
    at = word->EPos;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Tagger();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u16string text(size / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    text[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
  }
  try {
    const auto words = Tagger().Parse(text.data(), static_cast<std::int32_t>(text.size()));
    CheckWords(text, words);
  } catch (const Platform::IndexOutOfRangeError&) {
    Require(text.find(u'\uFFFF') != std::u16string::npos);
    return 0;
  }
  try {
    (void)Yomi::ConversionBody(Tagger(), text, Yomi::To::Hiragana, Yomi::Mode::Okurigana,
                               Yomi::RomajiSystem::Hepburn, u"(", u")");
  } catch (const Platform::Error&) {
  }
  return 0;
}
