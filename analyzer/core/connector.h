// The connection-cost matrix: what it costs to place one word right before
// another, read in place from the mapped matrix.bin.
//
// matrix.bin and the order of its entries are laid out in dictionary_format.h;
// the file's length is exactly 4 + 2 * lsize * rsize.
//
// Cost(left, right) is the innermost step of the best-path search: one
// multiply, one add, one 16-bit load and the right word's cost, no check.
// That is safe because Open refuses a file of the wrong length or with an
// empty side (the sentence ends read entry 0), and CheckAttributes, which the
// load sequence runs on every dictionary, refuses context ids outside it.
//
// Owns its loader; the entries are valid from Open until Dispose() or
// destruction. Read-only after Open: any thread may ask for costs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "analyzer/core/dictionary.h"
#include "analyzer/core/dictionary_format.h"
#include "analyzer/core/memory_mapped_file_loader.h"
#include "platform/errors.h"
#include "platform/path.h"

namespace Morph::Core {

template <class TNode>
class Connector {
 public:
  Connector() noexcept = default;
  Connector(const Connector&) = delete;
  Connector& operator=(const Connector&) = delete;
  Connector(Connector&&) noexcept = default;
  Connector& operator=(Connector&&) noexcept = default;

  void Open(const std::string& dicDir) {
    const std::string path = Platform::PathJoin(dicDir, "matrix.bin");
    Open(Platform::OpenForReading(path), path);
  }

  // The same for matrix.bin already open for reading; `path` names it.
  void Open(Platform::FileHandle file, const std::string& path) {
    path_ = path;
    const std::uint8_t* base = loader_.Invoke(std::move(file), path_);
    const std::uint64_t length = loader_.Length();
    if (length < sizeof(MatrixHeader)) SizeInvalid();
    const auto& header = *reinterpret_cast<const MatrixHeader*>(base);
    if (length != MatrixFileLength(header.LSize, header.RSize)) SizeInvalid();
    if (header.LSize == 0 || header.RSize == 0) SizeInvalid();
    lSize_ = header.LSize;
    rSize_ = header.RSize;
    matrix_ = reinterpret_cast<const std::int16_t*>(base + sizeof(MatrixHeader));
  }

  // The matrix entry for left's right-context id and right's left-context id,
  // plus right's word cost: between -65,536 and 65,534.
  int Cost(const TNode& left, const TNode& right) const noexcept {
    return matrix_[MatrixEntryIndex(lSize_, left.RCAttr, right.LCAttr)] + right.WCost;
  }

  // The entries for a right word with this left-context id, indexed by the
  // left word's right-context id: Cost() of such a pair is Row(lc)[rc] plus
  // the right word's cost.
  const std::int16_t* Row(std::uint16_t lcAttr) const noexcept { return matrix_ + MatrixEntryIndex(lSize_, 0, lcAttr); }

  // Refuses a dictionary with a token whose context ids lie outside the
  // matrix: its left id must be below RSize, its right id below LSize.
  void CheckAttributes(const Dictionary& dictionary) const {
    if (dictionary.MaxLcAttr() >= rSize_ || dictionary.MaxRcAttr() >= lSize_) SizeInvalid();
  }

  std::uint16_t LSize() const noexcept { return lSize_; }
  std::uint16_t RSize() const noexcept { return rSize_; }
  const std::string& FileName() const noexcept { return path_; }
  bool Disposed() const noexcept { return disposed_; }

  void Dispose() noexcept {
    if (disposed_) return;
    loader_.Dispose();
    disposed_ = true;
  }

 private:
  // The analyzer's own message, kept byte for byte on purpose.
  [[noreturn]] void SizeInvalid() const {
    throw Platform::InvalidDataError("File size is invalid. " + path_);
  }

  MemoryMappedFileLoader loader_;
  const std::int16_t* matrix_ = nullptr;
  std::uint16_t lSize_ = 0;
  std::uint16_t rSize_ = 0;
  bool disposed_ = false;
  std::string path_;
};

}  // namespace Morph::Core
