/*
 * Builds small dictionary images in memory, writes them to a temporary folder and opens them
 * through Dictionary, checking both what a good file yields and which error a bad one raises.
 * SmallImage supplies the common image, and ExpectOpenFails holds the checks shared by the failing
 * cases: error type, full message and the state left behind. Tests that break an image change one
 * aspect at a time, or two where the order of the checks is the point. The last tests go below
 * Dictionary, to the one-shot file mapping and the NUL-terminated length helper.
 */
#include "analyzer/core/dictionary.h"
#include "analyzer/core/memory_mapped_file_loader.h"
#include "analyzer/core/str_utils.h"
#include "platform/errors.h"

#include "tests/analyzer/dictionary_image.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Morph::Core::Dictionary;
using Morph::Core::DictionaryType;
using TestSupport::DictionaryImage;
using HarvelTest::TempFolder;
using HarvelTest::WriteFile;
using Bytes = std::vector<std::uint8_t>;

// A proper prefix of kToukyou, so the trie holds one key inside another.
const std::string kTou = "\xE6\x9D\xB1";          // 東
const std::string kToukyou = kTou + "\xE4\xBA\xAC";  // 東京

// Three keys with four tokens. Tokens follow the byte order of their keys, not the order written
// here: "a" gets token 0, 東 tokens 1 and 2, 東京 token 3. The numbers of an entry are LcAttr,
// RcAttr, PosId and WCost.
DictionaryImage SmallImage(const std::string& charset = "UTF-8") {
  return DictionaryImage::Make(
      {
          {kTou, {{10, 11, 12, -13, "名詞,一般"}, {20, 21, 22, 23, "名詞,固有名詞"}}},
          {kToukyou, {{30, 31, 32, 33, "名詞,固有名詞,地域"}}},
          {"a", {{1, 2, 3, 4, ""}}},
      },
      2, charset);
}

// Writes the bytes and expects Open to fail with this kind and message.
template <class Error>
void ExpectOpenFails(const TempFolder& folder, const Bytes& bytes, const std::string& message,
                     const std::string& why) {
  const std::string path = WriteFile(folder, "test.dic", bytes);
  Dictionary dictionary;
  try {
    dictionary.Open(path);
    // ADD_FAILURE records the failure without throwing, so the checks after the try block still
    // run.
    ADD_FAILURE() << why << ": opened";
  } catch (const Error& error) {
    // The message ends with the path, so callers pass only the text before it.
    EXPECT_EQ(error.what(), message + path) << why;
  }
  // A failed Open still records the name it was given, but exposes no token area.
  EXPECT_EQ(dictionary.FileName(), path) << why;
  EXPECT_EQ(dictionary.TokenArea(), nullptr) << why;
}

TEST(Dictionary, OpensAndReadsItsAreasInPlace) {
  TempFolder folder;
  const std::string path = WriteFile(folder, "unk.dic", SmallImage().Bytes());
  Dictionary dictionary;
  dictionary.Open(path);
  EXPECT_EQ(dictionary.FileName(), path);
  EXPECT_EQ(dictionary.Version(), 102u);
  EXPECT_EQ(dictionary.Type(), DictionaryType::UnkDic);
  // Counts tokens, not keys: 1 + 2 + 1.
  EXPECT_EQ(dictionary.LexSize(), 4u);
  EXPECT_EQ(dictionary.LSize(), 1316u);
  EXPECT_EQ(dictionary.RSize(), 1316u);
  EXPECT_EQ(dictionary.Encoding(), &Platform::Encoding::Utf8());

  const auto& key = kToukyou;
  // A found value packs the key's run of tokens: the count in the low 8 bits, the index of the
  // first token above them. For 東京 that is (3 << 8) | 1 = 769.
  const std::int32_t value = dictionary.Trie().ExactMatchSearch(
      reinterpret_cast<const std::uint8_t*>(key.data()), static_cast<std::int32_t>(key.size()));
  // Must be fatal: a miss returns -1, whose low byte is 255 and whose shifted index is -1, so
  // going on would read before the token area.
  ASSERT_EQ(value & 0xFF, 1);
  const auto& token = dictionary.TokenArea()[value >> 8];
  // The feature offset depends on how the image lays out its strings, so it is taken from the
  // token itself; the other fields are fixed.
  EXPECT_EQ(token.ToString(), "[LcAttr:30][RcAttr:31][PosId:32][WCost:33][Feature:" +
                                  std::to_string(token.Feature) + "][Compound:0]");
  const auto* feature = dictionary.FeatureArea() + token.Feature;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(feature),
                        static_cast<std::size_t>(Morph::Core::StrUtils::GetLength(feature))),
            "名詞,固有名詞,地域");
  EXPECT_EQ(dictionary.TokenArea()[1].WCost, -13);  // "a" sorts first
  dictionary.Dispose();
  // Disposing twice must be harmless.
  dictionary.Dispose();
  EXPECT_TRUE(dictionary.Disposed());
}

TEST(Dictionary, CharsetNamesMatchIgnoringCaseOnly) {
  TempFolder folder;
  const std::pair<const char*, int> opens[] = {
      {"UTF-8", 65001}, {"utf-8", 65001}, {"Utf-8", 65001}, {"uTf-8", 65001},
      {"utf-16", 1200}, {"ISO-8859-1", 28591}, {"utf-32be", 12001},
  };
  for (const auto& [name, codePage] : opens) {
    Dictionary dictionary;
    dictionary.Open(WriteFile(folder, std::string(name) + ".dic", SmallImage(name).Bytes()));
    EXPECT_EQ(dictionary.Encoding()->CodePage(), codePage) << name;
  }
  // Near misses such as a dropped hyphen are refused too, and with a different error type from the
  // one used for a broken layout.
  for (const char* name : {"UTF8", "EUC-JP", "Shift_JIS", "utf-7", ""}) {
    ExpectOpenFails<Platform::GeneralError>(
        folder, SmallImage(name).Bytes(), std::string("not supported encoding dictionary. ") + name + " ",
        name);
  }
}

// A fault is made by editing the image (its header sizes, tokens, features)
// or, after that, the finished bytes.
struct Fault {
  const char* why;
  std::function<void(DictionaryImage&)> image;
  // Runs on the finished bytes, so it can change the file's length without touching the header
  // sizes.
  std::function<void(Bytes&)> bytes;
};

TEST(Dictionary, RejectsEveryBrokenLayoutAtOpen) {
  TempFolder folder;
  const Fault broken[] = {
      {"one byte appended", {}, [](Bytes& b) { b.push_back(0); }},
      {"last byte removed", {}, [](Bytes& b) { b.pop_back(); }},
      {"magic of another length", {}, [](Bytes& b) { b[0] ^= 1; }},
      {"shorter than the header, magic agreeing", {},
       [](Bytes& b) { b.resize(40); DictionaryImage::FixMagic(b); }},
      {"areas past the end", [](DictionaryImage& image) { image.header.FSize += 1; }, {}},
      // Summed in 32 bits the sizes would wrap to less than the length.
      {"areas past the end by 4 GiB",
       [](DictionaryImage& image) { image.header.DSize = 0xFFFFFFF8u; }, {}},
      {"dsize not a multiple of 8",
       [](DictionaryImage& image) { image.header.DSize -= 4; image.header.FSize += 4; }, {}},
      {"tsize not 16 per token", [](DictionaryImage& image) { image.header.LexSize += 1; }, {}},
      {"a key's run past lexsize",
       [](DictionaryImage& image) {
         // The last token leaves the token area for the feature area, whose
         // end (and final NUL) stay where they were.
         image.header.LexSize -= 1;
         // Lexsize drops from 4 to 3 and tsize from 64 to 48, so 16 bytes per token still holds
         // and the sum of the areas is unchanged. Only the run of 東京, which starts at token 3, now
         // reaches past the end.
         image.header.TSize -= 16;
         image.header.FSize += 16;
       },
       {}},
      {"a feature offset at fsize",
       [](DictionaryImage& image) {
         // Offsets count from 0, so the size itself is the first one outside the area.
         image.tokens[1].Feature = static_cast<std::uint32_t>(image.features.size());
       },
       {}},
      {"a feature area not ended by NUL", [](DictionaryImage& image) { image.features.back() = 'x'; }, {}},
      {"a charset field without NUL",
       [](DictionaryImage& image) { image.SetCharset(std::string(32, 'u')); }, {}},
  };
  for (const auto& fault : broken) {
    // A fresh image for each row keeps faults from adding up.
    DictionaryImage image = SmallImage();
    if (fault.image) fault.image(image);
    Bytes bytes = image.Bytes();
    if (fault.bytes) fault.bytes(bytes);
    ExpectOpenFails<Platform::InvalidDataError>(folder, bytes, "dictionary file is broken. ", fault.why);
  }
  // The same image untouched opens: each fault above is the only one.
  Dictionary sound;
  sound.Open(WriteFile(folder, "sound.dic", SmallImage().Bytes()));
}

// The token pass is one fold over every record, vectorised in blocks: an
// offset past the feature area is caught wherever it lies, and an offset at
// the area's last byte (its closing NUL) is sound.
TEST(Dictionary, FeatureOffsetIsCheckedForEveryToken) {
  TempFolder folder;
  // 37 is odd, so blocks of any even width leave a remainder, and the loop below puts the bad
  // offset in both blocks and tail.
  constexpr std::size_t kTokens = 37;
  const std::vector<TestSupport::WordEntry> entries(kTokens, {1, 2, 0, 0, "x"});
  for (std::size_t at = 0; at < kTokens; ++at) {
    DictionaryImage image = DictionaryImage::Make({{"a", entries}});
    const auto fsize = static_cast<std::uint32_t>(image.features.size());
    image.tokens[at].Feature = fsize - 1;
    Dictionary sound;
    // This mapping stays open while the failing cases run; they write to another file name.
    EXPECT_NO_THROW(sound.Open(WriteFile(folder, "last.dic", image.Bytes()))) << at;
    // The two largest offsets would be negative if compared as signed numbers, and would then pass
    // as below fsize.
    for (const std::uint32_t offset : {fsize, fsize + 1, 0x80000000u, 0xFFFFFFFFu}) {
      image.tokens[at].Feature = offset;
      ExpectOpenFails<Platform::InvalidDataError>(folder, image.Bytes(), "dictionary file is broken. ",
                                                  "offset " + std::to_string(offset) + " at " + std::to_string(at));
    }
  }
}

TEST(Dictionary, VersionIsCheckedAfterLengthAndKept) {
  TempFolder folder;
  DictionaryImage image = SmallImage();
  image.header.Version = 101;
  ExpectOpenFails<Platform::InvalidDataError>(folder, image.Bytes(), "incompatible version dictionaly. ",
                                              "version 101");
  Dictionary dictionary;
  // ExpectOpenFails keeps its Dictionary to itself, so a second one is needed to see that the
  // refused version can still be read.
  EXPECT_THROW(dictionary.Open(WriteFile(folder, "v.dic", image.Bytes())), Platform::InvalidDataError);
  EXPECT_EQ(dictionary.Version(), 101u);
  // A wrong length is reported before a wrong version.
  Bytes bytes = image.Bytes();
  bytes.push_back(0);
  ExpectOpenFails<Platform::InvalidDataError>(folder, bytes, "dictionary file is broken. ", "both");
  // So is an unknown charset after a wrong version, whatever the type.
  image.SetCharset("EUC-JP");
  image.header.Type = 7;
  ExpectOpenFails<Platform::InvalidDataError>(folder, image.Bytes(), "incompatible version dictionaly. ",
                                              "version before charset");
}

TEST(Dictionary, PlatformErrorsForMissingAndEmptyFiles) {
  TempFolder folder;
  Dictionary missing;
  EXPECT_THROW(missing.Open(folder / "sys.dic"), Platform::FileNotFoundError);
  EXPECT_EQ(missing.FileName(), (folder / "sys.dic"));
  Dictionary empty;
  // An empty file gets its own error type, not the one for broken data.
  EXPECT_THROW(empty.Open(WriteFile(folder, "empty.dic", {})), Platform::ArgumentError);
  empty.Dispose();
  Dictionary never;
  never.Dispose();
  never.Dispose();
}

TEST(Dictionary, SecondOpenFailsAndKeepsTheFirstMapping) {
  TempFolder folder;
  const std::string first = WriteFile(folder, "a.dic", SmallImage().Bytes());
  // The charset differs from the first file's, so the encoding check below shows which header is
  // in force.
  const std::string second = WriteFile(folder, "b.dic", SmallImage("utf-16").Bytes());
  Dictionary dictionary;
  dictionary.Open(first);
  const auto* tokens = dictionary.TokenArea();
  EXPECT_THROW(dictionary.Open(second), Platform::InvalidOperationError);
  // The name follows the latest attempt even though the data still belongs to the first file.
  EXPECT_EQ(dictionary.FileName(), second);
  EXPECT_EQ(dictionary.TokenArea(), tokens);
  // Reading through the old pointer shows that the first mapping is still in place.
  EXPECT_EQ(tokens[1].LcAttr, 10);
  EXPECT_EQ(dictionary.Encoding(), &Platform::Encoding::Utf8());
}

TEST(MemoryMappedFileLoader, MapsOnceEvenAfterAFailure) {
  TempFolder folder;
  const std::string path = WriteFile(folder, "m.bin", {1, 2, 3});
  Morph::Core::MemoryMappedFileLoader loader;
  const std::uint8_t* data = loader.Invoke(path);
  EXPECT_EQ(loader.Length(), 3u);
  EXPECT_THROW(loader.Invoke(path), Platform::InvalidOperationError);
  EXPECT_EQ(data[2], 3);
  loader.Dispose();
  loader.Dispose();
  EXPECT_EQ(loader.Length(), 0u);
  // Dispose resets the length but does not make the loader usable again.
  EXPECT_THROW(loader.Invoke(path), Platform::InvalidOperationError);

  Morph::Core::MemoryMappedFileLoader failed;
  EXPECT_THROW(failed.Invoke(folder / "absent"), Platform::FileNotFoundError);
  // Opened records that a mapping was attempted, not that it succeeded, so even a valid path is
  // refused afterwards.
  EXPECT_TRUE(failed.Opened());
  EXPECT_THROW(failed.Invoke(path), Platform::InvalidOperationError);
}

TEST(StrUtils, GetLengthStopsAtTheFirstNul) {
  // The explicit sizes keep the embedded NULs, where a plain literal would be cut at the first.
  // Lengths are in bytes: 名詞 is two characters of three bytes each, hence 6.
  const std::pair<std::string, int> cases[] = {
      {std::string("\0abc", 4), 0}, {std::string("abc\0def", 7), 3}, {"名詞", 6}};
  for (const auto& [text, length] : cases) {
    std::string terminated = text;
    terminated.push_back('\0');
    EXPECT_EQ(Morph::Core::StrUtils::GetLength(reinterpret_cast<const std::uint8_t*>(terminated.data())),
              length);
  }
}

}  // namespace
