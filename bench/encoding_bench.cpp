// The dictionary encoding's UTF-8 paths on a typical line of Japanese text
// with some ASCII, against the plain single-step loop they replace.
#include "platform/encoding.h"
#include "platform/unicode.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// One repeat is 33 Japanese characters of three UTF-8 bytes each and 9 ASCII characters of one: 42
// UTF-16 code units, 108 bytes. No character needs a surrogate pair.
std::u16string Line(std::size_t repeat) {
  std::u16string line;
  for (std::size_t i = 0; i < repeat; ++i) {
    line += u"吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。ABC 123, ";
  }
  return line;
}

void ByteCount(benchmark::State& state) {
  const std::u16string line = Line(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(Platform::Encoding::Utf8().GetByteCount(line));
  // The rate counts UTF-16 input at two bytes per code unit, 84 bytes per iteration for one
  // repeat. The other counting and encoding benchmarks use the same measure, so their rates
  // compare directly.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * line.size() * 2));
}

// Gets the same total as ByteCount by decoding one code point at a time and adding up its UTF-8
// length, without writing any bytes.
void ByteCountSingleSteps(benchmark::State& state) {
  const std::u16string line = Line(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < line.size();) {
      const auto step = Platform::Unicode::ReadUtf16(line.data() + i, line.data() + line.size());
      bytes += static_cast<std::size_t>(Platform::Unicode::Utf8Length(step.value));
      i += static_cast<std::size_t>(step.length);
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * line.size() * 2));
}

void Encode(benchmark::State& state) {
  const std::u16string line = Line(static_cast<std::size_t>(state.range(0)));
  // Sized once, outside the timed loop, so the iterations measure encoding alone and write over
  // the same buffer.
  std::vector<std::uint8_t> out(Platform::Encoding::Utf8().GetByteCount(line));
  for (auto _ : state) benchmark::DoNotOptimize(Platform::Encoding::Utf8().GetBytes(line, out.data()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * line.size() * 2));
}

void EncodeSingleSteps(benchmark::State& state) {
  const std::u16string line = Line(static_cast<std::size_t>(state.range(0)));
  std::vector<std::uint8_t> out(Platform::Encoding::Utf8().GetByteCount(line));
  for (auto _ : state) {
    // Each iteration starts again at the front of the buffer; the step's return value moves p past
    // the bytes just written, three for a kana and one for an ASCII letter.
    std::uint8_t* p = out.data();
    for (std::size_t i = 0; i < line.size();) {
      const auto step = Platform::Unicode::ReadUtf16(line.data() + i, line.data() + line.size());
      p += Platform::Unicode::WriteUtf8(step.value, p);
      i += static_cast<std::size_t>(step.length);
    }
    benchmark::DoNotOptimize(p);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * line.size() * 2));
}

// A dictionary match is decoded on its own: short runs of a few characters.
void DecodeWords(benchmark::State& state) {
  const std::u16string line = Line(4);
  std::vector<std::uint8_t> bytes(Platform::Encoding::Utf8().GetByteCount(line));
  Platform::Encoding::Utf8().GetBytes(line, bytes.data());
  std::u16string out(line.size(), u'\0');
  const std::size_t word = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    // The runs divide the text without cutting a character: a repeat's 99 Japanese bytes make 11
    // runs of nine, and its 9 ASCII bytes make one more. Four repeats are 432 bytes, so 144 runs
    // of three or 48 of nine. Another run length could split a character, and a tail shorter than
    // a run is skipped.
    for (std::size_t at = 0; at + word <= bytes.size(); at += word) {
      const std::span<const std::uint8_t> run(bytes.data() + at, word);
      // Each run is measured and then decoded, two passes over the same bytes. The result goes to
      // the front of out, which has ample room: nine bytes give at most nine code units.
      benchmark::DoNotOptimize(Platform::Encoding::Utf8().GetCharCount(run));
      benchmark::DoNotOptimize(Platform::Encoding::Utf8().GetChars(run, out.data()));
    }
  }
  // Here the input is UTF-8, so the rate counts its bytes directly, without the doubling of the
  // encoding benchmarks.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void DecodeWordsSingleSteps(benchmark::State& state) {
  const std::u16string line = Line(4);
  std::vector<std::uint8_t> bytes(Platform::Encoding::Utf8().GetByteCount(line));
  Platform::Encoding::Utf8().GetBytes(line, bytes.data());
  std::u16string out(line.size() + 8, u'\0');
  const std::size_t word = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    for (std::size_t at = 0; at + word <= bytes.size(); at += word) {
      const std::uint8_t* p = bytes.data() + at;
      const std::uint8_t* end = p + word;
      std::size_t n = 0;
      // Counting first and writing in a second loop mirrors the GetCharCount and GetChars pair of
      // DecodeWords, so both sides walk each run twice.
      for (const std::uint8_t* q = p; q < end;) {
        const auto step = Platform::Unicode::ReadUtf8(q, end);
        n += step.value >= 0x10000 ? 2 : 1;
        q += step.length;
      }
      char16_t* o = out.data();
      while (p < end) {
        const auto step = Platform::Unicode::ReadUtf8(p, end);
        *o++ = static_cast<char16_t>(step.value);
        p += step.length;
      }
      benchmark::DoNotOptimize(n);
      benchmark::DoNotOptimize(o);
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

}  // namespace

// 42 and 4200 code units: the short line shows the cost per call, the long one the cost per
// character.
BENCHMARK(ByteCount)->Arg(1)->Arg(100);
BENCHMARK(ByteCountSingleSteps)->Arg(1)->Arg(100);
BENCHMARK(Encode)->Arg(1)->Arg(100);
BENCHMARK(EncodeSingleSteps)->Arg(1)->Arg(100);
// Three bytes hold one Japanese character or three ASCII ones; nine hold three or nine.
BENCHMARK(DecodeWords)->Arg(3)->Arg(9);
BENCHMARK(DecodeWordsSingleSteps)->Arg(3)->Arg(9);
BENCHMARK_MAIN();
