// The tests' own reading of an IPADIC-format source, and the check that a
// built dictionary holds it: every key found by exact match, with its full
// token run in source order, and every token named by exactly one key.
#pragma once

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/dictionary_compiler/dictionary_image.h"

namespace DictionaryTest {

struct SourceLine {
  int lcAttr;
  int rcAttr;
  int wcost;
  std::string feature;
};

using SourceKeys = std::map<std::string, std::vector<SourceLine>>;
using PosIds = std::map<std::string, int>;

// Appends to keys, so lines sharing a key keep file order, and order across files is the order of
// the calls. A failed ASSERT returns from this function only: the caller goes on with the lines
// added so far.
inline void AddSourceFile(SourceKeys& keys, const std::filesystem::path& file) {
  std::ifstream in(file);
  ASSERT_TRUE(in) << file;
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    std::size_t at[4];
    std::size_t from = 0;
    for (std::size_t& comma : at) {
      comma = line.find(',', from);
      ASSERT_NE(comma, line.npos) << file << ": " << line;
      from = comma + 1;
    }
    // Only the first four commas split the line, so the feature keeps its own commas:
    // "k,1,2,3,a,b" gives key "k", numbers 1, 2, 3 and feature "a,b". Each stoi gets the rest of
    // the line and stops at the next comma.
    keys[line.substr(0, at[0])].push_back(
        {std::stoi(line.substr(at[0] + 1)), std::stoi(line.substr(at[1] + 1)),
         std::stoi(line.substr(at[2] + 1)), line.substr(at[3] + 1)});
  }
}

inline SourceKeys ReadSourceLexicon(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& item : std::filesystem::directory_iterator(folder)) {
    if (item.path().extension() == ".csv") names.push_back(item.path().filename().string());
  }
  // Directory iteration has no fixed order, yet a key found in several files must list its tokens
  // in a repeatable one. Bytes are compared as unsigned, so 0x80 and above sort after ASCII even
  // where char is signed.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) {
                                          return static_cast<unsigned char>(x) <
                                                 static_cast<unsigned char>(y);
                                        });
  });
  SourceKeys keys;
  for (const std::string& name : names) AddSourceFile(keys, folder / name);
  return keys;
}

// Splits at the last space: "A,B,C,D 12" maps "A,B,C,D" to 12. A file that cannot be opened gives
// an empty map, which shows up later as a fault on each token compared.
inline PosIds ReadPosIds(const std::filesystem::path& file) {
  PosIds ids;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    const std::size_t space = line.rfind(' ');
    if (space != line.npos) ids[line.substr(0, space)] = std::stoi(line.substr(space + 1));
  }
  return ids;
}

// Joins the feature's first four fields into the form ReadPosIds uses for its keys; the two must
// stay in step.
inline std::string PosKey(const std::string& feature) {
  std::string key;
  for (int i = 0; i < 4; ++i) {
    if (i) key += ',';
    key += FieldAt(feature, i);
  }
  return key;
}

// Reports at most a handful of faults, so a broken build does not print
// hundreds of thousands of lines.
inline void ExpectHoldsSource(const DictionaryImage& dic, const SourceKeys& keys,
                              const PosIds& posIds) {
  std::vector<bool> named(dic.LexSize(), false);
  int faults = 0;
  auto fault = [&](const std::string& key, const std::string& what) {
    if (++faults <= 10) ADD_FAILURE() << "key \"" << key << "\": " << what;
  };
  std::size_t lines = 0;
  for (const auto& [key, run] : keys) {
    lines += run.size();
    const std::int64_t value = dic.ExactMatch(key);
    if (value < 0) {
      fault(key, "not found");
      continue;
    }
    // The low 8 bits hold the token count and the rest the first token's index: 0x1203 means 3
    // tokens from index 18.
    const std::size_t first = static_cast<std::size_t>(value >> 8);
    const std::size_t count = static_cast<std::size_t>(value & 0xFF);
    // Must come before the token loop, which indexes run, named and the token table without
    // further checks.
    if (count != run.size() || first + count > dic.LexSize()) {
      fault(key, "run of " + std::to_string(count) + " tokens, source has " +
                     std::to_string(run.size()));
      continue;
    }
    for (std::size_t i = 0; i < count; ++i) {
      const TokenView token = dic.Token(first + i);
      const SourceLine& line = run[i];
      const auto pos = posIds.find(PosKey(line.feature));
      if (token.lcAttr != line.lcAttr || token.rcAttr != line.rcAttr ||
          token.wcost != line.wcost || dic.FeatureText(token.feature) != line.feature ||
          pos == posIds.end() || token.posId != pos->second || token.compound != 0) {
        fault(key, "token " + std::to_string(i) + " differs from source line " + line.feature);
      }
      if (named[first + i]) fault(key, "token named by two keys");
      named[first + i] = true;
    }
    // A key cut by one byte is found only when the source has it as a key.
    const std::string cut = key.substr(0, key.size() - 1);
    if (!keys.contains(cut) && dic.ExactMatch(cut) != -1) fault(key, "cut key found");
  }
  // With no fault, each source line has marked a different token; equal totals then leave no token
  // without a key.
  EXPECT_EQ(lines, dic.LexSize());
  EXPECT_EQ(faults, 0);
}

}  // namespace DictionaryTest
