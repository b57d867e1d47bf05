// A tagger over the built dictionary, shared by the analyzer tests, and small
// helpers to read nodes and lattices in assertions.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "analyzer/ipa_dic_tagger.h"
#include "platform/encoding.h"

namespace HarvelTest {

using Morph::Specialized::IpaDicNode;
using Morph::Specialized::IpaDicTagger;

// UTF-8 for failure messages: gtest cannot print UTF-16.
inline std::string Utf8(std::u16string_view text) {
  std::string out(Platform::Encoding::Utf8().GetByteCount(text), '\0');
  Platform::Encoding::Utf8().GetBytes(text, reinterpret_cast<std::uint8_t*>(out.data()));
  return out;
}

// Loading maps files and copies little, so every test may have its own.
class TaggerTest : public ::testing::Test {
 protected:
  void SetUp() override { tagger = IpaDicTagger::Create(std::string(HARVEL_DICT_DIR)); }

  Morph::ParseResult<IpaDicNode> Parse(std::u16string_view text) const {
    return tagger->Parse(text.data(), static_cast<std::int32_t>(text.size()));
  }
  std::unique_ptr<Morph::Lattice<IpaDicNode>> ParseToLattice(std::u16string_view text, std::int32_t level = 0) const {
    Morph::ParseParam param;
    param.LatticeLevel = level;
    return tagger->ParseToLattice(text.data(), static_cast<std::int32_t>(text.size()), param);
  }

  std::unique_ptr<IpaDicTagger> tagger;
};

inline std::vector<std::string> Surfaces(const Morph::ParseResult<IpaDicNode>& words) {
  std::vector<std::string> out;
  for (const IpaDicNode* word : words) out.push_back(Utf8(word->Surface));
  return out;
}

// The chain that word lookup returned at a position, in chain order.
inline std::vector<const IpaDicNode*> BeginChain(const Morph::Lattice<IpaDicNode>& lattice, std::size_t pos) {
  std::vector<const IpaDicNode*> out;
  for (const IpaDicNode* n = lattice.BeginNodes[pos]; n != nullptr; n = n->BeginNext) out.push_back(n);
  return out;
}

}  // namespace HarvelTest
