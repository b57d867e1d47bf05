// A matrix.bin of any content: Open either refuses it with one of the
// system's errors or accepts it, and then the cost of every pair of context
// ids within its sizes is the entry the file holds for them, read again here
// straight from the input bytes.
//
// The file's length is fixed by its two sizes; an input whose sizes ask for
// at most 1 MiB is cut or padded with zero costs to that length, so the
// fuzzer explores the sizes and the first entries. Any other input is
// written as it is, which keeps the size check under test too.
#include "analyzer/core/connector.h"
#include "analyzer/ipa_dic_node.h"
#include "fuzz/scratch_folder.h"
#include "platform/errors.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Morph::Core::MatrixHeader;
using Node = Morph::Specialized::IpaDicNode;

// Every id of a small side; the first, the last and a stride in between of a
// large one, so one input stays in the millisecond range.
std::vector<std::uint16_t> Ids(std::uint16_t count) {
  std::vector<std::uint16_t> ids;
  const std::uint32_t step = std::max<std::uint32_t>(1, count / 64);
  for (std::uint32_t id = 0; id < count; id += step) ids.push_back(static_cast<std::uint16_t>(id));
  ids.push_back(static_cast<std::uint16_t>(count - 1));
  return ids;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> file(data, data + size);
  MatrixHeader header{};
  if (size >= sizeof header) {
    std::memcpy(&header, data, sizeof header);
    const std::size_t length = sizeof header + 2 * std::size_t{header.LSize} * header.RSize;
    if (length <= (std::size_t{1} << 20)) file.resize(length);
  }
  HarvelFuzz::WriteScratchFile("matrix.bin", file);
  Morph::Core::Connector<Node> connector;
  try {
    connector.Open(HarvelFuzz::ScratchFolder());
  } catch (const Platform::Error&) {
    return 0;
  }
  if (connector.LSize() != header.LSize || connector.RSize() != header.RSize) std::abort();
  Node left;
  Node right;
  right.WCost = -32768;
  for (std::uint16_t r : Ids(connector.LSize())) {
    for (std::uint16_t l : Ids(connector.RSize())) {
      left.RCAttr = r;
      right.LCAttr = l;
      std::int16_t entry;
      std::memcpy(&entry, file.data() + sizeof header + 2 * (std::size_t{header.LSize} * l + r), sizeof entry);
      if (connector.Cost(left, right) != entry + right.WCost) std::abort();
    }
  }
  connector.Dispose();
  return 0;
}
