/*
 * Formats a token record as bracketed names with decimal values; Feature prints as its
 * feature-area offset, not as text.
 */
#include "analyzer/core/token.h"

namespace Morph::Core {

std::string Token::ToString() const {
  return "[LcAttr:" + std::to_string(LcAttr) + "][RcAttr:" + std::to_string(RcAttr) +
         "][PosId:" + std::to_string(PosId) + "][WCost:" + std::to_string(WCost) +
         "][Feature:" + std::to_string(Feature) + "][Compound:" + std::to_string(Compound) + "]";
}

}  // namespace Morph::Core
