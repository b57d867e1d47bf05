#include "analyzer/core/double_array.h"

#include "tests/analyzer/dictionary_image.h"
#include "tests/analyzer/guarded_memory.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

using Morph::Core::DoubleArray;
using Morph::Core::DoubleArrayUnit;
using Morph::Core::SearchResult;
using TestSupport::DoubleArrayMaker;
using TestSupport::GuardedMemory;

const std::uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const std::uint8_t*>(s.data()); }

std::vector<SearchResult> Prefixes(const DoubleArray& trie, const std::string& key, int limit = 512) {
  std::vector<SearchResult> results(static_cast<std::size_t>(std::max(limit, 0)) + 1, {-7, -7});
  const int count = trie.CommonPrefixSearch(Bytes(key), static_cast<std::int32_t>(key.size()),
                                            results.data(), limit);
  EXPECT_EQ(results[static_cast<std::size_t>(std::max(limit, 0))].Value, -7) << "wrote past the limit";
  results.resize(static_cast<std::size_t>(count));
  return results;
}

struct PrefixCase {
  std::string key;
  std::vector<std::pair<std::int32_t, std::int32_t>> expected;  // (value, length)
};

TEST(DoubleArray, SearchesASmallTrie) {
  const std::map<std::string, std::int32_t> keys = {
      {"\xE6\x9D\xB1", (0 << 8) | 8},                            // 東
      {"\xE6\x9D\xB1\xE4\xBA\xAC", (8 << 8) | 1},                 // 東京
      {"\xE6\x9D\xB1\xE4\xBA\xAC\xE9\x83\xBD\xE5\xBA\x81", 2345},  // 東京都庁
      {"ab", 7}, {"abc", 0}, {std::string("\0", 1), 11}, {"\xFF", 12},
  };
  const auto units = DoubleArrayMaker::Make(keys);
  const DoubleArray trie(units.data(), static_cast<std::uint32_t>(units.size() * 8));
  const PrefixCase cases[] = {
      {"\xE6\x9D\xB1\xE4\xBA\xAC\xE9\x83\xBD", {{8, 3}, {(8 << 8) | 1, 6}}},  // 東京都
      {"\xE6\x9D\xB1\xE4\xBA\xAC\xE9\x83\xBD\xE5\xBA\x81!", {{8, 3}, {2049, 6}, {2345, 12}}},
      {"a", {}},
      {"abcd", {{7, 2}, {0, 3}}},  // value 0 is a value
      {"", {}},
      {std::string("\0x", 2), {{11, 1}}},
      {"\xFF\xFF", {{12, 1}}},
      {"\xE6\x9D", {}},
  };
  for (const auto& c : cases) {
    const auto results = Prefixes(trie, c.key);
    ASSERT_EQ(results.size(), c.expected.size()) << c.key;
    for (std::size_t i = 0; i < results.size(); ++i) {
      EXPECT_EQ(results[i].Value, c.expected[i].first) << c.key;
      EXPECT_EQ(results[i].Length, c.expected[i].second) << c.key;
    }
  }
  const std::pair<std::string, std::int32_t> exact[] = {
      {"\xE6\x9D\xB1", 8}, {"\xE6\x9D\xB1\xE4\xBA\xAC", 2049}, {"abc", 0}, {"ab", 7},
      {"a", -1}, {"abcd", -1}, {"", -1}, {"\xE6\x9D\xB1\xE4\xBA\xAC\xE9\x83\xBD", -1},
      {std::string("\0", 1), 11},
  };
  for (const auto& [key, value] : exact) {
    EXPECT_EQ(trie.ExactMatchSearch(Bytes(key), static_cast<std::int32_t>(key.size())), value) << key;
  }
}

TEST(DoubleArray, LimitKeepsTheShortestMatches) {
  const std::map<std::string, std::int32_t> keys = {{"a", 1}, {"aa", 2}, {"aaa", 3}, {"aaaa", 4}};
  const auto units = DoubleArrayMaker::Make(keys);
  const DoubleArray trie(units.data(), static_cast<std::uint32_t>(units.size() * 8));
  for (int limit : {0, 1, 3, 4, 5}) {
    const auto results = Prefixes(trie, "aaaaa", limit);
    ASSERT_EQ(results.size(), static_cast<std::size_t>(std::min(limit, 4))) << limit;
    for (std::size_t i = 0; i < results.size(); ++i) EXPECT_EQ(results[i].Length, static_cast<int>(i) + 1);
  }
}

// Compares every search of `trie` with the obvious answer from the map of
// all its keys, for random queries over the keys' alphabet.
void ExpectAgreesWithMap(const DoubleArray& trie, const std::map<std::string, std::int32_t>& keys,
                         std::mt19937& random, const char (&alphabet)[7]) {
  for (int q = 0; q < 300; ++q) {
    std::string query(random() % 9, 'a');
    for (char& ch : query) ch = alphabet[random() % std::size(alphabet)];
    std::vector<std::pair<std::int32_t, std::int32_t>> expected;
    for (std::size_t n = 0; n <= query.size(); ++n) {
      const auto it = keys.find(query.substr(0, n));
      if (it != keys.end()) expected.push_back({it->second, static_cast<std::int32_t>(n)});
    }
    const auto results = Prefixes(trie, query);
    ASSERT_EQ(results.size(), expected.size());
    for (std::size_t i = 0; i < results.size(); ++i) {
      EXPECT_EQ(results[i].Value, expected[i].first);
      EXPECT_EQ(results[i].Length, expected[i].second);
    }
    const auto it = keys.find(query);
    EXPECT_EQ(trie.ExactMatchSearch(Bytes(query), static_cast<std::int32_t>(query.size())),
              it == keys.end() ? -1 : it->second);
  }
}

std::map<std::string, std::int32_t> RandomKeys(std::mt19937& random, const char (&alphabet)[7]) {
  std::map<std::string, std::int32_t> keys;
  for (int i = 0; i < 200; ++i) {
    std::string key(1 + random() % 6, 'a');
    for (char& ch : key) ch = alphabet[random() % std::size(alphabet)];
    keys[key] = static_cast<std::int32_t>(random() % 0x7FFFFFFF);
  }
  return keys;
}

const char kAlphabet[] = {'\0', 'a', 'b', '\x7F', '\x80', '\xE3', '\xFF'};

// The trie against the obvious answer: every stored key that is a prefix.
TEST(DoubleArray, AgreesWithAMapOfAllKeys) {
  std::mt19937 random(2024);
  for (int round = 0; round < 20; ++round) {
    const auto keys = RandomKeys(random, kAlphabet);
    const auto units = DoubleArrayMaker::Make(keys);
    const DoubleArray trie(units.data(), static_cast<std::uint32_t>(units.size() * 8));
    ExpectAgreesWithMap(trie, keys, random, kAlphabet);
  }
}

// The same tries with room for a whole node past their last base: Survey
// finds them closed, and the searches without bounds checks must answer
// exactly as the checked ones.
TEST(DoubleArray, ClosedAreaSearchesAgreeWithAMapOfAllKeys) {
  std::mt19937 random(2025);
  for (int round = 0; round < 20; ++round) {
    const auto keys = RandomKeys(random, kAlphabet);
    auto units = DoubleArrayMaker::Make(keys);
    units.resize(units.size() + 257, DoubleArrayUnit{0, 0});
    DoubleArray trie(units.data(), static_cast<std::uint32_t>(units.size() * 8));
    ASSERT_TRUE(trie.Survey(0xFFFFFFFFu));
    ASSERT_TRUE(trie.Closed());
    ExpectAgreesWithMap(trie, keys, random, kAlphabet);
  }
}

// An area is closed only when no search can compute an index outside it.
// Each layout below has one unit that breaks that; the area ends at a fenced
// page, so a search that wrongly dropped its checks would crash.
TEST(DoubleArray, SurveyKeepsChecksWhereASearchCouldLeaveTheArea) {
  const std::map<std::string, std::int32_t> keys = {{"ab", 1}, {"b", 2}, {"abc", 3}};
  auto sound = DoubleArrayMaker::Make(keys);
  sound.resize(sound.size() + 257, DoubleArrayUnit{0, 0});
  const auto count = static_cast<std::uint32_t>(sound.size());
  const std::int32_t lastBase = static_cast<std::int32_t>(count - 257);
  const std::int32_t root = sound[0].Base;
  const auto byA = static_cast<std::size_t>(root + 'a' + 1);  // the transition by 'a' from the root
  struct Layout {
    const char* why;
    std::function<void(std::vector<DoubleArrayUnit>&)> edit;
    bool closed;
  };
  const Layout layouts[] = {
      {"untouched", [](auto&) {}, true},
      {"root base at the last whole node", [&](auto& u) { u[0].Base = lastBase; }, true},
      {"root base one past it", [&](auto& u) { u[0].Base = lastBase + 1; }, false},
      {"negative root base", [](auto& u) { u[0].Base = -1; }, false},
      {"a transition to one past the last whole node", [&](auto& u) { u[byA].Base = lastBase + 1; }, false},
      {"a transition to a negative base", [&](auto& u) { u[byA].Base = -2; }, false},
      {"a unit 256 past its Check, far base", [&](auto& u) { u[count - 1] = {INT32_MAX, count - 257}; }, false},
      {"a unit 257 past its Check, far base", [&](auto& u) { u[count - 1] = {INT32_MAX, count - 258}; }, true},
      {"an end-of-key unit with a base far past", [&](auto& u) { u[count - 1] = {INT32_MAX, count - 1}; }, true},
  };
  for (const auto& layout : layouts) {
    auto units = sound;
    layout.edit(units);
    const std::size_t size = units.size() * sizeof(DoubleArrayUnit);
    const GuardedMemory memory(units.data(), size, true);
    DoubleArray trie(reinterpret_cast<const DoubleArrayUnit*>(memory.Data()), static_cast<std::uint32_t>(size));
    trie.Survey(0xFFFFFFFFu);
    EXPECT_EQ(trie.Closed(), layout.closed) << layout.why;
    for (const std::string key : {"", "a", "ab", "abc", "abcd", "b", "\xFF\xFF\xFF"}) Prefixes(trie, key);
  }
}

// Hand-laid units whose bases point outside the area; the area sits against a
// fenced page, so a read outside it would crash rather than pass unseen.
TEST(DoubleArray, IndexesOutsideTheAreaAreMisses) {
  struct Layout {
    const char* why;
    std::vector<DoubleArrayUnit> units;
    bool fenceAfter;
  };
  const Layout layouts[] = {
      {"root base past the end", {{1000, 0}, {0, 0}}, true},
      {"root base at the last unit, transitions beyond", {{1, 0}, {-5, 1}}, true},
      {"transition to a base far past the end", {{1, 0}, {0, 0}, {0, 0}, {0, 0}, {500, 1}}, true},
      {"negative root base", {{-300, 0}, {0, 0}}, false},
      {"largest root base", {{0x7FFFFFFF, 0}}, true},
      {"smallest root base", {{-0x7FFFFFFF - 1, 0}}, false},
  };
  for (const auto& layout : layouts) {
    const std::size_t size = layout.units.size() * sizeof(DoubleArrayUnit);
    const GuardedMemory memory(layout.units.data(), size, layout.fenceAfter);
    const DoubleArray trie(reinterpret_cast<const DoubleArrayUnit*>(memory.Data()),
                           static_cast<std::uint32_t>(size));
    for (const std::string key : {"", "a", "\x02", "\x02\x01", "\xFF\xFF\xFF"}) {
      Prefixes(trie, key);
      trie.ExactMatchSearch(Bytes(key), static_cast<std::int32_t>(key.size()));
    }
    SUCCEED() << layout.why;
  }
  // Root base 1 holds value 4 at unit 1 (the last unit): found, and the
  // transition by any byte lies past the end.
  const std::vector<DoubleArrayUnit> units = {{1, 0}, {-5, 1}};
  const GuardedMemory memory(units.data(), 16, true);
  const DoubleArray trie(reinterpret_cast<const DoubleArrayUnit*>(memory.Data()), 16);
  EXPECT_EQ(trie.ExactMatchSearch(Bytes(""), 0), 4);
  EXPECT_EQ(trie.ExactMatchSearch(Bytes("a"), 1), -1);
}

// A Check of 0xFFFFFFFF must not equal the base -1: compared in 32 bits the
// two would be the same and a transition from a negative base would exist.
TEST(DoubleArray, NegativeBaseMatchesNoCheck) {
  // Root base -1; the transition by byte 0 would be unit 0, whose Check is
  // 0xFFFFFFFF; unit 2 would be the value of a node with base 2.
  const std::vector<DoubleArrayUnit> units = {{-1, 0xFFFFFFFF}, {2, 0xFFFFFFFF}, {-10, 2}};
  const DoubleArray trie(units.data(), 24);
  EXPECT_EQ(trie.ExactMatchSearch(Bytes(std::string("\0", 1)), 1), -1);
  EXPECT_EQ(trie.ExactMatchSearch(Bytes(std::string("\x01", 1)), 1), -1);
  EXPECT_TRUE(Prefixes(trie, std::string("\x01\x00", 2)).empty());
}

TEST(DoubleArray, EmptyAreaFindsNothing) {
  const DoubleArray trie(nullptr, 0);
  EXPECT_EQ(trie.ExactMatchSearch(Bytes(""), 0), -1);
  EXPECT_TRUE(Prefixes(trie, "abc").empty());
  const DoubleArray partial(nullptr, 7);  // less than one unit
  EXPECT_EQ(partial.UnitCount(), 0u);
  EXPECT_TRUE(Prefixes(partial, "a").empty());
}

// The open-time run check folds all units without branches; it must say what
// a plain walk over the stored values says, for every area length (the
// vector body and its scalar tail) and for bounds at the edges of a run.
TEST(DoubleArray, RunCheckAgreesWithAPlainWalk) {
  std::mt19937 random(7);
  for (std::uint32_t count = 0; count < 40; ++count) {
    for (int round = 0; round < 50; ++round) {
      std::vector<DoubleArrayUnit> units(count);
      for (std::uint32_t i = 0; i < count; ++i) {
        const bool ends = random() % 3 == 0;
        const std::int32_t base = random() % 5 == 0 ? INT32_MIN : -1 - static_cast<std::int32_t>(random() % 4000);
        units[i] = {ends || random() % 2 ? base : static_cast<std::int32_t>(random() % 100),
                    ends ? i : static_cast<std::uint32_t>(random() % 50)};
      }
      std::uint64_t longest = 0;
      for (std::uint32_t i = 0; i < count; ++i) {
        if (units[i].Check != i || units[i].Base >= 0) continue;
        const auto value = static_cast<std::uint32_t>(-1 - static_cast<std::int64_t>(units[i].Base));
        longest = std::max<std::uint64_t>(longest, std::uint64_t{value >> 8} + (value & 0xFF));
      }
      DoubleArray trie(units.data(), count * 8);
      const std::uint64_t bounds[] = {0, longest == 0 ? 0 : longest - 1, longest, longest + 1, 0xFFFFFFFFu};
      for (const std::uint64_t bound : bounds) {
        EXPECT_EQ(trie.Survey(static_cast<std::uint32_t>(bound)), longest <= bound)
            << count << " units, bound " << bound;
      }
    }
  }
}

}  // namespace
