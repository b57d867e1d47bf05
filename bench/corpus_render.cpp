// Writes everything the analyzer and the converter make of a corpus, so two
// builds can be compared byte for byte (`cmp -r` or `diff -r` of two output
// folders) before a change lands.
//
//   corpus_render DICT_DIR CORPUS OUT_DIR
//
// OUT_DIR/parse.txt holds every line's best path (surface, cost, stat and the
// feature text, one word a line, an empty line after each text line); each
// OUT_DIR/<script>-<layout>[-<system>].txt holds one conversion per line, the
// romaji layouts once per system. A line whose conversion fails is written as
// "!" and the exception's text, so a changed failure shows as a difference
// too. The combinations run on threads of their own over one tagger, which
// is only read.
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "analyzer/ipa_dic_tagger.h"
#include "converter/conversion_body.h"
#include "platform/encoding.h"

namespace {

using Morph::Specialized::IpaDicTagger;

std::string ToUtf8(std::u16string_view text) {
  std::string out(Platform::Encoding::Utf8().GetByteCount(text), '\0');
  Platform::Encoding::Utf8().GetBytes(text, reinterpret_cast<std::uint8_t*>(out.data()));
  return out;
}

std::vector<std::u16string> ReadLines(const char* path) {
  std::vector<std::u16string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(line.data());
    lines.push_back(Platform::Encoding::Utf8().GetString({bytes, line.size()}));
  }
  return lines;
}

void WriteParses(const IpaDicTagger& tagger, const std::vector<std::u16string>& lines, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  for (const std::u16string& line : lines) {
    try {
      const auto words = tagger.Parse(line.data(), static_cast<std::int32_t>(line.size()));
      for (const auto* word : words) {
        out << ToUtf8(word->Surface) << '\t' << word->Cost << '\t' << static_cast<int>(word->Stat);
        for (int i = 0; i <= 9; ++i) out << '\t' << ToUtf8(std::u16string(word->GetFeatureAt(i)));
        out << '\n';
      }
    } catch (const std::exception& e) {
      out << '!' << e.what() << '\n';
    }
    out << '\n';
  }
}

struct Combination {
  Yomi::To to;
  Yomi::Mode mode;
  Yomi::RomajiSystem system;
  std::string name;
};

std::vector<Combination> Combinations() {
  const char* scripts[] = {"hiragana", "katakana", "romaji"};
  const char* layouts[] = {"plain", "spaced", "okurigana", "furigana"};
  const char* systems[] = {"nippon", "passport", "hepburn"};
  std::vector<Combination> all;
  for (int to = 0; to < 3; ++to) {
    for (int mode = 0; mode < 4; ++mode) {
      const std::string base = std::string(scripts[to]) + "-" + layouts[mode];
      if (to != 2) {
        all.push_back({Yomi::To(to), Yomi::Mode(mode), Yomi::RomajiSystem::Hepburn, base});
        continue;
      }
      for (int system = 0; system < 3; ++system) {
        all.push_back({Yomi::To(to), Yomi::Mode(mode), Yomi::RomajiSystem(system), base + "-" + systems[system]});
      }
    }
  }
  return all;
}

void WriteConversions(const IpaDicTagger& tagger, const std::vector<std::u16string>& lines, const Combination& c,
                      const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  for (const std::u16string& line : lines) {
    try {
      out << ToUtf8(Yomi::ConversionBody(tagger, std::u16string_view(line), c.to, c.mode, c.system, u"(", u")"));
    } catch (const std::exception& e) {
      out << '!' << e.what();
    }
    out << '\n';
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: corpus_render DICT_DIR CORPUS OUT_DIR\n";
    return 2;
  }
  const std::string outDir = argv[3];
  const auto tagger = IpaDicTagger::Create(std::string(argv[1]));
  const std::vector<std::u16string> lines = ReadLines(argv[2]);
  std::vector<std::thread> threads;
  threads.emplace_back([&] { WriteParses(*tagger, lines, outDir + "/parse.txt"); });
  for (const Combination& c : Combinations()) {
    threads.emplace_back([&, c] { WriteConversions(*tagger, lines, c, outDir + "/" + c.name + ".txt"); });
  }
  for (std::thread& t : threads) t.join();
  return 0;
}
