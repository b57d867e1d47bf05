// A ZIP archive of top-level members, written in the order given, each
// raw-deflated unless it asks to be stored.
//
// Every member carries the fixed date of the embedded archive and no extra
// fields, so the same member bytes always give the same archive bytes. The
// whole archive is built in memory (the dictionary packs to about 13 MB);
// members and the archive must stay below 4 GiB, as there is no ZIP64.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace Morph::Build {

struct ZipMember {
  std::string_view name;
  std::string_view bytes;
  // Stored members serve the reader's tests; the dictionary deflates all.
  bool stored = false;
};

std::string BuildZip(std::span<const ZipMember> members);

}  // namespace Morph::Build
