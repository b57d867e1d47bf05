// Whether the dictionary files that nodes point into are still mapped.
//
// The tagger owns one and sets Released when it unmaps its dictionaries;
// every lattice keeps it alive (shared ownership) for as long as its nodes
// can be read, and each node holds a plain pointer to it. A node checks the
// flag before it first decodes its feature bytes, so a node read after its
// tagger was disposed fails cleanly instead of reading unmapped memory.
// Written once, on the thread that disposes the tagger.
#pragma once

namespace Morph::Core {

struct MappingState {
  bool Released = false;
};

}  // namespace Morph::Core
