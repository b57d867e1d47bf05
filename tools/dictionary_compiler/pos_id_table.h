// Part-of-speech ids by the first four feature fields, from pos-id.def.
//
// Each line is "field0,field1,field2,field3 id". A token's PosId is the id of
// the first four fields of its feature text; a feature whose part of speech
// the table lacks is a fault of the source, never a silent id 0.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace Morph::Build {

class PosIdTable {
 public:
  static PosIdTable Read(const std::filesystem::path& path);

  // The id of the feature's fields 0 to 3; throws when the table lacks them.
  std::uint16_t IdOf(std::string_view feature) const;

 private:
  std::map<std::string, std::uint16_t, std::less<>> ids_;
};

}  // namespace Morph::Build
