/*
 * Builds the result from the stretches between matches; neither view may point into scratch, which
 * is overwritten while they are read.
 */
#include "platform/replace_all.h"

namespace Platform {

void ReplaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to,
                std::u16string& scratch) {
  // An empty pattern would match at done forever.
  if (from.empty()) return;
  std::size_t hit = text.find(from);
  if (hit == std::u16string::npos) return;
  scratch.clear();
  std::size_t done = 0;
  do {
    scratch.append(text, done, hit - done).append(to);
    done = hit + from.size();
    hit = text.find(from, done);
  } while (hit != std::u16string::npos);
  scratch.append(text, done);
  text.swap(scratch);
}

}  // namespace Platform
