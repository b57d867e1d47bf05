/*
 * Both ways of mapping a file pass one shared gate first, so a refused call throws before file_ is
 * reassigned and addresses already handed out stay valid.
 */
#include "analyzer/core/memory_mapped_file_loader.h"

#include "platform/errors.h"

namespace Morph::Core {

const std::uint8_t* MemoryMappedFileLoader::Invoke(const std::string& path) {
  MarkOpened();
  file_ = Platform::MappedFile::Map(path);
  return file_.Data();
}

const std::uint8_t* MemoryMappedFileLoader::Invoke(Platform::FileHandle file, const std::string& path) {
  MarkOpened();
  file_ = Platform::MappedFile::Map(std::move(file), path);
  return file_.Data();
}

void MemoryMappedFileLoader::MarkOpened() {
  // Dispose leaves opened_ set, so a loader that has mapped and been disposed is refused here too.
  if (opened_) throw Platform::InvalidOperationError();
  opened_ = true;
}

void MemoryMappedFileLoader::Dispose() noexcept {
  if (disposed_) return;
  file_.Release();
  disposed_ = true;
}

}  // namespace Morph::Core
