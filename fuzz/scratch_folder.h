// One private folder per fuzzing process, for the targets whose code under
// test reads its input from files. Made on first use and removed with its
// files when the process exits normally; a crashing run leaves it for the
// investigation. Each input overwrites the same file names, so a long run
// leaves no trail of files behind.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>

namespace HarvelFuzz {

inline const std::string& ScratchFolder() {
  // Never destroyed: the exit handler needs the name after static objects
  // may already have been torn down.
  static const std::string& folder = *new std::string([] {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/harvel-fuzz-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(ScratchFolder(), ignored);
    });
    return pattern;
  }());
  return folder;
}

// Replaces `name` in the scratch folder with exactly these bytes and returns
// its path. A failure to write is the fuzzing machine's fault, not a finding.
inline std::string WriteScratchFile(const std::string& name, std::span<const std::uint8_t> bytes) {
  const std::string path = ScratchFolder() + "/" + name;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) std::abort();
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) std::abort();
  if (std::fclose(file) != 0) std::abort();
  return path;
}

}  // namespace HarvelFuzz
