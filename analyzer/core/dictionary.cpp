#include "analyzer/core/dictionary.h"

#include "analyzer/core/str_utils.h"
#include "platform/errors.h"

#include <cstring>

namespace Morph::Core {

// The messages ("dictionaly" included) are the analyzer's own, kept byte for
// byte on purpose: do not correct them.
void Dictionary::Broken() const {
  throw Platform::InvalidDataError("dictionary file is broken. " + fileName_);
}

void Dictionary::Open(const std::string& path) {
  fileName_ = path;
  Check(loader_.Invoke(path));
}

void Dictionary::Open(Platform::FileHandle file, const std::string& path) {
  fileName_ = path;
  Check(loader_.Invoke(std::move(file), path));
}

void Dictionary::Check(const std::uint8_t* base) {
  const std::uint64_t length = loader_.Length();
  if (length < sizeof(DictionaryHeader)) Broken();
  const auto& header = *reinterpret_cast<const DictionaryHeader*>(base);

  if (std::uint64_t{header.Magic ^ DictionaryHeader::kMagicMask} != length) Broken();
  version_ = header.Version;
  if (version_ != DictionaryHeader::kVersion) {
    throw Platform::InvalidDataError("incompatible version dictionaly. " + fileName_);
  }
  type_ = static_cast<DictionaryType>(header.Type);
  lexSize_ = header.LexSize;
  lSize_ = header.LSize;
  rSize_ = header.RSize;

  if (std::memchr(header.Charset, 0, sizeof header.Charset) == nullptr) Broken();
  const std::int32_t nameLength = StrUtils::GetLength(header.Charset);
  const std::u16string charset = Platform::Encoding::Ascii().GetString(
      {header.Charset, static_cast<std::size_t>(nameLength)});
  const std::string charsetName = Platform::ToUtf8String(charset);
  encoding_ = Platform::Encoding::GetEncoding(charsetName);
  if (encoding_ == nullptr) {
    throw Platform::GeneralError("not supported encoding dictionary. " + charsetName + " " + fileName_);
  }

  CheckAreas(base, header, length);
}

void Dictionary::CheckAreas(const std::uint8_t* base, const DictionaryHeader& header,
                            std::uint64_t length) {
  const std::uint64_t end = std::uint64_t{sizeof header} + header.DSize + header.TSize + header.FSize;
  if (end > length) Broken();
  // Units must tile the area exactly, or the token area would start inside a
  // unit and lose the alignment its records are read at.
  if (header.DSize % sizeof(DoubleArrayUnit) != 0) Broken();
  if (std::uint64_t{header.TSize} != std::uint64_t{sizeof(Token)} * header.LexSize) Broken();

  const std::uint8_t* units = base + sizeof header;
  DoubleArray trie(reinterpret_cast<const DoubleArrayUnit*>(units), header.DSize);
  const std::uint32_t lexSize = header.LexSize;
  if (!trie.Survey(lexSize)) Broken();

  const auto* tokens = reinterpret_cast<const Token*>(units + header.DSize);
  const std::uint8_t* features = units + header.DSize + header.TSize;
  // A NUL as the area's last byte ends every text that starts inside it.
  if (header.FSize > 0 && features[header.FSize - 1] != 0) Broken();
  // One branch-free pass over the tokens serves both this check and the cost
  // matrix's check of the context ids, which would otherwise read the 6 MB
  // area a second time.
  std::uint32_t outside = 0;
  std::uint16_t maxLc = 0;
  std::uint16_t maxRc = 0;
  for (std::uint32_t i = 0; i < lexSize; ++i) {
    const Token& token = tokens[i];
    outside |= static_cast<std::uint32_t>(token.Feature >= header.FSize);
    maxLc = token.LcAttr > maxLc ? token.LcAttr : maxLc;
    maxRc = token.RcAttr > maxRc ? token.RcAttr : maxRc;
  }
  if (outside != 0) Broken();
  maxLcAttr_ = maxLc;
  maxRcAttr_ = maxRc;

  trie_ = trie;
  tokenArea_ = tokens;
  featureArea_ = features;
}

void Dictionary::Dispose() noexcept {
  if (disposed_) return;
  loader_.Dispose();
  disposed_ = true;
}

}  // namespace Morph::Core
