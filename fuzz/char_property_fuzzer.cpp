// A char.bin of any content: Open either refuses it with one of the system's
// errors or accepts it, and then every code unit below U+FFFF has an entry
// whose default category names a category of the file and which holds the
// very bits the file stores for it.
//
// The file's length is fixed by its category count, and a real table is
// 262 KB; so an input whose count is plausible is cut or padded with zero
// entries to the length that count asks for, and the fuzzer works on the
// header, the names and the first entries. Any other input is written as it
// is, which keeps the size checks under test too.
#include "analyzer/core/char_property.h"
#include "fuzz/scratch_folder.h"
#include "platform/errors.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using Morph::Core::CharProperty;
  std::vector<std::uint8_t> file(data, data + size);
  std::int32_t csize = -1;
  if (size >= sizeof csize) std::memcpy(&csize, data, sizeof csize);
  if (csize >= 0 && csize <= 64) {
    file.resize(4 + 32 * static_cast<std::size_t>(csize) + 4 * CharProperty::kEntryCount);
  }
  HarvelFuzz::WriteScratchFile("char.bin", file);
  CharProperty property;
  try {
    property.Open(HarvelFuzz::ScratchFolder());
  } catch (const Platform::Error&) {
    return 0;
  }
  const std::size_t categories = property.CategoryNames().size();
  if (categories != static_cast<std::size_t>(csize)) std::abort();
  const std::uint8_t* entries = file.data() + 4 + 32 * categories;
  for (std::uint32_t c = 0; c < CharProperty::kEntryCount; ++c) {
    const Morph::Core::CharInfo info = property.GetCharInfo(static_cast<char16_t>(c));
    std::uint32_t bits;
    std::memcpy(&bits, entries + 4 * std::size_t{c}, sizeof bits);
    if (info.Bits() != bits || info.DefaultType() >= categories) std::abort();
  }
  for (const CharProperty::NameField& name : property.CategoryNames()) {
    if (CharProperty::NameBytes(name).size() > name.size()) std::abort();
  }
  try {
    property.GetCharInfo(u'\uFFFF');
  } catch (const Platform::IndexOutOfRangeError&) {
    return 0;
  }
  std::abort();
}
