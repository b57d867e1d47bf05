// Archives for tests, written by the dictionary compiler's own ZIP writer, with
// what only tests need on top: an archive comment, and where each record
// landed so a test can damage exactly the field it means to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/zip_format.h"
#include "tools/dictionary_compiler/zip_writer.h"

namespace TestZip {

struct Member {
  std::string name;
  std::string content;
  std::uint16_t method = Platform::Zip::kMethodDeflated;
};

struct Archive {
  std::vector<std::byte> bytes;
  std::vector<std::size_t> localOffsets;    // local header of each member
  std::vector<std::size_t> dataOffsets;     // first packed byte of each member
  std::vector<std::size_t> centralOffsets;  // central header of each member
  std::size_t endOffset = 0;                // end-of-central-directory record
};

// Overwrites a field in place, e.g. Poke<std::uint32_t>(a.bytes, a.centralOffsets[0] + 24, 7).
template <typename T>
void Poke(std::vector<std::byte>& bytes, std::size_t offset, T value) {
  std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

template <typename T>
T Peek(const std::vector<std::byte>& bytes, std::size_t offset) {
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof(T));
  return value;
}

inline Archive Build(const std::vector<Member>& members, const std::string& comment = {}) {
  namespace Zip = Platform::Zip;
  std::vector<Morph::Build::ZipMember> views;
  for (const Member& member : members) {
    if (member.method != Zip::kMethodStored && member.method != Zip::kMethodDeflated) {
      throw std::invalid_argument("the writer stores or deflates: " + member.name);
    }
    views.push_back({member.name, member.content, member.method == Zip::kMethodStored});
  }
  const std::string written = Morph::Build::BuildZip(views);
  Archive archive;
  const auto* first = reinterpret_cast<const std::byte*>(written.data());
  archive.bytes.assign(first, first + written.size());

  // The writer ends with a comment-less end record.
  archive.endOffset = archive.bytes.size() - sizeof(Zip::EndOfCentralDirectory);
  Poke(archive.bytes, archive.endOffset + offsetof(Zip::EndOfCentralDirectory, commentLength),
       static_cast<std::uint16_t>(comment.size()));
  const auto* text = reinterpret_cast<const std::byte*>(comment.data());
  archive.bytes.insert(archive.bytes.end(), text, text + comment.size());

  const auto end = Peek<Zip::EndOfCentralDirectory>(archive.bytes, archive.endOffset);
  std::size_t central = end.centralDirectoryOffset;
  for (std::size_t i = 0; i < members.size(); ++i) {
    const auto header = Peek<Zip::CentralHeader>(archive.bytes, central);
    const auto local = Peek<Zip::LocalHeader>(archive.bytes, header.localHeaderOffset);
    archive.centralOffsets.push_back(central);
    archive.localOffsets.push_back(header.localHeaderOffset);
    archive.dataOffsets.push_back(header.localHeaderOffset + sizeof local + local.nameLength +
                                  local.extraLength);
    central += sizeof header + header.nameLength + header.extraLength + header.commentLength;
  }
  return archive;
}

}  // namespace TestZip
