/*
 * Turns the token lines of a level's text into a LevelDescription and reports each problem, with
 * its line and column, through the TextReader. ReadLevel runs one Grammar, whose Statement sends
 * each line to a setting, a row of the board picture or a tile line. The content on a tile line is
 * split by Args, sorted by Sort against the KindRule table and built by that rule's read function.
 * Settings and teleporters go into the description as they are read, while the picture and the
 * tile lines are kept aside, since they may come in either order. Finish joins the two once the
 * last line is read, and fills the tiles only if the picture was whole.
 */
#include "content/level_grammar.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/level_tokens.h"
#include "content/tower_kinds.h"
#include "presentation/lesson_book.h"

namespace sf::level {

namespace {

using Tokens = std::vector<Token>;

std::string Quote(std::string_view s) { return TextReader::Quote(s); }

// "a, b, c or d".
std::string ListOf(const std::vector<std::string>& items, const char* last = " or ") {
  // The word before the final item is `last`: a, b and c give "a, b or c", while passing ", "
  // gives an even list, used where many names are listed. One item comes out bare, and no items
  // give an empty string.
  std::string s;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) s += i + 1 == items.size() ? last : ", ";
    s += items[i];
  }
  return s;
}

// ---- content kinds ----

// One argument of a content item: a bare word or pair, or key=value[,value...].
struct Arg {
  Token key;                  // the word (or pair) itself
  bool hasValue = false;      // written with '='
  // Holds at least one value whenever hasValue is true, because Args refuses a '=' with nothing
  // after it. IntKey and ReadMine index into it relying on that.
  std::vector<Token> values;  // the values after '='
};

// A content item being read: its arguments sorted by its kind's rule, and the tile's children it adds to.
struct Item {
  TextReader& reader;
  int line;
  Cell cell;
  SourceLocation where;  // its kind's word
  // Filled by Sort with no more entries than the rule allows, but possibly fewer, and an entry may
  // be a pair or a string: the kind's reader checks the count and the type.
  std::vector<Token> positionals;
  std::set<std::string> flags;
  // Points into the argument list that ContentItem owns, so that list must outlive the item and
  // must not grow once Sort has run.
  std::map<std::string, const Arg*> keys;
  std::vector<Content>& children;

  void Error(int column, std::string message) { reader.Error(line, column, std::move(message)); }
  void Error(std::string message) { Error(where.column, std::move(message)); }
  // The result is true so that a reader can end with `ok && item.Add(value)`: content reaches the
  // tile only when its values were good, and the same expression gives the reader's result.
  bool Add(ContentValue value) {
    children.push_back(Content{std::move(value), where});
    return true;
  }
  bool Flag(const char* name) const { return flags.count(name) > 0; }
  // The value of `key`, when given, into `out`; false after reporting a bad one.
  bool IntKey(const char* key, int min, int max, int& out) {
    auto it = keys.find(key);
    // An absent key counts as success and leaves `out` alone, so the default in the content's own
    // type stands.
    if (it == keys.end()) return true;
    const Arg& a = *it->second;
    if (a.values.size() != 1) {
      // There are two or more values here, since Args never leaves a key with none, so values[1]
      // exists and is the first one too many.
      Error(a.values[1].column, std::string(key) + " takes one number");
      return false;
    }
    auto v = ReadInt(reader, line, a.values[0], min, max, key);
    if (!v) return false;
    out = *v;
    return true;
  }
};

// Shared by houses and warp switches, which hold a House of their own. It reads on after a bad
// value, so one pass reports a wrong size and each wrong requirement. Requirements keep their
// order and repeats: needs=E,E,W gives three entries.
bool ReadHouseValues(Item& item, House& h) {
  bool ok = item.IntKey("size", -1, 3, h.size);
  h.creep = item.Flag("creep");
  h.ignorResourceType = item.Flag("any-kind");
  if (auto it = item.keys.find("needs"); it != item.keys.end()) {
    for (const Token& v : it->second->values) {
      if (v.type == Token::Word && (v.text == "E" || v.text == "e"))
        h.requiredResources.push_back(kEnergy);
      else if (v.type == Token::Word && (v.text == "W" || v.text == "w"))
        h.requiredResources.push_back(kWater);
      else {
        item.Error(v.column, "a requirement is E (energy) or W (water), not " + Quote(v.text));
        ok = false;
      }
    }
  }
  return ok;
}

bool ReadHouse(Item& item) {
  House h;
  return ReadHouseValues(item, h) && item.Add(h);
}

bool ReadWarpSwitch(Item& item) {
  WarpSwitch ws;
  bool ok = ReadHouseValues(item, ws.house);
  // Zone has no usable default, so its absence is reported here; IntKey would let a missing key
  // pass.
  if (!item.keys.count("zone")) {
    item.Error("a warp-switch needs the number of the warp level it opens: warp-switch zone=1");
    return false;
  }
  // IntKey stands before `&& ok` so that it runs even when a house value was bad, and a wrong zone
  // is reported in the same pass.
  ok = item.IntKey("zone", 0, 99, ws.warpZoneNumber) && ok;
  return ok && item.Add(ws);
}

bool ReadTower(Item& item) {
  if (item.positionals.empty()) {
    item.Error("a tower needs its kind: tower arc (" + TowerKindList() + ")");
    return false;
  }
  const Token& kind = item.positionals[0];
  // Only a bare word can name a kind; a pair or a quoted string gets -1 and the same error as an
  // unknown word.
  const int id = kind.type == Token::Word ? TowerKindId(kind.text) : -1;
  if (id < 0) {
    item.Error(kind.column, "unknown tower kind " + Quote(kind.text) + ": expected " + TowerKindList());
    return false;
  }
  return item.Add(Tower{id});
}

bool ReadMine(Item& item) {
  Mine m;
  if (auto it = item.keys.find("pattern"); it != item.keys.end()) {
    const Token& v = it->second->values[0];
    // Two or more values, as in pattern=arc,up, also give -1, so one message covers a list, a pair
    // and an unknown kind. Without the key the mine keeps its default pattern.
    const int id = it->second->values.size() == 1 && v.type == Token::Word ? TowerKindId(v.text) : -1;
    if (id < 0) {
      item.Error(v.column, "pattern names one tower kind: " + TowerKindList());
      return false;
    }
    m.patternKind = id;
  }
  return item.Add(m);
}

// The value is the opposite of the flag: a plain piece gets true, as the '^' symbol does in
// Expand, and one with 'open' gets false, as 'v' does.
bool ReadToggleRocks(Item& item) { return item.Add(ToggleRocks{!item.Flag("open")}); }

// Takes two positionals, the worm's name and then 'head' or a number from 1 to 19. The head is
// stored as segment 0, so a written 0 is refused and the two forms cannot mean the same piece.
bool ReadWorm(Item& item) {
  const std::vector<Token>& pos = item.positionals;
  if (pos.size() < 2 || pos[0].type != Token::Word) {
    item.Error("a worm piece needs its worm's name and 'head' or its segment number: worm A head, worm A 1");
    return false;
  }
  Worm w;
  w.name = pos[0].text;
  bool ok = true;
  if (pos[1].type == Token::Word && pos[1].text == "head") {
    w.isHead = true;
    w.segment = 0;
  } else if (auto n = ReadInt(item.reader, item.line, pos[1], 1, 19, "a worm segment's number")) {
    w.segment = *n;
  } else {
    // ReadInt has reported the bad number, so nothing is added to the message here.
    return false;
  }
  if (!w.isHead) {
    for (const char* k : {"order", "moves"})
      if (auto it = item.keys.find(k); it != item.keys.end()) {
        // The error points at the key's own word, and the loop goes on, so a segment with both
        // order and moves gets both messages.
        item.Error(it->second->key.column, std::string(k) + " is set on the worm's head, not on a segment");
        ok = false;
      }
  }
  // Creep spreads before every worm: a worm cannot share its place in the turn.
  ok = item.IntKey("order", 0, 1000, w.turnOrder) && ok;
  ok = item.IntKey("moves", 0, 20, w.moveCount) && ok;
  return ok && item.Add(w);
}

bool ReadWarpGate(Item& item) {
  WarpGate g;
  if (!item.keys.count("zone")) {
    item.Error("a warp-gate needs the number of its warp level: warp-gate zone=1");
    return false;
  }
  return item.IntKey("zone", 0, 99, g.warpZoneNumber) && item.Add(g);
}

// 'final' may be left out, and the stone then keeps its default number; when given it must be 1 to
// 4.
bool ReadStone(Item& item) {
  Stone s;
  return item.IntKey("final", 1, 4, s.finalNumber) && item.Add(s);
}

template <class T>
bool ReadPlain(Item& item) {
  // Reached only when the item had no arguments: the rules that use this reader list no keys,
  // flags or positionals, so Sort has refused whatever was written after the kind.
  return item.Add(T{});
}

// What a kind takes after its word, and the reader that makes its content.
struct KindRule {
  // Matched through KindName in ContentItem, and it names the kind in Sort's messages. A new kind
  // needs a row in Kinds() before a tile line can use it.
  ContentKind kind;
  std::vector<std::string> keys;   // key=value
  std::vector<std::string> flags;  // bare words
  size_t positionals = 0;          // leading bare words or pairs taken as they are
  bool (*read)(Item&);
};

// Every content kind a tile line may name, in the order messages list them; the kinds' words are KindName's.
const std::vector<KindRule>& Kinds() {
  // Built once, on the first call, and shared afterwards. Each row's keys, flags and positional
  // count must agree with what its reader looks up: a key that is not listed here is refused by
  // Sort before the reader runs.
  static const std::vector<KindRule> kinds = {
      {ContentKind::House, {"needs", "size"}, {"creep", "any-kind"}, 0, ReadHouse},
      {ContentKind::WarpSwitch, {"needs", "size", "zone"}, {"creep", "any-kind"}, 0, ReadWarpSwitch},
      {ContentKind::Tower, {}, {}, 1, ReadTower},
      {ContentKind::Mine, {"pattern"}, {}, 0, ReadMine},
      {ContentKind::Rocks, {}, {}, 0, ReadPlain<Rocks>},
      {ContentKind::ToggleRocks, {}, {"open"}, 0, ReadToggleRocks},
      {ContentKind::EnemyCrystal, {}, {}, 0, ReadPlain<EnemyCrystal>},
      {ContentKind::Creep, {}, {}, 0, ReadPlain<Creep>},
      {ContentKind::Worm, {"order", "moves"}, {}, 2, ReadWorm},
      {ContentKind::Strawberry, {}, {}, 0, ReadPlain<Strawberry>},
      {ContentKind::WarpGate, {"zone"}, {}, 0, ReadWarpGate},
      {ContentKind::EnergyField, {}, {}, 0, ReadPlain<EnergyField>},
      {ContentKind::WaterField, {}, {}, 0, ReadPlain<WaterField>},
      {ContentKind::Stone, {"final"}, {}, 0, ReadStone},
      {ContentKind::FinalSwitch, {}, {}, 0, ReadPlain<FinalSwitch>},
  };
  return kinds;
}

std::string Expected(const KindRule& rule) {
  std::vector<std::string> all;
  // Keys are shown with their '=', flags without: for a house the result is "expected needs=,
  // size=, creep or any-kind".
  for (const auto& k : rule.keys) all.push_back(k + "=");
  for (const auto& f : rule.flags) all.push_back(f);
  if (all.empty()) return std::string("a ") + KindName(rule.kind) + " takes no values";
  return "expected " + ListOf(all);
}

// ---- the board picture ----

struct Glyph {
  std::string text;
  SourceLocation where;
};

// The first character of a tile symbol. Each one added here also needs a case in Expand, whose
// default branch takes a symbol it does not know for a worm piece.
constexpr std::string_view kObjectGlyphs = ".HSTMR^vXcWws@oF";
// The second character: none, energy, water, or both. Expand and CheckGlyph each spell out the
// same meaning, so the three must change together.
constexpr std::string_view kFieldGlyphs = ".+~*";

std::string Spaced(std::string_view glyphs) {
  std::string s;
  for (char g : glyphs) {
    if (!s.empty()) s += ' ';
    s += g;
  }
  return s;
}

std::string Summary(const std::vector<Content>& children) {
  std::string s;
  for (const Content& c : children) {
    if (!s.empty()) s += ", ";
    s += KindName(c.kind());
  }
  return s.empty() ? "nothing" : s;
}

// ---- the whole file ----

struct DetailLine {
  int line = 0;
  Cell cell;
  std::vector<Content> children;
  // False once something on the line was wrong. The children are then emptied, but the entry
  // stays, because it still claims its cell.
  bool ok = true;
};

class Grammar {
 public:
  Grammar(TextReader& reader, LevelDescription& desc) : r_(reader), desc_(desc) {}

  void Run() {
    for (const TextLine& line : r_.lines()) {
      std::vector<Token> tokens;
      if (ReadTokens(r_, line, tokens)) {
        Statement(line.number, tokens);
      } else if (inBoard_) {
        // The row is broken, but it is still a row: counting it keeps the row count from raising a second error.
        pictureRows_.emplace_back();
        // Also keeps FinishBoard from copying tiles out of the empty row just added, which has
        // none to index.
        boardRowsOk_ = false;
      }
    }
    // Has to wait for the last line: a tile line may stand before or after the picture it belongs
    // to.
    Finish();
  }

 private:
  struct SettingRule {
    const char* word;
    void (*read)(Grammar&, int line, const Tokens&);
  };

  // Every setting a level file may give, in the order messages list them.
  static const std::vector<SettingRule>& Settings() {
    static const std::vector<SettingRule> settings = {
        {"level", [](Grammar& g, int line, const Tokens& t) { g.SettingLevel(line, t); }},
        {"name", [](Grammar& g, int line, const Tokens& t) { g.SettingName(line, t); }},
        {"towers", [](Grammar& g, int line, const Tokens& t) { g.SettingTowers(line, t); }},
        {"loop-towers",
         [](Grammar& g, int line, const Tokens& t) {
           // The place is stored only when the flag was accepted, so a repeated loop-towers line
           // leaves the first one's place as it was.
           if (g.SettingFlag(line, t, g.desc_.settings.loopTowers))
             g.desc_.settings.loopTowersWhere = {line, t[0].column};
         }},
        {"edge-loop", [](Grammar& g, int line, const Tokens& t) { g.SettingFlag(line, t, g.desc_.settings.edgeLoop); }},
        {"creep-interface",
         [](Grammar& g, int line, const Tokens& t) { g.SettingFlag(line, t, g.desc_.settings.creepInterface); }},
        {"auto-move", [](Grammar& g, int line, const Tokens& t) { g.SettingAutoMove(line, t); }},
        {"lesson", [](Grammar& g, int line, const Tokens& t) { g.SettingLesson(line, t); }},
        {"teleporter", [](Grammar& g, int line, const Tokens& t) { g.TeleporterLine(line, t); }},
        {"board", [](Grammar& g, int line, const Tokens& t) { g.StartBoard(line, t); }},
    };
    return settings;
  }
  static const SettingRule* FindSetting(const Token& t) {
    // Besides choosing the reader, the result tells Statement whether a line inside an open
    // picture is a setting or one more row, so no setting's word may look like a tile symbol.
    if (t.type != Token::Word) return nullptr;
    for (const SettingRule& s : Settings())
      if (t.text == s.word) return &s;
    return nullptr;
  }

  void Error(int line, int column, std::string message) { r_.Error(line, column, std::move(message)); }
  void Error(SourceLocation at, std::string message) { r_.Error(at.line, at.column, std::move(message)); }

  // ---- statements ----

  void Statement(int line, const Tokens& toks) {
    // A line without tokens is skipped inside the picture too, and does not count as a row.
    if (toks.empty()) return;
    if (inBoard_) {
      const Token& t = toks[0];
      if (t.type == Token::Word && t.text == "end") {
        // The extra words are reported, but the line still closes the picture; otherwise the lines
        // after it would be read as rows.
        if (toks.size() > 1) Error(line, toks[1].column, "expected nothing after 'end'");
        inBoard_ = false;
        FinishBoard({line, t.column});
        return;
      }
      // A line in the picture counts as a row unless it starts with a cell or a setting's word, so
      // a mistyped symbol gets BoardRow's message and does not end the picture.
      if (t.type != Token::Pair && !FindSetting(t)) {
        BoardRow(line, toks);
        return;
      }
      // Anything else ends the picture: say so once and read the line as what it is.
      Error(boardWhere_, "the board has no 'end' line after its rows");
      inBoard_ = false;
      // Must come before the line itself is read. If that line is another 'board', StartBoard
      // clears the rows and may set ignoreBoard_, and the first picture would be lost.
      FinishBoard(boardWhere_);
    }
    const Token& head = toks[0];
    if (head.type == Token::Pair) {
      Detail(line, toks);
      return;
    }
    if (head.type != Token::Word) {
      Error(line, head.column,
            std::string("expected a setting, 'board', a tile line like '(2,1): house' or 'teleporter', got ") +
                Describe(head.type));
      return;
    }
    if (const SettingRule* s = FindSetting(head)) {
      s->read(*this, line, toks);
    } else if (head.text == "end") {
      Error(line, head.column, "'end' without a 'board' before it");
    } else {
      std::vector<std::string> words;
      for (const SettingRule& rule : Settings()) words.push_back(rule.word);
      Error(line, head.column,
            "unknown setting " + Quote(head.text) + ": expected " + ListOf(words, ", ") +
                " or a tile line like '(2,1): house'");
    }
  }

  // Remembers where a setting was first given; a second one is an error.
  bool FirstTime(int line, const Token& key) {
    // emplace leaves an existing entry alone, so a third use still names the first line. The key
    // is recorded before its value is checked, so a bad first line makes a later good one a
    // repeat, and Finish does not also call a malformed level number missing.
    auto [it, inserted] = seen_.emplace(key.text, SourceLocation{line, key.column});
    if (!inserted)
      Error(line, key.column, key.text + " is given twice; the first is at line " + std::to_string(it->second.line));
    return inserted;
  }

  void SettingLevel(int line, const Tokens& toks) {
    if (!FirstTime(line, toks[0])) return;
    if (toks.size() != 2 || toks[1].type != Token::Word) {
      Error(line, toks[0].column, "expected the level number: level N");
      return;
    }
    if (auto v = ReadInt(r_, line, toks[1], 0, 99, "the level number")) {
      desc_.settings.level = *v;
      desc_.settings.where = {line, toks[0].column};
    }
  }

  void SettingName(int line, const Tokens& toks) {
    if (!FirstTime(line, toks[0])) return;
    if (toks.size() != 2 || toks[1].type != Token::String) {
      Error(line, toks[0].column, "expected the level's name in double quotes: name \"First Light\"");
      return;
    }
    // The text is checked before its length, and the length counts bytes, not letters: 100
    // two-byte letters just fit.
    if (!ValidUtf8(toks[1].text)) {
      Error(line, toks[1].column, "the name is not valid UTF-8 text");
      return;
    }
    if (toks[1].text.size() > 200) {
      Error(line, toks[1].column, "the name is longer than 200 bytes");
      return;
    }
    desc_.settings.levelName = toks[1].text;
  }

  void SettingLesson(int line, const Tokens& toks) {
    if (!FirstTime(line, toks[0])) return;
    if (toks.size() != 2 || toks[1].type != Token::Word) {
      Error(line, toks[0].column, "expected the name of one card: lesson NAME (" + ListOf(LessonBook::Names(), ", ") + ")");
      return;
    }
    // Only a name that LessonBook knows is stored, so whoever reads the setting later can look the
    // card up by it.
    if (!LessonBook::Find(toks[1].text)) {
      Error(line, toks[1].column,
            "unknown lesson " + Quote(toks[1].text) + ": expected " + ListOf(LessonBook::Names(), ", "));
      return;
    }
    desc_.settings.lesson = toks[1].text;
  }

  bool SettingFlag(int line, const Tokens& toks, bool& flag) {
    if (!FirstTime(line, toks[0])) return false;
    if (toks.size() > 1) {
      Error(line, toks[1].column, toks[0].text + " is a flag: write it alone on its line");
      return false;
    }
    // Set only on this path, so true as a result means that this very line switched the flag on.
    flag = true;
    return true;
  }

  // A setting with one value per queue place, up to five, '-' for none: `read` takes each other value and its place.
  template <class Read>
  void QueuePlaces(int line, const Tokens& toks, const char* usage, const char* sixth, Read read) {
    if (!FirstTime(line, toks[0])) return;
    if (toks.size() < 2) {
      Error(line, toks[0].column, usage);
      return;
    }
    // Token 0 is the setting's word, so token i belongs to place i - 1. For "towers arc - up",
    // `read` gets place 0 with arc and place 2 with up, and place 1 keeps its default. A sixth
    // value stops the loop, with the first five already handled.
    for (size_t i = 1; i < toks.size(); ++i) {
      const Token& t = toks[i];
      if (i > 5) {
        Error(line, t.column, sixth);
        return;
      }
      if (t.type != Token::Word || t.text != "-") read(i - 1, t);
    }
  }

  void SettingTowers(int line, const Tokens& toks) {
    QueuePlaces(line, toks, "expected up to five tower kinds (or '-' for an empty place): towers arc up",
                "the queue has five places; this is a sixth", [&](size_t place, const Token& t) {
                  // A bad kind leaves its place at the default and the loop goes on, so several
                  // wrong names on one line are each reported.
                  const int id = t.type == Token::Word ? TowerKindId(t.text) : -1;
                  if (id < 0)
                    Error(line, t.column,
                          "unknown tower kind " + Quote(t.text) + ": expected " + TowerKindList() + ", or '-'");
                  else
                    desc_.settings.towerPrefab[place] = id;
                });
  }

  void SettingAutoMove(int line, const Tokens& toks) {
    QueuePlaces(line, toks, "expected up to five target cells (or '-' for none): auto-move (2,1) -",
                "the queue has five places; this is a sixth target", [&](size_t place, const Token& t) {
                  if (auto c = ReadCell(r_, line, t)) desc_.settings.autoMoveTargets[place] = *c;
                  // Runs whether or not the cell could be read, so a given target has its place in
                  // the text in either case.
                  desc_.settings.autoMoveWhere[place] = {line, t.column};
                });
  }

  void TeleporterLine(int line, const Tokens& toks) {
    // FirstTime is not asked here, unlike for the settings: a level may have several teleporter
    // lines, and each adds one path. The path is built in a local and stored only if all its
    // points were good.
    Teleporter tp;
    tp.where = {line, toks[0].column};
    bool ok = true;
    for (size_t i = 1; i < toks.size(); ++i) {
      const Token& t = toks[i];
      if (t.type != Token::Pair) {
        Error(line, t.column, "expected a point of the teleporter's path like (-1.5,0.6), got " + Quote(t.text));
        ok = false;
        // Something that is not a pair ends the reading, while a pair with a bad number is only
        // skipped, so the points after it are still checked.
        break;
      }
      auto x = ReadWorldUnit(r_, line, t, t.first, "a point's x");
      // y is read only after a good x, which limits a bad point to one error.
      auto y = x ? ReadWorldUnit(r_, line, t, t.second, "a point's y") : std::nullopt;
      if (!x || !y) {
        ok = false;
        continue;
      }
      tp.path.push_back({*x, *y});
    }
    // With `ok` still true, an empty path means that the line had no points at all; a line whose
    // points were bad has been reported already.
    if (ok && tp.path.empty()) {
      Error(tp.where, "a teleporter needs the points of its path: teleporter (-1.5,0.6) (1.5,0.6)");
      ok = false;
    }
    if (ok) desc_.teleporters.push_back(std::move(tp));
  }

  // ---- the board picture ----

  void StartBoard(int line, const Tokens& toks) {
    // A second picture is read anyway, so that its rows do not turn into a flood of other errors.
    if (!FirstTime(line, toks[0])) ignoreBoard_ = true;
    if (toks.size() > 1)
      Error(line, toks[1].column, "expected nothing after 'board'; the rows follow on their own lines");
    inBoard_ = true;
    // Kept for the error about a missing 'end', which is noticed only later, at another line or at
    // the end of the text.
    boardWhere_ = {line, toks[0].column};
    pictureRows_.clear();
    boardRowsOk_ = true;
  }

  void BoardRow(int line, const Tokens& toks) {
    std::vector<Glyph> row;
    bool ok = true;
    for (const Token& t : toks) {
      // The symbol is stored before it is checked, so the count of tiles below includes bad ones,
      // and a typo does not also raise the message about five tiles.
      row.push_back({t.text, {line, t.column}});
      if (t.type != Token::Word || t.text.size() != 2) {
        Error(line, t.column, "expected a two-character tile symbol like '..', 'H+' or '--', got " + Quote(t.text));
        ok = false;
      } else if (t.text != "--") {
        if (kObjectGlyphs.find(t.text[0]) == std::string_view::npos) {
          Error(line, t.column,
                "unknown tile symbol " + Quote(t.text.substr(0, 1)) +
                    ": the first character shows what stands on the tile, one of " + Spaced(kObjectGlyphs));
          ok = false;
        } else if (kFieldGlyphs.find(t.text[1]) == std::string_view::npos) {
          // The column moves on by one to point at the second character of the symbol.
          Error(line, t.column + 1,
                "unknown field symbol " + Quote(t.text.substr(1, 1)) +
                    ": the second character shows the tile's field, one of " + Spaced(kFieldGlyphs));
          ok = false;
        }
      }
    }
    if (row.size() != static_cast<size_t>(kWidth)) {
      Error(line, toks[0].column, "a board row has five tiles; this one has " + std::to_string(row.size()));
      ok = false;
    }
    if (!ok) boardRowsOk_ = false;
    // A bad row is stored too, so that FinishBoard's count of rows stays right; boardRowsOk_ is
    // what bars its contents from use.
    pictureRows_.push_back(std::move(row));
  }

  void FinishBoard(SourceLocation end) {
    // Drops a repeated picture. The first one's copy in picture_ and its pictureOk_ are untouched,
    // so the tiles still come from the first.
    if (ignoreBoard_) {
      ignoreBoard_ = false;
      return;
    }
    if (pictureRows_.size() != static_cast<size_t>(kHeight)) {
      Error(end, "the board has four rows of five tiles; this one has " + std::to_string(pictureRows_.size()) +
                     (pictureRows_.size() == 1 ? " row" : " rows"));
      boardRowsOk_ = false;
    }
    // Set even when rows were bad, so that Finish does not add that the level has no board.
    boardGiven_ = true;
    if (boardRowsOk_) {
      // The copy can index freely: boardRowsOk_ still being true means four rows were counted and
      // each one has five symbols.
      for (int r = 0; r < kHeight; ++r)
        for (int c = 0; c < kWidth; ++c) picture_[r][c] = pictureRows_[r][c];
      pictureOk_ = true;
    }
  }

  // ---- tile lines ----

  void Detail(int line, const Tokens& toks) {
    auto cell = ReadCell(r_, line, toks[0]);
    if (!cell) return;
    // The first line for a cell wins. A later one is reported and dropped whole, without its
    // content being read.
    for (const DetailLine& d : details_) {
      if (d.cell == *cell) {
        Error(line, toks[0].column,
              CellText(*cell) + " is described twice; the first is at line " + std::to_string(d.line));
        return;
      }
    }
    // A line with errors still claims its cell, so its symbol is not read as a tile of its own as well.
    DetailLine& d = details_.emplace_back();
    d.line = line;
    d.cell = *cell;
    if (toks.size() < 2 || toks[1].type != Token::Colon) {
      Error(line, toks.size() < 2 ? toks[0].column : toks[1].column,
            "expected ':' after the cell, then what stands on the tile: " + CellText(*cell) + ": house needs=E");
      d.ok = false;
      return;
    }
    // Tokens 0 and 1 are the cell and the colon.
    size_t i = 2;
    if (i >= toks.size()) {
      Error(line, toks[1].column,
            "expected what stands on the tile after ':', for example 'energy' or 'house needs=E'");
      d.ok = false;
      return;
    }
    // `<=` lets a trailing ';' be noticed. "(2,1): house;" has four tokens: the first round takes
    // 'house' and sets i to 4, and the second finds an empty item there and reports it one column
    // after the ';'. With `<` the loop would end silently.
    while (i <= toks.size()) {
      size_t j = i;
      while (j < toks.size() && toks[j].type != Token::Semicolon) j++;
      if (j == i) {
        const int col = i < toks.size() ? toks[i].column : toks[i - 1].column + 1;
        Error(line, col, "expected a content kind here, for example 'energy'");
        d.ok = false;
      } else if (!ContentItem(line, *cell,
                              Tokens(toks.begin() + static_cast<long>(i), toks.begin() + static_cast<long>(j)),
                              d.children)) {
        d.ok = false;
      }
      if (j >= toks.size()) break;
      i = j + 1;
    }
    // One bad item empties the whole tile, so a half-read tile never reaches the description. The
    // items after the bad one have still been read, for their errors.
    if (!d.ok) d.children.clear();
    d.children.shrink_to_fit();
  }

  // Parses the arguments after a content kind into bare words and key=value lists.
  bool Args(int line, const Tokens& toks, std::vector<Arg>& out) {
    // Token 0 is the kind's word. From "house needs=E,W creep" come two arguments: needs with the
    // values E and W, and creep without a value.
    size_t i = 1;
    while (i < toks.size()) {
      const Token& t = toks[i];
      if (t.type != Token::Word && t.type != Token::Pair && t.type != Token::String) {
        Error(line, t.column, std::string("unexpected ") + Describe(t.type));
        return false;
      }
      Arg a;
      a.key = t;
      i++;
      if (i < toks.size() && toks[i].type == Token::Equals) {
        if (t.type != Token::Word) {
          Error(line, toks[i].column, "unexpected '=' after " + Quote(t.text));
          return false;
        }
        a.hasValue = true;
        i++;
        while (true) {
          // Also catches a trailing comma: after "needs=E," the loop is back here with no token
          // left, and the message says that a value is missing after ','; for a bare "needs=" it
          // names the key instead.
          if (i >= toks.size() || (toks[i].type != Token::Word && toks[i].type != Token::Pair)) {
            Error(line, i < toks.size() ? toks[i].column : toks[i - 1].column + 1,
                  "expected a value after " + Quote(i > 0 && toks[i - 1].type == Token::Comma ? "," : t.text + "="));
            return false;
          }
          a.values.push_back(toks[i]);
          i++;
          if (i < toks.size() && toks[i].type == Token::Comma) {
            i++;
            continue;
          }
          break;
        }
      }
      out.push_back(std::move(a));
    }
    return true;
  }

  // Sorts the arguments into the item's positionals, flags and keys; false after reporting a problem.
  bool Sort(const KindRule& rule, const std::vector<Arg>& args, Item& item) {
    bool ok = true;
    const std::string name = KindName(rule.kind);
    for (const Arg& a : args) {
      const std::string& k = a.key.text;
      const bool isKey = std::find(rule.keys.begin(), rule.keys.end(), k) != rule.keys.end();
      const bool isFlag = std::find(rule.flags.begin(), rule.flags.end(), k) != rule.flags.end();
      // Keys and flags are matched before positionals, so their words are reserved: in "worm order
      // head", 'order' is taken for the key without its value, not for a worm's name.
      if (a.key.type == Token::Word && isKey) {
        if (!a.hasValue) {
          item.Error(a.key.column, k + " needs a value: " + k + "=...");
          ok = false;
        } else if (!item.keys.emplace(k, &a).second) {
          item.Error(a.key.column, k + " is given twice");
          ok = false;
        }
      } else if (a.key.type == Token::Word && isFlag) {
        if (a.hasValue) {
          item.Error(a.key.column, k + " is a flag: write it without '='");
          ok = false;
        } else if (!item.flags.insert(k).second) {
          item.Error(a.key.column, k + " is given twice");
          ok = false;
        }
      } else if (!a.hasValue && item.positionals.size() < rule.positionals && item.keys.empty() && item.flags.empty()) {
        // Positionals must come first: once a key or a flag is stored, a bare word is refused.
        // "worm A head order=2" reads well, "worm order=2 A head" does not.
        item.positionals.push_back(a.key);
      } else {
        item.Error(a.key.column,
                   "a " + name + " has no " + Quote(k) + (a.hasValue ? " key" : "") + ": " + Expected(rule));
        ok = false;
      }
    }
    return ok;
  }

  bool ContentItem(int line, Cell cell, const Tokens& toks, std::vector<Content>& children) {
    // Detail passes only items with at least one token, so the first one exists.
    const Token& kindTok = toks[0];
    if (kindTok.type != Token::Word) {
      Error(line, kindTok.column, "expected a content kind, got " + Quote(kindTok.text));
      return false;
    }
    std::vector<Arg> args;
    if (!Args(line, toks, args)) return false;
    // The values follow the order of Item's fields, so moving a field there means changing this
    // line. `where` is the kind's word, which is where messages without a column of their own
    // point.
    Item item{r_, line, cell, {line, kindTok.column}, {}, {}, {}, children};
    std::vector<std::string> names;
    for (const KindRule& rule : Kinds()) {
      // The reader runs only if Sort found no problem, so it can take it that its keys are known,
      // given once and carry values.
      if (kindTok.text == KindName(rule.kind)) return Sort(rule, args, item) && rule.read(item);
      names.push_back(KindName(rule.kind));
    }
    item.Error("unknown content kind " + Quote(kindTok.text) + ": expected " + ListOf(names));
    return false;
  }

  // ---- the whole level ----

  // What a symbol stands for when no tile line describes its tile; false if the symbol needs one.
  bool Expand(const Glyph& g, Cell cell, std::vector<Content>& out) {
    const SourceLocation at = g.where;
    // Needs a symbol of two known characters: BoardRow has checked them, and Finish does not send
    // '--' here.
    switch (g.text[0]) {
      case '.':
        break;
      case 'M':
        out.push_back({Mine{}, at});
        break;
      case 'R':
        out.push_back({Rocks{}, at});
        break;
      case '^':
        out.push_back({ToggleRocks{true}, at});
        break;
      case 'v':
        out.push_back({ToggleRocks{false}, at});
        break;
      case 'X':
        out.push_back({EnemyCrystal{}, at});
        break;
      case 'c':
        out.push_back({Creep{}, at});
        break;
      case 's':
        out.push_back({Strawberry{}, at});
        break;
      case 'o':
        out.push_back({Stone{}, at});
        break;
      case 'F':
        out.push_back({FinalSwitch{}, at});
        break;
      // Left over are H, S, T, @, W and w, whose pieces need details that a symbol cannot carry,
      // such as a tower's kind or a worm's name. Returning here also skips the fields, so the tile
      // stays empty.
      default: {
        const char g0 = g.text[0];
        const std::string what = g0 == 'H'   ? "a house"
                                 : g0 == 'S' ? "a warp switch"
                                 : g0 == 'T' ? "a tower"
                                 : g0 == '@' ? "a warp gate"
                                             : "a worm piece";
        const std::string example = g0 == 'H'   ? "house needs=E"
                                    : g0 == 'S' ? "warp-switch zone=1 needs=E"
                                    : g0 == 'T' ? "tower arc"
                                    : g0 == '@' ? "warp-gate zone=1"
                                    : g0 == 'W' ? "worm A head"
                                                : "worm A 1";
        Error(at, Quote(g.text) + " at " + CellText(cell) + " is " + what + "; say which in a line like " +
                      CellText(cell) + ": " + example);
        return false;
      }
    }
    // A field's place is the symbol's second character. '*' matches both tests below and adds
    // energy, then water.
    const SourceLocation fieldAt{at.line, at.column + 1};
    if (g.text[1] == '+' || g.text[1] == '*') out.push_back({EnergyField{}, fieldAt});
    if (g.text[1] == '~' || g.text[1] == '*') out.push_back({WaterField{}, fieldAt});
    return true;
  }

  // The picture shows one object of the tile (any of them) and exactly its fields.
  void CheckGlyph(const Glyph& g, Cell cell, const std::vector<Content>& children) {
    int energy = 0, water = 0;
    std::string objects;
    for (const Content& c : children) {
      if (c.kind() == ContentKind::EnergyField)
        energy++;
      else if (c.kind() == ContentKind::WaterField)
        water++;
      else
        objects += ObjectGlyph(c);
    }
    // Fields must match exactly, but for objects any one of the tile's is enough. A tile with both
    // fields and no object expects ".*", so ".+" is reported.
    const char field = energy && water ? '*' : energy ? '+' : water ? '~' : '.';
    const bool objectOk = objects.empty() ? g.text[0] == '.' : objects.find(g.text[0]) != std::string::npos;
    if (objectOk && g.text[1] == field) return;
    // Suggests the object written first on the tile line, though the symbol of another one would
    // be accepted too.
    const std::string expected = std::string(1, objects.empty() ? '.' : objects[0]) + field;
    Error(g.where, "the board shows " + Quote(g.text) + " at " + CellText(cell) + ", but the tile holds " +
                       Summary(children) + ": expected " + Quote(expected));
  }

  void Finish() {
    if (inBoard_) {
      Error(boardWhere_, "the board has no 'end' line after its rows");
      inBoard_ = false;
      // Text that stops inside the picture can still give a usable board: with four good rows the
      // missing 'end' is the only error, and the tiles are filled below.
      FinishBoard({r_.lastLine(), 1});
    }
    // Nothing in the text marks something that is absent, so these two errors go to its very
    // start.
    if (!boardGiven_)
      Error(1, 1, "the level has no board: expected 'board', four rows of five tile symbols, and 'end'");
    if (!seen_.count("level")) Error(1, 1, "the level has no number: expected a line 'level N'");
    // Without a whole picture the tiles are left as they were; the tile lines have had their own
    // errors reported by then.
    if (!pictureOk_) return;
    for (int r = 0; r < kHeight; ++r) {
      for (int c = 0; c < kWidth; ++c) {
        const Glyph& g = picture_[r][c];
        Tile& tile = desc_.rows[r][c];
        // The picture's top row comes first while cells count rows from the bottom: with four
        // rows, r = 0 gives row 3 and r = 3 gives row 0.
        tile.cell = {c, kHeight - 1 - r};
        tile.active = g.text != "--";
        tile.where = g.where;
        const auto d = std::find_if(details_.begin(), details_.end(),
                                    [&](const DetailLine& line) { return line.cell == tile.cell; });
        if (d != details_.end()) {
          tile.children = d->children;
          // Where a tile line exists the symbol adds nothing and is only compared with it. A
          // failed line is left out: its children were emptied, so the comparison would raise a
          // second, misleading error.
          if (tile.active && d->ok) CheckGlyph(g, tile.cell, tile.children);
        } else if (tile.active) {
          Expand(g, tile.cell, tile.children);
        }
      }
    }
  }

  TextReader& r_;
  LevelDescription& desc_;
  // Each once-only word with the place of its first use, bad values included; Finish looks here to
  // see whether a level number was given.
  std::map<std::string, SourceLocation> seen_;

  // boardRowsOk_ is about the picture being read and starts afresh at each 'board'; boardGiven_
  // and pictureOk_ are about the whole level and, once set, stay set.
  bool inBoard_ = false, ignoreBoard_ = false, boardGiven_ = false, boardRowsOk_ = true, pictureOk_ = false;
  SourceLocation boardWhere_;
  // The rows of the picture being read, of whatever number and length, cleared by the next
  // 'board'. Hence the separate copy in picture_, which has the exact size and is filled only from
  // good rows.
  std::vector<std::vector<Glyph>> pictureRows_;
  std::array<std::array<Glyph, kWidth>, kHeight> picture_;

  std::vector<DetailLine> details_;
};

}  // namespace

// The description should come in without content: teleporters and the pieces taken from symbols
// are appended, and settings that the text does not give keep the values they have. When errors
// were reported, it may be only partly filled.
void ReadLevel(TextReader& reader, LevelDescription& desc) { Grammar(reader, desc).Run(); }

}  // namespace sf::level
