// Creating and disposing taggers: the checks of the load sequence, the order
// in which they meet a broken folder, and that nothing stays mapped after a
// failure or a disposal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/path.h"
#include "tests/analyzer/tagger_fixture.h"
#include "tests/support/temp_folder.h"

namespace HarvelTest {
namespace {

namespace fs = std::filesystem;

// Each DictionaryCopy starts with these four names, so a test case has to disturb only the ones it
// is about.
const std::vector<std::string> kDictionaryFiles = {"char.bin", "matrix.bin", "sys.dic", "unk.dic"};

// Lines of this process's memory map that name a file inside `folder`.
std::vector<std::string> MappingsUnder(const std::string& folder) {
  // The map lists resolved paths, so the folder is resolved too, which requires that it exists.
  // The closing slash keeps a sibling whose name merely starts the same, such as dict2 beside
  // dict, from matching.
  const std::string canonical = fs::canonical(folder).string() + "/";
  std::ifstream maps("/proc/self/maps");
  std::vector<std::string> found;
  for (std::string line; std::getline(maps, line);) {
    if (line.find(canonical) != std::string::npos) found.push_back(line);
  }
  return found;
}

// A folder of links to the built files, with any of them replaced.
class DictionaryCopy {
 public:
  // Every file begins as a link to its built counterpart, so a file left alone is opened, and
  // shows in the memory map, under HARVEL_DICT_DIR rather than under this folder.
  DictionaryCopy() {
    for (const std::string& name : kDictionaryFiles) Link(name, name);
  }
  void Link(const std::string& name, const std::string& target) {
    std::error_code ignored;
    // A link cannot be created over an existing name, so the old entry goes first. During
    // construction there is nothing to remove, which is why the result is ignored.
    fs::remove(folder_ / name, ignored);
    fs::create_symlink(std::string(HARVEL_DICT_DIR) + "/" + target, folder_ / name);
  }
  void Remove(const std::string& name) { fs::remove(folder_ / name); }
  void Write(const std::string& name, const std::string& bytes) {
    // The link must go before writing: opening it for output would follow it and overwrite the
    // built dictionary that the other tests share.
    Remove(name);
    WriteBytes(folder_ / name, bytes);
  }
  const std::string& Path() const { return folder_.Path(); }

 private:
  TempFolder folder_;
};

std::string ReadBuilt(const std::string& name) { return ReadBytes(std::string(HARVEL_DICT_DIR) + "/" + name); }

// Creation must fail with E, leaving no tagger and no mapping behind.
template <class E>
E CreateFails(const DictionaryCopy& copy) {
  // An exception of any type other than E passes through and fails the calling test. If creation
  // succeeds, the failure is recorded, the tagger is destroyed at the end of the block and the
  // throw at the bottom ends the test.
  try {
    auto tagger = IpaDicTagger::Create(copy.Path());
    ADD_FAILURE() << "created a tagger from a broken folder";
  } catch (const E& e) {
    // By now unwinding has destroyed whatever creation had built locally. Both folders are
    // searched because linked files appear under the built one and rewritten files under the copy.
    EXPECT_TRUE(MappingsUnder(HARVEL_DICT_DIR).empty());
    EXPECT_TRUE(MappingsUnder(copy.Path()).empty());
    return e;
  }
  throw std::logic_error("unreachable");
}

TEST(TaggerCreate, LoadChecksNameTheFaultyFile) {
  struct Case {
    const char* what;
    std::function<void(DictionaryCopy&)> breakIt;
    // A function rather than a string, since most messages contain the copy's path, which is known
    // only once the case runs.
    std::function<std::string(const DictionaryCopy&)> message;
  };
  const Case cases[] = {
      {"sys.dic is an unknown-word dictionary", [](DictionaryCopy& c) { c.Link("sys.dic", "unk.dic"); },
       [](const DictionaryCopy& c) { return "not a system dictionary. " + Platform::PathJoin(c.Path(), "sys.dic"); }},
      {"unk.dic is a system dictionary", [](DictionaryCopy& c) { c.Link("unk.dic", "sys.dic"); },
       [](const DictionaryCopy&) { return std::string("not a unk dictionary. unk.dic"); }},
      {"char.bin names a category unk.dic lacks",
       [](DictionaryCopy& c) {
         std::string bytes = ReadBuilt("char.bin");
         // 4 + 32 * 9 = 292 is where the name is expected. The next line confirms it, with an
         // explicit length of 6 so that the terminating zero is compared too. Changing byte 296
         // then turns GREEK into GREEX.
         const std::size_t greek = 4 + 32 * 9;
         ASSERT_EQ(bytes.substr(greek, 6), std::string("GREEK\0", 6));
         bytes[greek + 4] = 'X';
         c.Write("char.bin", bytes);
       },
       [](const DictionaryCopy& c) {
         return "cannot find UNK category: GREEX " + Platform::PathJoin(c.Path(), "unk.dic");
       }},
      // Reached only after both dictionaries were mapped.
      {"matrix.bin is one byte short",
       [](DictionaryCopy& c) {
         std::string bytes = ReadBuilt("matrix.bin");
         bytes.pop_back();
         c.Write("matrix.bin", bytes);
       },
       [](const DictionaryCopy& c) { return "File size is invalid. " + Platform::PathJoin(c.Path(), "matrix.bin"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DictionaryCopy copy;
    c.breakIt(copy);
    const auto error = CreateFails<Platform::InvalidDataError>(copy);
    EXPECT_EQ(std::string(error.what()), c.message(copy));
  }
}

TEST(TaggerCreate, CharBinIsReadFirstAndMatrixBinLast) {
  struct Case {
    const char* what;
    std::vector<std::string> missing;
    const char* reported;
  };
  // Several files are missing at once in the first two cases, so the one named in the error shows
  // which was looked for first.
  const Case cases[] = {
      {"char.bin before any dictionary", {"char.bin", "sys.dic", "unk.dic", "matrix.bin"}, "char.bin"},
      {"sys.dic before unk.dic", {"sys.dic", "unk.dic", "matrix.bin"}, "sys.dic"},
      {"matrix.bin after every dictionary", {"matrix.bin"}, "matrix.bin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DictionaryCopy copy;
    for (const std::string& name : c.missing) copy.Remove(name);
    const auto error = CreateFails<Platform::FileNotFoundError>(copy);
    EXPECT_EQ(error.Path(), Platform::PathJoin(copy.Path(), c.reported));
  }
  // A broken unk.dic is reported before a missing matrix.bin.
  DictionaryCopy copy;
  // Two faults together: the missing matrix alone would raise FileNotFoundError, so getting
  // InvalidDataError proves that unk.dic was checked earlier.
  copy.Remove("matrix.bin");
  copy.Link("unk.dic", "sys.dic");
  CreateFails<Platform::InvalidDataError>(copy);
}

TEST(TaggerCreate, DisposeReleasesEveryMappingOnce) {
  auto tagger = IpaDicTagger::Create(std::string(HARVEL_DICT_DIR));
  // sys.dic, unk.dic and matrix.bin are mapped while the tagger lives.
  const auto mapped = MappingsUnder(HARVEL_DICT_DIR);
  for (const char* name : {"/sys.dic", "/unk.dic", "/matrix.bin"}) {
    // The path ends a line of the map, so a suffix match is enough to identify the file.
    EXPECT_TRUE(std::any_of(mapped.begin(), mapped.end(), [&](const std::string& l) { return l.ends_with(name); }))
        << name;
  }
  tagger->Dispose();
  EXPECT_TRUE(MappingsUnder(HARVEL_DICT_DIR).empty());
  // Disposing again must do nothing; the object itself is still alive, so its state can be queried
  // afterwards.
  tagger->Dispose();
  EXPECT_TRUE(tagger->Disposed());
}

TEST(TaggerCreate, ParsingADisposedTaggerFailsFirst) {
  auto tagger = IpaDicTagger::Create(std::string(HARVEL_DICT_DIR));
  tagger->Dispose();
  // Disposal is reported before the length is looked at.
  for (const std::int32_t length : {2, 0, -1}) {
    try {
      // On a live tagger a length of -1 raises ArgumentOutOfRangeError, which this catch would not
      // take, so a wrong order of checks fails the test.
      tagger->Parse(u"漢字", length);
      ADD_FAILURE() << "parsed after Dispose, length " << length;
    } catch (const Platform::ObjectDisposedError& e) {
      EXPECT_EQ(e.ObjectName(), "Morph.Specialized.IpaDicTagger");
    }
  }
  EXPECT_THROW(tagger->ParseToLattice(u"漢字", 2, Morph::ParseParam{}), Platform::ObjectDisposedError);
}

TEST(TaggerCreate, KeptNodesRefuseFeatureReadsOnceTheFilesAreUnmapped) {
  auto tagger = IpaDicTagger::Create(std::string(HARVEL_DICT_DIR));
  const auto words = tagger->Parse(u"漢字を書く", 5);
  // Two words are needed: the first is read while the files are mapped, the second stays unread
  // until they are gone.
  ASSERT_GE(words.size(), 2u);
  // This read decodes and caches the first word's feature text, which is what the last assertion
  // relies on.
  const std::string read = Utf8(words[0]->GetFeatureAt(7));
  EXPECT_EQ(read, "カンジ");
  // The lattice outlives the tagger itself, not only its disposal.
  tagger.reset();
  EXPECT_THROW(words[1]->Feature(), Platform::ObjectDisposedError);
  EXPECT_THROW(words[1]->GetFeatureAt(0), Platform::ObjectDisposedError);
  // A text decoded while mapped is kept.
  EXPECT_EQ(Utf8(words[0]->GetFeatureAt(7)), read);
}

// The built-in dictionary, unpacked under a fresh temporary folder.
TEST(TaggerCreate, NoFolderUsesTheEmbeddedDictionary) {
  TempFolder temp;
  const char* saved = std::getenv("TMPDIR");
  // The value is copied because the setenv below may invalidate the pointer that getenv returned.
  const std::string savedValue = saved ? saved : "";
  ::setenv("TMPDIR", temp.Path().c_str(), 1);
  // An absent folder and one of only whitespace must both select the built-in dictionary.
  for (const std::optional<std::string>& folder : {std::optional<std::string>(), std::optional<std::string>(" \t")}) {
    auto tagger = IpaDicTagger::Create(folder);
    const auto words = tagger->Parse(u"漢字", 2);
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(Utf8(words[0]->GetFeatureAt(7)), "カンジ");
    tagger->Dispose();
  }
  // The pointer serves only as a flag here: savedValue is empty both for an unset variable and for
  // an empty one, and these are restored differently.
  if (saved) {
    ::setenv("TMPDIR", savedValue.c_str(), 1);
  } else {
    ::unsetenv("TMPDIR");
  }
}

}  // namespace
}  // namespace HarvelTest
