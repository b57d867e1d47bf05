// The tagger over IPADIC nodes: the analyzer object the converter holds.
//
// Create settles the dictionary folder (no folder, or an empty or blank one,
// selects the built-in dictionary, unpacked under the temporary folder when
// needed; any other folder is used as given), then loads and checks char.bin,
// sys.dic, the user dictionaries, unk.dic and matrix.bin. Every call builds an
// independent tagger that maps the files anew. What the tagger owns, costs and
// guarantees between threads is TaggerBase's.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analyzer/ipa_dic_node.h"
#include "analyzer/tagger_base.h"

namespace Morph::Specialized {

class IpaDicTagger : public TaggerBase<IpaDicNode> {
 public:
  // userDics: file names taken relative to the folder (a rooted name stands
  // alone); null means none.
  static std::unique_ptr<IpaDicTagger> Create(const std::optional<std::string>& dicDir = std::nullopt,
                                              const std::vector<std::string>* userDics = nullptr);

 private:
  IpaDicTagger() : TaggerBase<IpaDicNode>("Morph.Specialized.IpaDicTagger") {}
};

}  // namespace Morph::Specialized

// ipa_dic_tagger.cpp compiles the search, lookup and lattice for this node
// type once; every other file links to that copy. The search's two forms are
// member templates, which a class's instantiation does not cover, and word
// lookup is compiled only inside them.
namespace Morph {
extern template class Core::Tokenizer<Specialized::IpaDicNode>;
extern template class Core::Viterbi<Specialized::IpaDicNode>;
extern template void Core::Viterbi<Specialized::IpaDicNode>::DoViterbi<false>(Lattice<Specialized::IpaDicNode>&) const;
extern template void Core::Viterbi<Specialized::IpaDicNode>::DoViterbi<true>(Lattice<Specialized::IpaDicNode>&) const;
extern template class Lattice<Specialized::IpaDicNode>;
extern template class TaggerBase<Specialized::IpaDicNode>;
}  // namespace Morph
