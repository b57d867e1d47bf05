#include "converter/yomi_converter.h"

#include <gtest/gtest.h>

#include <future>
#include <optional>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "tests/converter/test_text.h"
#include "tests/support/temp_folder.h"

namespace {

using Yomi::Mode;
using Yomi::RomajiSystem;
using Yomi::To;
using Yomi::YomiConverter;
using YomiTest::Utf8;

// Fixes everything but the text. The parameter is optional so that a test can pass std::nullopt, a
// missing text, which is an error, unlike an empty one.
std::future<std::u16string> ConvertOkurigana(YomiConverter& converter, std::optional<std::u16string> text) {
  return converter.Convert(std::move(text), To::Hiragana, Mode::Okurigana, RomajiSystem::Hepburn, u"(", u")");
}

TEST(YomiConverter, FolderWithoutDictionaryFailsWithTheTaggersError) {
  HarvelTest::TempFolder folder;
  // char.bin is the first file the tagger opens.
  EXPECT_THROW(YomiConverter converter(folder.Path()), Platform::FileNotFoundError);
}

TEST(YomiConverter, ConvertHandsBackTheRenderedText) {
  YomiConverter converter(HARVEL_DICT_DIR);
  std::future<std::u16string> future = ConvertOkurigana(converter, u"漢字を読む");
  // Calling get() on a future without shared state is undefined behaviour, so the test stops here
  // if there is none.
  ASSERT_TRUE(future.valid());
  EXPECT_EQ(Utf8(future.get()), "漢字(かんじ)を読(よ)む");
  EXPECT_EQ(Utf8(ConvertOkurigana(converter, u"").get()), "");
}

// Several conversions in flight at once each keep their own arguments.
TEST(YomiConverter, OverlappingConversionsKeepTheirOwnArguments) {
  YomiConverter converter(HARVEL_DICT_DIR);
  // Rows differ in target, mode and brackets, so a mix-up between calls shows in the output. The
  // Plain and Spaced rows pass brackets that must not appear, and 言った gives "itta " with a space
  // only at the end.
  const struct {
    std::u16string text;
    To to;
    Mode mode;
    std::u16string start;
    std::u16string end;
    std::u16string expected;
  } cases[] = {
      {u"漢字", To::Hiragana, Mode::Okurigana, u"[", u"]", u"漢字[かんじ]"},
      {u"漢字", To::Katakana, Mode::Plain, u"(", u")", u"カンジ"},
      {u"言った", To::Romaji, Mode::Spaced, u"(", u")", u"itta "},
      {u"申し込み", To::Katakana, Mode::Okurigana, u"<", u">", u"申<モウ>し込<コ>み"},
  };
  // All conversions are started before the first get(); waiting inside the starting loop would run
  // them one after another and test no overlap.
  std::vector<std::future<std::u16string>> futures;
  for (const auto& c : cases) {
    futures.push_back(converter.Convert(c.text, c.to, c.mode, RomajiSystem::Hepburn, c.start, c.end));
  }
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(Utf8(futures[i].get()), Utf8(cases[i].expected)) << "case " << i;
  }
}

// The waiter catches the very type the body threw; Convert itself throws
// nothing.
TEST(YomiConverter, FailuresArriveThroughTheFutureUnwrapped) {
  YomiConverter converter(HARVEL_DICT_DIR);
  std::future<std::u16string> missing = ConvertOkurigana(converter, std::nullopt);
  ASSERT_TRUE(missing.valid());
  // A try block instead of EXPECT_THROW, because the parameter name carried by the error is
  // checked too.
  try {
    missing.get();
    FAIL() << "no error";
  } catch (const Platform::ArgumentNullError& e) {
    EXPECT_EQ(e.ParamName(), "text");
  }
  // This text is present but fails during the conversion itself, and that error must take the same
  // way through the future.
  std::future<std::u16string> broken = ConvertOkurigana(converter, u"漢字\uFFFF");
  EXPECT_THROW(broken.get(), Platform::IndexOutOfRangeError);
  // The converter stays usable after a failed conversion.
  EXPECT_EQ(Utf8(ConvertOkurigana(converter, u"漢字").get()), "漢字(かんじ)");
}

// The second Dispose must do no harm. Convert still returns a valid future afterwards, and the
// error inside it names the tagger, not the converter, as the disposed object.
TEST(YomiConverter, ConvertAfterDisposeFailsWithTheTaggersDisposedError) {
  YomiConverter converter(HARVEL_DICT_DIR);
  converter.Dispose();
  converter.Dispose();
  EXPECT_TRUE(converter.Tagger->Disposed());
  std::future<std::u16string> future = ConvertOkurigana(converter, u"漢字");
  ASSERT_TRUE(future.valid());
  try {
    future.get();
    FAIL() << "no error";
  } catch (const Platform::ObjectDisposedError& e) {
    EXPECT_EQ(e.ObjectName(), "Morph.Specialized.IpaDicTagger");
  }
  // A missing text is refused before the tagger is asked anything.
  EXPECT_THROW(ConvertOkurigana(converter, std::nullopt).get(), Platform::ArgumentNullError);
}

}  // namespace
