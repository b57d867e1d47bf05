// dictionary_compiler: the build-time dictionary compiler.
//
//   dictionary_compiler compile SOURCE_DIR OUTPUT_DIR   IPADIC-format source -> six files
//   dictionary_compiler pack DICTIONARY_DIR ARCHIVE     six files -> ZIP archive
//
// Exit code 0 on success; 1 with a message on standard error on any fault,
// 2 on a wrong command line.
#include <exception>
#include <iostream>
#include <string_view>

#include "tools/dictionary_compiler/dictionary_compiler.h"

int main(int argc, char** argv) {
  const std::string_view mode = argc == 4 ? argv[1] : "";
  if (mode != "compile" && mode != "pack") {
    std::cerr << "usage: dictionary_compiler compile SOURCE_DIR OUTPUT_DIR\n"
                 "       dictionary_compiler pack DICTIONARY_DIR ARCHIVE\n";
    return 2;
  }
  try {
    if (mode == "compile") {
      Morph::Build::CompileDictionary(argv[2], argv[3]);
    } else {
      Morph::Build::PackDictionary(argv[2], argv[3]);
    }
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "dictionary_compiler: " << error.what() << '\n';
    return 1;
  }
}
