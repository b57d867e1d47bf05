#include "tools/dictionary_compiler/dictionary_writer.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>
#include <vector>

#include "analyzer/core/dictionary_format.h"
#include "platform/errors.h"
#include "tools/dictionary_compiler/double_array_builder.h"

namespace Morph::Build {
namespace {

using Core::DictionaryHeader;
using Core::DoubleArrayUnit;
using Core::TokenRecord;

constexpr std::size_t kMaxTokensPerKey = 255;
constexpr std::size_t kMaxTokens = std::size_t{1} << 23;
constexpr char kCharset[] = "UTF-8";

Platform::InvalidDataError EntryError(const LexiconEntry& entry, const std::string& reason) {
  return Platform::InvalidDataError("\"" + std::string(entry.surface) + "\": " + reason);
}

template <typename T>
void AppendBytes(std::string& out, const T* data, std::size_t count) {
  out.append(reinterpret_cast<const char*>(data), sizeof(T) * count);
}

}  // namespace

std::string BuildDictionaryFile(std::span<const LexiconEntry> entries, Core::DictionaryType type,
                                std::uint32_t lsize, std::uint32_t rsize,
                                const PosIdTable& posIds) {
  if (entries.size() > kMaxTokens) {
    throw Platform::InvalidDataError("more than 2^23 tokens: " + std::to_string(entries.size()));
  }
  std::vector<std::uint32_t> order(entries.size());
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    return entries[a].surface < entries[b].surface;
  });

  std::vector<TokenRecord> tokens;
  tokens.reserve(entries.size());
  std::vector<KeyValue> keys;
  std::string features;
  for (std::size_t first = 0; first < order.size();) {
    const std::string_view surface = entries[order[first]].surface;
    std::size_t end = first;
    while (end < order.size() && entries[order[end]].surface == surface) ++end;
    if (end - first > kMaxTokensPerKey) {
      throw EntryError(entries[order[first]], std::to_string(end - first) +
                                                  " tokens, at most 255 fit one key");
    }
    keys.push_back({surface, static_cast<std::int32_t>(first << 8 | (end - first))});
    for (std::size_t i = first; i < end; ++i) {
      const LexiconEntry& entry = entries[order[i]];
      if (entry.rcAttr >= lsize || entry.lcAttr >= rsize) {
        throw EntryError(entry, "context id outside the connection matrix");
      }
      if (features.size() > std::numeric_limits<std::uint32_t>::max() - entry.feature.size()) {
        throw EntryError(entry, "feature area exceeds 4 GiB");
      }
      tokens.push_back({entry.lcAttr, entry.rcAttr, posIds.IdOf(entry.feature), entry.wcost,
                        static_cast<std::uint32_t>(features.size()), 0});
      features.append(entry.feature);
      features.push_back('\0');
    }
    first = end;
  }
  const std::vector<DoubleArrayUnit> units = BuildDoubleArray(keys);

  DictionaryHeader header{};
  header.Version = DictionaryHeader::kVersion;
  header.Type = static_cast<std::uint32_t>(type);
  header.LexSize = static_cast<std::uint32_t>(tokens.size());
  header.LSize = lsize;
  header.RSize = rsize;
  header.DSize = static_cast<std::uint32_t>(units.size() * sizeof(DoubleArrayUnit));
  header.TSize = static_cast<std::uint32_t>(tokens.size() * sizeof(TokenRecord));
  header.FSize = static_cast<std::uint32_t>(features.size());
  std::memcpy(header.Charset, kCharset, sizeof(kCharset));
  const std::uint64_t length = std::uint64_t{sizeof(header)} +
                               units.size() * sizeof(DoubleArrayUnit) +
                               tokens.size() * sizeof(TokenRecord) + features.size();
  if (length > std::numeric_limits<std::uint32_t>::max()) {
    throw Platform::InvalidDataError("dictionary file exceeds 4 GiB");
  }
  header.Magic = static_cast<std::uint32_t>(length) ^ DictionaryHeader::kMagicMask;

  std::string file;
  file.reserve(length);
  AppendBytes(file, &header, 1);
  AppendBytes(file, units.data(), units.size());
  AppendBytes(file, tokens.data(), tokens.size());
  file.append(features);
  return file;
}

}  // namespace Morph::Build
