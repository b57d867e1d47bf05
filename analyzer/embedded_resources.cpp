/*
 * Turns two linker symbols into a byte span when the requested name matches.
 */
#include "analyzer/embedded_resources.h"

// Defined by embedded_archive.S.
extern "C" const std::byte harvel_dictionary_archive_begin[];
extern "C" const std::byte harvel_dictionary_archive_end[];

namespace Morph {

std::optional<std::span<const std::byte>> FindEmbeddedResource(std::string_view name) {
  if (name != kDictionaryArchiveName) return std::nullopt;
  // The end symbol marks one past the last byte, which gives the length.
  return std::span<const std::byte>(harvel_dictionary_archive_begin,
                                    harvel_dictionary_archive_end);
}

}  // namespace Morph
