// A dictionary file of any bytes: Open either refuses it with one of the
// system's errors or accepts it, and then every search over it and every
// token and feature text that a search names must be readable without
// leaving the file.
//
// Two oracles beside the sanitizers: an accepted file must keep the promises
// Open makes (areas inside the file, every run of tokens inside the token
// area, every feature text inside the feature area and ended by a NUL), read
// here straight from the input bytes; and the bytes past the file's end in
// its last page are poisoned while the searches run.
//
// The header's magic holds the file's length; left as mutated it would make
// almost every input fail the first check, so it is set to the input's length
// and the fuzzer spends its time on the areas behind it.
#include "analyzer/core/dictionary.h"
#include "analyzer/ipa_dic_node.h"
#include "fuzz/poisoned_tail.h"
#include "fuzz/scratch_folder.h"
#include "platform/errors.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

using Morph::Core::Dictionary;
using Morph::Core::DictionaryHeader;
using Morph::Core::SearchResult;
using Morph::Core::Token;

void Require(bool promise) {
  if (!promise) std::abort();
}

// What the accepted file says of itself, read from the input, not from the
// object under test.
struct Layout {
  DictionaryHeader header;
  std::vector<std::uint8_t> file;

  std::uint64_t TokensAt() const { return sizeof header + std::uint64_t{header.DSize}; }
  std::uint64_t FeaturesAt() const { return TokensAt() + header.TSize; }
};

void ReadRun(const Dictionary& dictionary, const Layout& layout, std::int32_t value) {
  Require(value >= 0);
  const auto first = static_cast<std::uint32_t>(value) >> 8;
  const auto count = static_cast<std::uint32_t>(value) & 0xFF;
  Require(std::uint64_t{first} + count <= dictionary.LexSize());
  for (std::uint32_t i = first; i < first + count; ++i) {
    const Token& token = dictionary.TokenArea()[i];
    Token expected;
    std::memcpy(&expected, layout.file.data() + layout.TokensAt() + sizeof(Token) * std::uint64_t{i},
                sizeof expected);
    Require(std::memcmp(&token, &expected, sizeof token) == 0);
    Require(token.Feature < layout.header.FSize);
    Require(layout.file[layout.FeaturesAt() + layout.header.FSize - 1] == 0);

    Morph::Specialized::IpaDicNode node;
    node.FeatureEncoding = dictionary.Encoding();
    node.FeatureData = dictionary.FeatureArea() + token.Feature;
    for (int field = 0; field < 10; ++field) (void)node.GetFeatureAt(field);
  }
}

void Search(const Dictionary& dictionary, const Layout& layout, std::string_view key) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(key.data());
  const auto length = static_cast<std::int32_t>(key.size());
  std::array<SearchResult, 512> results;
  for (int limit : {1, 512}) {
    const int found = dictionary.Trie().CommonPrefixSearch(bytes, length, results.data(), limit);
    Require(found >= 0 && found <= limit);
    for (int i = 0; i < found; ++i) {
      const SearchResult& result = results[static_cast<std::size_t>(i)];
      Require(result.Length >= 0 && result.Length <= length);
      Require(i == 0 || result.Length > results[static_cast<std::size_t>(i - 1)].Length);
      ReadRun(dictionary, layout, result.Value);
    }
  }
  const std::int32_t exact = dictionary.Trie().ExactMatchSearch(bytes, length);
  if (exact != -1) ReadRun(dictionary, layout, exact);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Layout layout;
  layout.file.assign(data, data + size);
  if (size >= sizeof(std::uint32_t)) {
    const auto magic = static_cast<std::uint32_t>(size) ^ DictionaryHeader::kMagicMask;
    std::memcpy(layout.file.data(), &magic, sizeof magic);
  }
  const std::string path = HarvelFuzz::WriteScratchFile("sys.dic", layout.file);
  Dictionary dictionary;
  try {
    dictionary.Open(path);
  } catch (const Platform::Error&) {
    return 0;
  }
  Require(size >= sizeof layout.header);
  std::memcpy(&layout.header, layout.file.data(), sizeof layout.header);
  Require(layout.FeaturesAt() + layout.header.FSize <= size);
  Require(layout.header.TSize == sizeof(Token) * std::uint64_t{layout.header.LexSize});
  Require(dictionary.LexSize() == layout.header.LexSize);
  Require(dictionary.Encoding() != nullptr);

  const auto* base = reinterpret_cast<const std::uint8_t*>(dictionary.Trie().Units()) - sizeof layout.header;
  {
    const HarvelFuzz::PoisonedTail tail(base, size);
    // Keys of the fixture and built-in dictionaries, the category names of
    // unk.dic, and the input's own tail, which lets the fuzzer steer a key
    // through the trie it is building.
    static constexpr std::string_view kKeys[] = {
        "", "a", "ab", "\xE6\x9D\xB1\xE4\xBA\xAC\xE9\x83\xBD", "\xE6\x96\xB0\xE5\x9B\xBD",
        "DEFAULT", "KANJI", "SPACE", "HIRAGANA", "KATAKANA"};
    for (std::string_view key : kKeys) Search(dictionary, layout, key);
    const std::size_t tailLength = size < 16 ? size : 16;
    Search(dictionary, layout, {reinterpret_cast<const char*>(data + size - tailLength), tailLength});
  }
  dictionary.Dispose();
  return 0;
}
