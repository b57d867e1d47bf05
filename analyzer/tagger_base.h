// The analyzer's public object, generic over its node type: loads a
// dictionary folder and cuts texts into the words of their cheapest
// segmentation.
//
// Ownership: the tagger owns its Viterbi, which owns the tokenizer (sys.dic,
// user dictionaries, unk.dic, the character table, the unknown-word tokens)
// and the connector (matrix.bin). The three dictionary files and the matrix
// stay mapped until Dispose(), which releases them in the order sys.dic, user
// dictionaries, unk.dic, matrix.bin, once. A shared mapping-state flag is set
// just before that release; every lattice holds a share of it and every node a
// pointer to it, so a node read after the release throws ObjectDisposedError
// rather than touching unmapped memory, even when its lattice outlives the
// tagger.
//
// Cost: Create maps files rather than reading them (only char.bin and the
// unknown-word tokens are copied) and checks once that every token's context
// ids lie inside the matrix, so the search reads the matrix unchecked. A parse
// allocates its lattice (the text copy, two slot arrays, node blocks) and its
// result array.
//
// Thread-safety: after Create the tagger is only read, so parses may run on
// any thread, each with its own lattice; Dispose must not overlap a parse.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analyzer/core/mapping_state.h"
#include "analyzer/core/viterbi.h"
#include "analyzer/dictionary_folder.h"
#include "analyzer/embedded_resources.h"
#include "analyzer/lattice.h"
#include "analyzer/parse_param.h"
#include "analyzer/parse_result.h"
#include "platform/encoding.h"
#include "platform/errors.h"
#include "platform/path.h"

namespace Morph {

template <class TNode>
class TaggerBase {
 public:
  TaggerBase(const TaggerBase&) = delete;
  TaggerBase& operator=(const TaggerBase&) = delete;
  virtual ~TaggerBase() { Dispose(); }

  // The words of the cheapest segmentation of chars[0, length), in text
  // order, without BOS and EOS; they keep their lattice alive.
  ParseResult<TNode> Parse(const char16_t* chars, std::int32_t length) const {
    const ParseParam param{0, 0.75f, 24};
    return ParseResult<TNode>(ParseToLattice(chars, length, param));
  }

  std::unique_ptr<Lattice<TNode>> ParseToLattice(const char16_t* chars, std::int32_t length,
                                                 const ParseParam& param) const {
    if (disposed_) throw Platform::ObjectDisposedError(typeName_);
    if (length < 0) throw Platform::ArgumentOutOfRangeError("length");
    auto lattice = std::make_unique<Lattice<TNode>>(chars, length, param, mappingState_);
    Searcher.Analyze(*lattice);
    return lattice;
  }

  // Releases every mapped file, once; later parses throw ObjectDisposedError.
  void Dispose() noexcept { Dispose(true); }
  bool Disposed() const noexcept { return disposed_; }

 protected:
  // typeName: the full name that ObjectDisposedError reports.
  explicit TaggerBase(std::string typeName)
      : mappingState_(std::make_shared<Core::MappingState>()), typeName_(std::move(typeName)) {}

  virtual void Dispose(bool disposing) noexcept {
    if (disposed_) return;
    if (disposing) {
      mappingState_->Released = true;
      Searcher.Dispose();
    }
    disposed_ = true;
  }

  // The load sequence. A tagger that fails anywhere in it is disposed (every
  // mapping already made is released) and the failure passes on unchanged.
  template <class TTagger, class TaggerFactory>
  static std::unique_ptr<TTagger> Create(const std::optional<std::string>& dicDir,
                                         const std::vector<std::string>* userDics, TaggerFactory taggerFactory) {
    std::unique_ptr<TTagger> tagger;
    try {
      tagger = taggerFactory();
      tagger->Load(OpenDictionaryFolder(dicDir, FindEmbeddedResource(kDictionaryArchiveName)),
                   GetTirmedUserDics(userDics));
    } catch (...) {
      if (tagger) tagger->Dispose();
      throw;
    }
    return tagger;
  }

  Core::Viterbi<TNode> Searcher;

 private:
  static std::span<const std::string> GetTirmedUserDics(const std::vector<std::string>* userDics) {
    if (userDics == nullptr) return {};
    return *userDics;
  }

  // The messages (the unk.dic one without its folder) are the analyzer's own,
  // kept byte for byte on purpose: do not correct them.
  void Load(const DictionaryFolder& folder, std::span<const std::string> userDics) {
    const std::string& dicDir = folder.Path();
    Core::Tokenizer<TNode>& tokenizer = Searcher.GetTokenizer();
    tokenizer.CharTable.Open(folder.OpenDataFile("char.bin"), folder.PathOf("char.bin"));

    tokenizer.Dictionaries = std::vector<Core::Dictionary>(userDics.size() + 1);
    Core::Dictionary& system = tokenizer.Dictionaries[0];
    system.Open(folder.OpenDataFile("sys.dic"), folder.PathOf("sys.dic"));
    if (system.Type() != Core::DictionaryType::SystemDic) {
      throw Platform::InvalidDataError("not a system dictionary. " + system.FileName());
    }
    for (std::size_t i = 0; i < userDics.size(); ++i) {
      Core::Dictionary& user = tokenizer.Dictionaries[i + 1];
      user.Open(Platform::PathJoin(dicDir, userDics[i]));
      if (user.Type() != Core::DictionaryType::UserDic) {
        throw Platform::InvalidDataError("not a user dictionary. " + user.FileName());
      }
      if (user.Version() != system.Version() || user.LSize() != system.LSize() || user.RSize() != system.RSize() ||
          user.Encoding()->CodePage() != system.Encoding()->CodePage()) {
        throw Platform::InvalidDataError("incompatible dictionary. " + user.FileName());
      }
    }

    Core::Dictionary& unk = tokenizer.UnkDictionary;
    unk.Open(folder.OpenDataFile("unk.dic"), folder.PathOf("unk.dic"));
    if (unk.Type() != Core::DictionaryType::UnkDic) {
      throw Platform::InvalidDataError("not a unk dictionary. unk.dic");
    }
    LoadUnknownTokens(tokenizer, *system.Encoding());

    tokenizer.SpaceInfo = tokenizer.CharTable.GetCharInfo(u' ');
    tokenizer.Encoding = system.Encoding();
    Core::Connector<TNode>& connector = Searcher.GetConnector();
    connector.Open(folder.OpenDataFile("matrix.bin"), folder.PathOf("matrix.bin"));
    for (const Core::Dictionary& dictionary : tokenizer.Dictionaries) connector.CheckAttributes(dictionary);
    connector.CheckAttributes(unk);
  }

  // One token list per category of char.bin, copied out of unk.dic under the
  // category's name. (unk.dic's Open has checked that every stored value
  // names tokens inside its area.)
  static void LoadUnknownTokens(Core::Tokenizer<TNode>& tokenizer, const Platform::Encoding& encoding) {
    const Core::Dictionary& unk = tokenizer.UnkDictionary;
    const auto& names = tokenizer.CharTable.CategoryNames();
    tokenizer.UnkTokens.assign(names.size(), {});
    for (std::size_t i = 0; i < names.size(); ++i) {
      const std::span<const std::uint8_t> name = Core::CharProperty::NameBytes(names[i]);
      const std::int32_t value = unk.Trie().ExactMatchSearch(name.data(), static_cast<std::int32_t>(name.size()));
      if (value == -1) {
        throw Platform::InvalidDataError("cannot find UNK category: " +
                                         Platform::ToUtf8String(encoding.GetString(name)) + " " + unk.FileName());
      }
      const Core::Token* run = unk.TokenArea() + (static_cast<std::uint32_t>(value) >> 8);
      tokenizer.UnkTokens[i].assign(run, run + (static_cast<std::uint32_t>(value) & 0xFF));
    }
  }

  std::shared_ptr<Core::MappingState> mappingState_;
  std::string typeName_;
  bool disposed_ = false;
};

}  // namespace Morph
