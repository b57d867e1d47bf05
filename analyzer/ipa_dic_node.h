// The node type of the IPADIC tagger: the common node with nothing added.
#pragma once

#include "analyzer/node_base.h"

namespace Morph::Specialized {

class IpaDicNode : public NodeBase<IpaDicNode> {};

}  // namespace Morph::Specialized
