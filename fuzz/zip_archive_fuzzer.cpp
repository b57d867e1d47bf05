// An archive of any bytes: the reader either refuses it with one of the
// system's errors or lists its members, each member either unpacks to the
// size its directory states or fails, and unpacking the archive into the
// dictionary folder leaves no file under a final name that is not a whole,
// checked member, whatever fails on the way.
#include "analyzer/dictionary_folder.h"
#include "fuzz/scratch_folder.h"
#include "platform/errors.h"
#include "platform/zip_reader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <unistd.h>

namespace {

void Require(bool promise) {
  if (!promise) std::abort();
}

std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every member that unpacks cleanly, by name, as the reader streams it. A
// name may stand for several members; the last one written wins on disk.
std::multimap<std::string, std::string> UnpackInMemory(const Platform::ZipReader& reader) {
  std::multimap<std::string, std::string> members;
  for (const Platform::ZipEntry& entry : reader.Entries()) {
    std::string content;
    try {
      reader.Extract(entry, [&](std::span<const std::byte> chunk) {
        Require(!chunk.empty() && chunk.size() <= 256 * 1024);
        content.append(reinterpret_cast<const char*>(chunk.data()), chunk.size());
        Require(content.size() <= entry.uncompressedSize);
      });
    } catch (const Platform::Error&) {
      continue;
    }
    Require(content.size() == entry.uncompressedSize);
    members.emplace(entry.name, std::move(content));
  }
  return members;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The dictionary folder is made under the temporary folder; pointing that
  // into the scratch folder keeps every unpacking inside it.
  ::setenv("TMPDIR", HarvelFuzz::ScratchFolder().c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::byte> archive(reinterpret_cast<const std::byte*>(data), size);
  std::optional<Platform::ZipReader> reader;
  try {
    reader.emplace(archive);
  } catch (const Platform::Error&) {
    return 0;
  }
  for (const Platform::ZipEntry& entry : reader->Entries()) {
    Require(entry.data.data() >= archive.data() &&
            entry.data.data() + entry.data.size() <= archive.data() + archive.size());
  }
  const std::multimap<std::string, std::string> members = UnpackInMemory(*reader);

  const std::string folder = HarvelFuzz::ScratchFolder() + "/IpaDic-" + std::to_string(::geteuid());
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  try {
    Require(Morph::GetTrimedDicDir(std::nullopt, archive) == folder + "/");
  } catch (const Platform::Error&) {
  }
  for (const auto& file : std::filesystem::directory_iterator(folder, ignored)) {
    const auto [first, last] = members.equal_range(file.path().filename().string());
    const std::string content = ReadWhole(file.path());
    bool whole = false;
    for (auto member = first; member != last; ++member) whole = whole || member->second == content;
    Require(whole);
  }
  return 0;
}
