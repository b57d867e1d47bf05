// Named data blobs that the build places inside the executable.
//
// There is one: the dictionary archive "Morph.dict.IpaDic.zip". Its bytes
// are part of the program image, so the span stays valid for the life of the
// process, costs no allocation and may be read from any thread. The program
// never writes them.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace Morph {

inline constexpr std::string_view kDictionaryArchiveName = "Morph.dict.IpaDic.zip";

// The blob of that exact name (case matters), or nullopt.
std::optional<std::span<const std::byte>> FindEmbeddedResource(std::string_view name);

}  // namespace Morph
