/*
 * Loads the character table and replaces the old one only after every check has passed, so a
 * failed Open leaves the previous names and entries in place. Opening by directory hands the file
 * to the second overload, which tests the length against the category count, copies names and
 * entries into local vectors, then tests the entries.
 */
#include "analyzer/core/char_property.h"

#include "platform/binary_reader.h"
#include "platform/errors.h"
#include "platform/path.h"

#include <algorithm>
#include <limits>

namespace Morph::Core {

// The messages are the analyzer's own, kept byte for byte on purpose.
void CharProperty::Open(const std::string& dicDir) {
  const std::string path = Platform::PathJoin(dicDir, "char.bin");
  Open(Platform::OpenForReading(path), path);
}

void CharProperty::Open(Platform::FileHandle file, const std::string& path) {
  Platform::BinaryReader reader(std::move(file), path);
  const std::uint64_t length = reader.Length();
  const auto sizeFault = [&path]() {
    return Platform::InvalidDataError("invalid file size. " + path);
  };
  // Shorter than the count itself is a size fault too, rather than the end of
  // the stream.
  if (length < sizeof(std::int32_t)) throw sizeFault();
  const std::int32_t csize = reader.ReadInt32();
  // Computed in 64 bits because 32 times a large count overflows an int32; 11 categories give 4 +
  // 352 = 356, so the file must be 262,496 bytes long.
  const std::int64_t namesEnd = std::int64_t{sizeof(csize)} + std::int64_t{sizeof(NameField)} * csize;
  if (csize < 0 || namesEnd > std::numeric_limits<std::int32_t>::max()) throw sizeFault();
  if (length != static_cast<std::uint64_t>(namesEnd) + sizeof(CharInfo) * kEntryCount) throw sizeFault();
  if (csize > CharEntryBits::kMaxCategories) {
    throw Platform::InvalidDataError("dictionary file is broken. " + path);
  }

  std::vector<NameField> names(static_cast<std::size_t>(csize));
  for (NameField& name : names) reader.ReadBytes(name.data(), name.size());
  std::vector<CharInfo> infos(kEntryCount);
  reader.ReadBytes(infos.data(), infos.size() * sizeof(CharInfo));
  reader.Close();

  const auto count = static_cast<std::uint32_t>(csize);
  // With a count of 0 even a zero entry fails, as 0 < 0 is false, so a file without categories is
  // refused here.
  const bool defaultsExist = std::all_of(infos.begin(), infos.end(),
                                         [count](CharInfo info) { return info.DefaultType() < count; });
  if (!defaultsExist) throw Platform::InvalidDataError("dictionary file is broken. " + path);

  categoryNames_ = std::move(names);
  charInfos_ = std::move(infos);
}

// The span points into the caller's field and must not outlive it.
std::span<const std::uint8_t> CharProperty::NameBytes(const NameField& field) noexcept {
  const auto nul = std::find(field.begin(), field.end(), std::uint8_t{0});
  return {field.data(), static_cast<std::size_t>(nul - field.begin())};
}

void CharProperty::ThrowNoEntry() { throw Platform::IndexOutOfRangeError(); }

}  // namespace Morph::Core
