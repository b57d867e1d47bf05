// One binary dictionary file (sys.dic, unk.dic or a user dictionary), mapped
// read-only and read in place.
//
// File layout (little-endian): a 72-byte header, then the double-array area
// (dsize bytes), the token area (lexsize records of 16 bytes) and the feature
// area (fsize bytes of NUL-terminated texts in the charset's encoding).
//
// Open rejects, besides the format's own checks, every file whose contents
// would let a later read leave the file: areas past its end, a stored value
// naming tokens past lexsize, a feature offset outside the feature area or a
// feature area not ended by NUL. So the hot paths (the searches, token and
// feature reads) need no checks of their own. The scans cost one pass over
// the units and one over the tokens at open; the token pass also keeps the
// largest context ids, which the cost matrix checks against its sides.
//
// A Dictionary owns its loader. The addresses it hands out (Trie units,
// TokenArea, FeatureArea and pointers taken from them) are valid from a
// successful Open until Dispose() or destruction. Read-only after Open, so
// any number of threads may read it meanwhile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "analyzer/core/dictionary_format.h"
#include "analyzer/core/dictionary_type.h"
#include "analyzer/core/double_array.h"
#include "analyzer/core/memory_mapped_file_loader.h"
#include "analyzer/core/token.h"
#include "platform/encoding.h"

namespace Morph::Core {

class Dictionary {
 public:
  Dictionary() noexcept = default;
  Dictionary(const Dictionary&) = delete;
  Dictionary& operator=(const Dictionary&) = delete;
  // The mapping does not move, so the areas stay where they were.
  Dictionary(Dictionary&&) noexcept = default;
  Dictionary& operator=(Dictionary&&) noexcept = default;

  // Maps the file and checks it; once per object (a second Open replaces
  // FileName, then fails in the loader and leaves the first mapping).
  void Open(const std::string& path);
  // The same for a file already open for reading; `path` names it.
  void Open(Platform::FileHandle file, const std::string& path);
  void Dispose() noexcept;
  bool Disposed() const noexcept { return disposed_; }

  const std::string& FileName() const noexcept { return fileName_; }
  std::uint32_t Version() const noexcept { return version_; }
  DictionaryType Type() const noexcept { return type_; }
  std::uint32_t LexSize() const noexcept { return lexSize_; }
  std::uint32_t LSize() const noexcept { return lSize_; }
  std::uint32_t RSize() const noexcept { return rSize_; }
  // The encoding its charset names; null until Open has found it.
  const Platform::Encoding* Encoding() const noexcept { return encoding_; }
  const DoubleArray& Trie() const noexcept { return trie_; }
  // LexSize() records; null until Open has succeeded.
  const Token* TokenArea() const noexcept { return tokenArea_; }
  const std::uint8_t* FeatureArea() const noexcept { return featureArea_; }
  // The largest left and right context ids of its tokens (0 without tokens).
  std::uint16_t MaxLcAttr() const noexcept { return maxLcAttr_; }
  std::uint16_t MaxRcAttr() const noexcept { return maxRcAttr_; }

 private:
  [[noreturn]] void Broken() const;
  void Check(const std::uint8_t* base);
  void CheckAreas(const std::uint8_t* base, const DictionaryHeader& header, std::uint64_t length);

  MemoryMappedFileLoader loader_;
  DoubleArray trie_;
  const Platform::Encoding* encoding_ = nullptr;
  std::string fileName_;
  const Token* tokenArea_ = nullptr;
  const std::uint8_t* featureArea_ = nullptr;
  std::uint32_t version_ = 0;
  DictionaryType type_ = DictionaryType::SystemDic;
  std::uint32_t lexSize_ = 0;
  std::uint32_t lSize_ = 0;
  std::uint32_t rSize_ = 0;
  std::uint16_t maxLcAttr_ = 0;
  std::uint16_t maxRcAttr_ = 0;
  bool disposed_ = false;
};

}  // namespace Morph::Core
