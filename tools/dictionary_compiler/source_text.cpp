#include "tools/dictionary_compiler/source_text.h"

#include <fstream>

namespace Morph::Build {

std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Platform::FileNotFoundError(path.string());
  // One read of the known size: the lexicon files are megabytes long.
  in.seekg(0, std::ios::end);
  std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!in) throw Platform::IOError("cannot read " + path.string());
  return bytes;
}

void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw Platform::IOError("cannot write " + path.string());
}

Platform::InvalidDataError SourceError(const std::filesystem::path& file, std::size_t line,
                                       std::string_view reason) {
  return Platform::InvalidDataError(file.string() + ":" + std::to_string(line) + ": " +
                                    std::string(reason));
}

}  // namespace Morph::Build
