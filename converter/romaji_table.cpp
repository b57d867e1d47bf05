#include "converter/romaji_table.h"

#include <algorithm>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace Yomi {
namespace {

// Symbols and digits, the same in every system: the key at each position of
// the first column gives the code unit at the same position of the second.
struct SymbolRow {
  std::u16string_view keys;
  std::u16string_view values;
};

constexpr SymbolRow kSymbols[] = {
    {u"０１２３４５６７８９", u"0123456789"},
    {u"！＃＄％＆（）＊＋／：；＜＝＞？＠＾＿｛｜｝～", u"!#$%&()*+/:;<=>?@^_{|}~"},
    {u"“”’「」", u"\"\"\"\"\""},
    {u"‘", u"`"},
    {u"、。", u",."},
    {u"・", u"･"},
    {u"￥", u"\\"},
    {u"\u3000", u" "},
};

// Kana rows: a cell lists keys, or values in the order of the keys, separated
// by single spaces. "none" means the table has no such keys; "same" stands for
// the Hepburn values.
struct KanaRow {
  std::u16string_view hiragana;
  std::u16string_view katakana;
  std::string_view hepburn;
  std::string_view nippon;
};

// Single kana; Hepburn and Passport share the Hepburn column.
constexpr KanaRow kSingleKana[] = {
    {u"あ い う え お", u"ア イ ウ エ オ", "a i u e o", "same"},
    {u"か き く け こ", u"カ キ ク ケ コ", "ka ki ku ke ko", "same"},
    {u"さ し す せ そ", u"サ シ ス セ ソ", "sa shi su se so", "sa si su se so"},
    {u"た ち つ て と", u"タ チ ツ テ ト", "ta chi tsu te to", "ta ti tu te to"},
    {u"な に ぬ ね の", u"ナ ニ ヌ ネ ノ", "na ni nu ne no", "same"},
    {u"は ひ ふ へ ほ", u"ハ ヒ フ ヘ ホ", "ha hi fu he ho", "ha hi hu he ho"},
    {u"ま み む め も", u"マ ミ ム メ モ", "ma mi mu me mo", "same"},
    {u"や ゆ よ", u"ヤ ユ ヨ", "ya yu yo", "same"},
    {u"ら り る れ ろ", u"ラ リ ル レ ロ", "ra ri ru re ro", "same"},
    {u"わ ゐ ゑ を", u"ワ ヰ ヱ ヲ", "wa i e o", "wa wi we wo"},
    {u"が ぎ ぐ げ ご", u"ガ ギ グ ゲ ゴ", "ga gi gu ge go", "same"},
    {u"ざ じ ず ぜ ぞ", u"ザ ジ ズ ゼ ゾ", "za ji zu ze zo", "za zi zu ze zo"},
    {u"だ ぢ づ で ど", u"ダ ヂ ヅ デ ド", "da ji zu de do", "da di du de do"},
    {u"ば び ぶ べ ぼ", u"バ ビ ブ ベ ボ", "ba bi bu be bo", "same"},
    {u"ぱ ぴ ぷ ぺ ぽ", u"パ ピ プ ペ ポ", "pa pi pu pe po", "same"},
    {u"ぁ ぃ ぅ ぇ ぉ", u"ァ ィ ゥ ェ ォ", "a i u e o", "same"},
    {u"ゃ ゅ ょ", u"ャ ュ ョ", "ya yu yo", "same"},
    {u"ゎ", u"ヮ", "wa", "same"},
    {u"none", u"ヵ ヶ", "ka ke", "same"},
    {u"ん", u"ン", "n", "same"},
};

// A kana followed by a small ya, yu or yo of its own script.
constexpr KanaRow kContracted[] = {
    {u"きゃ きゅ きょ", u"キャ キュ キョ", "kya kyu kyo", "same"},
    {u"しゃ しゅ しょ", u"シャ シュ ショ", "sha shu sho", "sya syu syo"},
    {u"ちゃ ちゅ ちょ", u"チャ チュ チョ", "cha chu cho", "tya tyu tyo"},
    {u"にゃ にゅ にょ", u"ニャ ニュ ニョ", "nya nyu nyo", "same"},
    {u"ひゃ ひゅ ひょ", u"ヒャ ヒュ ヒョ", "hya hyu hyo", "same"},
    {u"みゃ みゅ みょ", u"ミャ ミュ ミョ", "mya myu myo", "same"},
    {u"りゃ りゅ りょ", u"リャ リュ リョ", "rya ryu ryo", "same"},
    {u"ぎゃ ぎゅ ぎょ", u"ギャ ギュ ギョ", "gya gyu gyo", "same"},
    {u"じゃ じゅ じょ", u"ジャ ジュ ジョ", "ja ju jo", "zya zyu zyo"},
    {u"ぢゃ ぢゅ ぢょ", u"ヂャ ヂュ ヂョ", "ja ju jo", "dya dyu dyo"},
    {u"びゃ びゅ びょ", u"ビャ ビュ ビョ", "bya byu byo", "same"},
    {u"ぴゃ ぴゅ ぴょ", u"ピャ ピュ ピョ", "pya pyu pyo", "same"},
};

// Further two-kana keys and ヴ, only in the Hepburn and Nippon tables; here
// "same" would never apply, so each column stands alone.
constexpr KanaRow kExtended[] = {
    {u"いぇ", u"イェ", "ye", "ye"},
    {u"うぃ うぇ うぉ", u"ウィ ウェ ウォ", "wi we wo", "none"},
    {u"きぇ", u"キェ", "kye", "kye"},
    {u"くぁ", u"クァ", "kwa", "none"},
    {u"くぃ くぇ くぉ", u"クィ クェ クォ", "kwi kwe kwo", "kwi kwe kwo"},
    {u"くゎ", u"クヮ", "none", "kwa"},
    {u"ぐぁ", u"グァ", "gwa", "none"},
    {u"ぐぃ ぐぇ ぐぉ", u"グィ グェ グォ", "gwi gwe gwo", "gwi gwe gwo"},
    {u"ぐゎ", u"グヮ", "none", "gwa"},
    {u"しぇ", u"シェ", "she", "sye"},
    {u"じぇ", u"ジェ", "je", "zye"},
    {u"すぃ ずぃ", u"スィ ズィ", "none", "swi zwi"},
    {u"ちぇ", u"チェ", "che", "tye"},
    {u"つぁ つぃ つぇ つぉ", u"ツァ ツィ ツェ ツォ", "tsa tsi tse tso", "twa twi twe two"},
    {u"てぃ てゅ", u"ティ テュ", "ti tyu", "none"},
    {u"でぃ でゅ", u"ディ デュ", "di dyu", "none"},
    {u"とぅ どぅ", u"トゥ ドゥ", "tu du", "none"},
    {u"にぇ", u"ニェ", "nye", "nye"},
    {u"ひぇ", u"ヒェ", "hye", "hye"},
    {u"ふぁ ふぃ ふぇ ふぉ", u"ファ フィ フェ フォ", "fa fi fe fo", "hwa hwi hwe hwo"},
    {u"ふゅ ふょ", u"フュ フョ", "fyu fyo", "hwyu hwyo"},
    {u"none", u"ヴ ヴァ ヴィ ヴェ ヴォ ヴュ ヴョ", "vu va vi ve vo vyu vyo", "none"},
};

template <typename Char>
std::vector<std::basic_string_view<Char>> SplitCell(std::basic_string_view<Char> cell) {
  std::vector<std::basic_string_view<Char>> parts;
  std::size_t start = 0;
  while (start <= cell.size()) {
    const std::size_t space = std::min(cell.find(Char(' '), start), cell.size());
    parts.push_back(cell.substr(start, space - start));
    start = space + 1;
  }
  return parts;
}

struct Entry {
  std::u16string_view key;
  std::u16string value;
};

void AddKeys(std::vector<Entry>& entries, std::u16string_view keyCell, std::string_view valueCell) {
  if (keyCell == u"none" || valueCell == "none") return;
  const auto keys = SplitCell(keyCell);
  const auto values = SplitCell(valueCell);
  // A row whose cells disagree in length is a typing slip in the data above;
  // failing at first use keeps it from silently shifting values onto keys.
  if (keys.size() != values.size()) throw std::logic_error("romaji table row out of step");
  for (std::size_t i = 0; i < keys.size(); ++i) {
    entries.push_back({keys[i], std::u16string(values[i].begin(), values[i].end())});
  }
}

enum class Column { Hepburn, Nippon };

void AddRows(std::vector<Entry>& entries, std::span<const KanaRow> rows, Column column) {
  for (const KanaRow& row : rows) {
    const std::string_view values =
        column == Column::Nippon && row.nippon != "same" ? row.nippon : row.hepburn;
    AddKeys(entries, row.hiragana, values);
    AddKeys(entries, row.katakana, values);
  }
}

std::vector<Entry> Entries(RomajiSystem system) {
  std::vector<Entry> entries;
  for (const SymbolRow& row : kSymbols) {
    for (std::size_t i = 0; i < row.keys.size(); ++i) {
      entries.push_back({row.keys.substr(i, 1), std::u16string(1, row.values[i])});
    }
  }
  const Column column = system == RomajiSystem::Nippon ? Column::Nippon : Column::Hepburn;
  AddRows(entries, kSingleKana, column);
  AddRows(entries, kContracted, column);
  if (system == RomajiSystem::Passport) {
    entries.push_back({u"ヴ", u"b"});
  } else {
    AddRows(entries, kExtended, column);
  }
  return entries;
}

}  // namespace

RomajiTable RomajiTable::Build(RomajiSystem system) {
  RomajiTable table;
  for (Entry& entry : Entries(system)) table.Add(entry.key, std::move(entry.value));
  for (const auto& [key, value] : table.singles_) {
    const auto c = static_cast<char16_t>(key);
    const int page = PageOf(c);
    if (page < 0) throw std::logic_error("romaji table key outside the lookup pages");
    table.pages_[static_cast<std::size_t>(page)][c & 0xFF] = &value;
  }
  return table;
}

void RomajiTable::Add(std::u16string_view key, std::u16string value) {
  if (key.empty() || key.size() > 2) throw std::logic_error("romaji table key of wrong length");
  Map& map = key.size() == 1 ? singles_ : pairs_;
  const char32_t packed = key.size() == 1 ? key[0] : (static_cast<char32_t>(key[0]) << 16) | key[1];
  if (!map.emplace(packed, std::move(value)).second) throw std::logic_error("romaji table key repeated");
}

const RomajiTable* RomajiTable::For(RomajiSystem system) {
  // One guarded initialisation for all three: every conversion asks here.
  static const std::array<RomajiTable, 3> tables{
      Build(RomajiSystem::Nippon), Build(RomajiSystem::Passport), Build(RomajiSystem::Hepburn)};
  switch (system) {
    case RomajiSystem::Nippon: return &tables[0];
    case RomajiSystem::Passport: return &tables[1];
    case RomajiSystem::Hepburn: return &tables[2];
  }
  return nullptr;
}

}  // namespace Yomi
