// One node of a lattice: a candidate word, or the sentence start or end.
//
// NodeBase<TNode> is the common part of every concrete node type TNode
// (CRTP: the links hold TNode itself, so reading them needs no cast and no
// virtual call). The fields are plain data written by word lookup and the
// best-path search. Nodes are owned by the lattice of their parse; Surface
// views text that lattice owns, and FeatureData points into a dictionary the
// tagger keeps mapped. Both are null for the sentence start and end.
//
// The feature text stays as bytes until first read; Feature() then decodes it
// once and GetFeatureAt() splits it once. Text and fields share one cache
// behind a pointer, so a node that is never read costs one null pointer and a
// read one costs a single cache allocation beside the strings. The caches are filled
// without synchronisation: a node is read by one thread at a time. Reading
// the bytes after the tagger unmapped them is refused through Mapping.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analyzer/core/mapping_state.h"
#include "analyzer/core/str_utils.h"
#include "analyzer/debug_text.h"
#include "analyzer/node_stat.h"
#include "platform/encoding.h"
#include "platform/errors.h"

namespace Morph {

template <class TNode>
class LatticePath;

template <class TNode>
class NodeBase {
 public:
  // The first 64 bytes hold what the search reads and writes for every
  // node, as a right node and later as a left one; the word's own data
  // follows, and what only the levels with paths, the feature caches and the
  // debug text use comes last.
  TNode* Prev = nullptr;
  TNode* EndNext = nullptr;
  TNode* BeginNext = nullptr;
  std::int64_t Cost = 0;
  std::uint16_t LCAttr = 0;
  std::uint16_t RCAttr = 0;
  std::int16_t WCost = 0;
  std::uint16_t PosId = 0;
  std::int32_t SpanLength = 0;
  std::int32_t BPos = 0;
  std::int32_t EPos = 0;
  NodeStat Stat = NodeStat::KnownWord;
  TNode* Next = nullptr;

  std::u16string_view Surface;
  const std::uint8_t* FeatureData = nullptr;
  const Platform::Encoding* FeatureEncoding = nullptr;
  // Null when nothing can release the bytes (a node made outside a tagger).
  const Core::MappingState* Mapping = nullptr;
  std::int32_t SurfaceLength = 0;
  std::uint32_t CharType = 0;
  std::uint32_t Id = 0;
  bool IsBest = false;

  LatticePath<TNode>* LeftPaths = nullptr;
  LatticePath<TNode>* RightPaths = nullptr;
  float Alpha = 0;
  float Beta = 0;
  float Prob = 0;

 private:
  // Fields stays empty until the split, which always yields one field or more.
  struct FeatureCache {
    std::u16string Text;
    Core::StrUtils::CsvFields Fields;
  };
  mutable std::unique_ptr<FeatureCache> feature_;

 public:
  // The decoded feature text, the same object on every call; null for a
  // node without feature data.
  const std::u16string* Feature() const {
    if (feature_) return &feature_->Text;
    std::unique_ptr<FeatureCache> cache;
    const std::optional<std::size_t> units = DecodeFeature([&cache](std::size_t room) {
      cache = std::make_unique<FeatureCache>();
      cache->Text.resize(room);
      return cache->Text.data();
    });
    if (!units) return nullptr;
    cache->Text.resize(*units);
    feature_ = std::move(cache);
    return &feature_->Text;
  }

  // The feature text decoded into storage of the caller's own, without
  // filling the node's cache: for a reader that keeps the text (or parts of
  // it) beside other data in one block. `room(units)` returns space for at
  // most `units` code units and is called once, only for a node that has
  // feature data; the result is the number of units written, nullopt for a
  // node without feature data.
  template <class Room>
  std::optional<std::size_t> DecodeFeature(Room&& room) const {
    if (FeatureEncoding == nullptr || FeatureData == nullptr) return std::nullopt;
    if (Mapping != nullptr && Mapping->Released) {
      throw Platform::ObjectDisposedError("Morph.Specialized.IpaDicTagger");
    }
    const auto length = static_cast<std::size_t>(Core::StrUtils::GetLength(FeatureData));
    // Decoded in one pass into room for the most units the bytes can make,
    // instead of counting them first.
    char16_t* out = room(Platform::Encoding::GetMaxCharCount(length));
    return FeatureEncoding->GetShortChars({FeatureData, length}, out);
  }

  // Field `index` of the feature text, the same object on every call; "" past
  // the last field; a negative index raises IndexOutOfRangeError. A node
  // without feature text has no fields, which needs no cache.
  const std::u16string& GetFeatureAt(int index) const {
    const std::u16string* feature = Feature();
    if (feature == nullptr) {
      if (index < 0) throw Platform::IndexOutOfRangeError();
      return EmptyField();
    }
    Core::StrUtils::CsvFields& fields = feature_->Fields;
    if (fields.empty()) fields.Split(*feature);
    if (index >= static_cast<int>(fields.size())) return EmptyField();
    if (index < 0) throw Platform::IndexOutOfRangeError();
    return fields[static_cast<std::size_t>(index)];
  }

  std::u16string ToString() const {
    using namespace DebugText;
    std::u16string text;
    AppendInteger(text, Id);
    AppendAscii(text, " [Surface:");
    if (Stat == NodeStat::Bos) {
      AppendAscii(text, "BOS");
    } else if (Stat == NodeStat::Eos) {
      AppendAscii(text, "EOS");
    } else {
      text.append(Surface);
    }
    AppendAscii(text, "][Feature:");
    if (const std::u16string* feature = Feature()) text.append(*feature);
    const std::pair<const char*, std::int64_t> integers[] = {
        {"][BPos:", BPos},     {"][EPos:", EPos},     {"][RCAttr:", RCAttr},
        {"][LCAttr:", LCAttr}, {"][PosId:", PosId},   {"][CharType:", CharType},
        {"][Stat:", static_cast<std::int64_t>(Stat)},
    };
    for (const auto& [label, value] : integers) {
      AppendAscii(text, label);
      AppendInteger(text, value);
    }
    AppendAscii(text, "][IsBest:");
    AppendBool(text, IsBest);
    const std::pair<const char*, float> floats[] = {{"][Alpha:", Alpha}, {"][Beta:", Beta}, {"][Prob:", Prob}};
    for (const auto& [label, value] : floats) {
      AppendAscii(text, label);
      AppendFloat(text, value);
    }
    AppendAscii(text, "][Cost:");
    AppendInteger(text, Cost);
    AppendAscii(text, "]");
    return text;
  }

 protected:
  NodeBase() = default;
  NodeBase(NodeBase&&) noexcept = default;
  NodeBase& operator=(NodeBase&&) noexcept = default;
  ~NodeBase() = default;

 private:
  static const std::u16string& EmptyField() {
    static const std::u16string empty;
    return empty;
  }
};

}  // namespace Morph
