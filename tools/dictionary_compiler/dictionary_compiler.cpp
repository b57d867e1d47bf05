#include "tools/dictionary_compiler/dictionary_compiler.h"

#include <string>
#include <vector>

#include "tools/dictionary_compiler/char_table_builder.h"
#include "tools/dictionary_compiler/dictionary_writer.h"
#include "tools/dictionary_compiler/lexicon.h"
#include "tools/dictionary_compiler/matrix_builder.h"
#include "tools/dictionary_compiler/pos_id_table.h"
#include "tools/dictionary_compiler/source_text.h"
#include "tools/dictionary_compiler/zip_writer.h"

namespace Morph::Build {

void CompileDictionary(const std::filesystem::path& source, const std::filesystem::path& output) {
  const ConnectionMatrix matrix = BuildMatrix(source / "matrix.def");
  const PosIdTable posIds = PosIdTable::Read(source / "pos-id.def");
  const Lexicon lexicon = ReadLexiconFolder(source);
  Lexicon unknown;
  unknown.AddFile(source / "unk.def");

  const std::string files[] = {
      ReadWholeFile(source / "AUTHORS"),
      BuildCharTable(source / "char.def"),
      ReadWholeFile(source / "COPYING"),
      matrix.file,
      BuildDictionaryFile(lexicon.Entries(), Core::DictionaryType::SystemDic, matrix.lsize,
                          matrix.rsize, posIds),
      BuildDictionaryFile(unknown.Entries(), Core::DictionaryType::UnkDic, matrix.lsize, matrix.rsize,
                          posIds),
  };
  static_assert(std::size(files) == kArchiveMembers.size());

  std::filesystem::create_directories(output);
  for (std::size_t i = 0; i < kArchiveMembers.size(); ++i) {
    WriteWholeFile(output / kArchiveMembers[i], files[i]);
  }
}

void PackDictionary(const std::filesystem::path& dictionary, const std::filesystem::path& archive) {
  std::vector<std::string> contents;
  std::vector<ZipMember> members;
  contents.reserve(kArchiveMembers.size());
  for (const std::string_view name : kArchiveMembers) {
    contents.push_back(ReadWholeFile(dictionary / name));
    members.push_back({name, contents.back()});
  }
  WriteWholeFile(archive, BuildZip(members));
}

}  // namespace Morph::Build
