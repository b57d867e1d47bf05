#include "analyzer/ipa_dic_tagger.h"

namespace Morph {
using Specialized::IpaDicNode;
// The search, lookup and lattice are instantiated once, here, for the one
// node type the system uses (ipa_dic_tagger.h declares them for the rest).
template class Core::Tokenizer<IpaDicNode>;
template class Core::Viterbi<IpaDicNode>;
template void Core::Viterbi<IpaDicNode>::DoViterbi<false>(Lattice<IpaDicNode>&) const;
template void Core::Viterbi<IpaDicNode>::DoViterbi<true>(Lattice<IpaDicNode>&) const;
template class Lattice<IpaDicNode>;
template class TaggerBase<IpaDicNode>;
}  // namespace Morph

namespace Morph::Specialized {

std::unique_ptr<IpaDicTagger> IpaDicTagger::Create(const std::optional<std::string>& dicDir,
                                                   const std::vector<std::string>* userDics) {
  return TaggerBase<IpaDicNode>::Create<IpaDicTagger>(
      dicDir, userDics, [] { return std::unique_ptr<IpaDicTagger>(new IpaDicTagger()); });
}

}  // namespace Morph::Specialized
