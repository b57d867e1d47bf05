// The bytes of one binary dictionary file (sys.dic or unk.dic) made from the
// lexicon entries in source order.
//
// Tokens are grouped by key, the keys in byte-wise order and the tokens of
// one key in source order, so the first of equally cheap homographs stays
// first. A key's value is its first token index << 8 | its token count; a key
// with more than 255 tokens, or more than 2^23 tokens in all, cannot be
// stored and fails the build. Feature texts are laid out in token order, one
// NUL-terminated text per token. The same entries always give the same bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "analyzer/core/dictionary_type.h"
#include "tools/dictionary_compiler/lexicon.h"
#include "tools/dictionary_compiler/pos_id_table.h"

namespace Morph::Build {

// lsize and rsize are the connection matrix's sides: every entry's right id
// must be below lsize and its left id below rsize.
std::string BuildDictionaryFile(std::span<const LexiconEntry> entries, Core::DictionaryType type,
                                std::uint32_t lsize, std::uint32_t rsize,
                                const PosIdTable& posIds);

}  // namespace Morph::Build
