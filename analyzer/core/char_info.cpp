/*
 * Renders an entry's five fields as one bracketed line, numbers in decimal and flags as True or
 * False.
 */
#include "analyzer/core/char_info.h"

namespace Morph::Core {

std::string CharInfo::ToString() const {
  return "[Type:" + std::to_string(Type()) + "][DefaultType:" + std::to_string(DefaultType()) +
         "][Length:" + std::to_string(Length()) + "][Group:" + (Group() ? "True" : "False") +
         "][Invoke:" + (Invoke() ? "True" : "False") + "]";
}

}  // namespace Morph::Core
