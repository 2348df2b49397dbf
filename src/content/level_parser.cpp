#include "content/level_parser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <system_error>

#include "content/tower_kinds.h"

namespace sf {

namespace {

using namespace level;

constexpr size_t kMaxErrors = 100;

// Shows a piece of the file inside a message: control bytes are escaped and long pieces cut, so a message stays one
// readable line whatever the file holds.
std::string Quote(std::string_view s) {
  std::string out = "'";
  size_t n = 0;
  for (unsigned char c : s) {
    if (++n > 40) {
      out += "...";
      break;
    }
    if (c < 0x20 || c == 0x7f) {
      static const char* hex = "0123456789abcdef";
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "'";
}

bool ValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t extra = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      i++;
      continue;
    }
    if ((c & 0xe0) == 0xc0)
      extra = 1, cp = c & 0x1f;
    else if ((c & 0xf0) == 0xe0)
      extra = 2, cp = c & 0x0f;
    else if ((c & 0xf8) == 0xf0)
      extra = 3, cp = c & 0x07;
    else
      return false;
    if (i + extra >= s.size()) return false;
    for (size_t k = 1; k <= extra; ++k) {
      const unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xc0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3f);
    }
    const uint32_t least = extra == 1 ? 0x80 : extra == 2 ? 0x800 : 0x10000;
    if (cp < least || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
    i += extra + 1;
  }
  return true;
}

struct Token {
  enum Type { Word, String, Pair, Colon, Semicolon, Equals, Comma };
  Type type = Word;
  std::string text;           // a word, the contents of a string, or a pair as written
  std::string first, second;  // the two halves of a pair, trimmed
  int column = 0;
};

const char* Describe(Token::Type t) {
  switch (t) {
    case Token::Word: return "a word";
    case Token::String: return "a quoted text";
    case Token::Pair: return "a pair";
    case Token::Colon: return "':'";
    case Token::Semicolon: return "';'";
    case Token::Equals: return "'='";
    case Token::Comma: return "','";
  }
  return "?";
}

// One argument of a content item: a bare word or pair, or key=value[,value...].
struct Arg {
  Token key;                  // the word (or pair) itself
  bool hasValue = false;      // written with '='
  std::vector<Token> values;  // the values after '='
};

struct DetailLine {
  int line = 0;
  Cell cell;
  SourceLocation where;
  std::vector<Content> children;
};

struct Glyph {
  std::string text;
  SourceLocation where;
};

struct WormPiece {
  std::string name;
  int segment = 0;
  ContentRef ref;
  SourceLocation where;
};

std::string CellText(Cell c) { return "(" + std::to_string(c.x) + "," + std::to_string(c.y) + ")"; }

char ObjectGlyph(const Content& c) {
  switch (c.kind()) {
    case ContentKind::House: return 'H';
    case ContentKind::WarpSwitch: return 'S';
    case ContentKind::Tower: return 'T';
    case ContentKind::Mine: return 'M';
    case ContentKind::Rocks: return 'R';
    case ContentKind::ToggleRocks: return c.as<ToggleRocks>()->areBlocking ? '^' : 'v';
    case ContentKind::EnemyCrystal: return 'X';
    case ContentKind::Creep: return 'c';
    case ContentKind::Worm: return c.as<Worm>()->isHead ? 'W' : 'w';
    case ContentKind::Strawberry: return 's';
    case ContentKind::WarpGate: return '@';
    case ContentKind::Stone: return 'o';
    case ContentKind::FinalSwitch: return 'F';
    case ContentKind::EnergyField:
    case ContentKind::WaterField: return 0;
  }
  return 0;
}

constexpr std::string_view kObjectGlyphs = ".HSTMR^vXcWwso@F";
constexpr std::string_view kFieldGlyphs = ".+~*";

class Parser {
 public:
  Parser(std::string_view text, const std::string& file) : text_(text), file_(file) {}

  LevelParseResult Run() {
    SplitAndParseLines();
    Finish();
    LevelParseResult result;
    std::stable_sort(errors_.begin(), errors_.end(), [](const ContentError& a, const ContentError& b) {
      return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    if (overflow_ > 0)
      errors_.push_back({file_, 0, 0, "too many errors; " + std::to_string(overflow_) + " more not shown"});
    result.errors = std::move(errors_);
    if (result.errors.empty()) result.level = std::move(desc_);
    return result;
  }

 private:
  void Error(int line, int column, std::string message) {
    if (errors_.size() >= kMaxErrors) {
      overflow_++;
      return;
    }
    errors_.push_back({file_, line, column, std::move(message)});
  }
  void Error(SourceLocation at, std::string message) { Error(at.line, at.column, std::move(message)); }

  // ---- lines and tokens ----

  void SplitAndParseLines() {
    size_t pos = 0;
    int line = 0;
    while (pos <= text_.size()) {
      size_t end = text_.find('\n', pos);
      if (end == std::string_view::npos) end = text_.size();
      std::string_view s = text_.substr(pos, end - pos);
      if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
      line++;
      size_t start = 0;
      if (line == 1 && s.substr(0, 3) == "\xEF\xBB\xBF") start = 3;  // a byte-order mark some editors write
      std::vector<Token> tokens;
      if (Tokenize(line, s, start, tokens)) {
        Statement(line, tokens);
      } else if (inBoard_) {
        // The row is broken, but it is still a row: counting it keeps the row count from raising a second error.
        pictureRows_.emplace_back();
        boardRowsOk_ = false;
      }
      if (end == text_.size()) break;
      pos = end + 1;
    }
    lastLine_ = line;
  }

  bool Tokenize(int line, std::string_view s, size_t i, std::vector<Token>& out) {
    const auto isSpecial = [](char c) {
      return c == '#' || c == '"' || c == ':' || c == ';' || c == '=' || c == ',' || c == '(' || c == ')';
    };
    const auto isControl = [](char c) {
      const auto u = static_cast<unsigned char>(c);
      return (u < 0x20 && c != '\t') || u == 0x7f;
    };
    while (i < s.size()) {
      const char c = s[i];
      const int col = static_cast<int>(i) + 1;
      if (c == ' ' || c == '\t') {
        i++;
        continue;
      }
      if (c == '#') break;
      if (isControl(c)) {
        Error(line, col, "unexpected control character " + Quote(s.substr(i, 1)));
        return false;
      }
      Token t;
      t.column = col;
      if (c == '"') {
        size_t j = i + 1;
        bool closed = false;
        while (j < s.size()) {
          const char d = s[j];
          if (d == '"') {
            closed = true;
            break;
          }
          if (isControl(d) && d != '\t') {
            Error(line, static_cast<int>(j) + 1, "unexpected control character inside the quoted text");
            return false;
          }
          if (d == '\\') {
            if (j + 1 < s.size() && (s[j + 1] == '"' || s[j + 1] == '\\')) {
              t.text += s[j + 1];
              j += 2;
              continue;
            }
            Error(line, static_cast<int>(j) + 1,
                  "unknown escape in quoted text: write \\\" for a quote, \\\\ for a backslash");
            return false;
          }
          t.text += d;
          j++;
        }
        if (!closed) {
          Error(line, col, "the quoted text that starts here has no closing '\"'");
          return false;
        }
        t.type = Token::String;
        i = j + 1;
      } else if (c == '(') {
        const size_t j = s.find(')', i);
        if (j == std::string_view::npos) {
          Error(line, col, "expected ')' to close the '(' here");
          return false;
        }
        const std::string_view inner = s.substr(i + 1, j - i - 1);
        t.type = Token::Pair;
        t.text = std::string(s.substr(i, j - i + 1));
        const size_t comma = inner.find(',');
        const auto trim = [](std::string_view v) {
          while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
          while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
          return std::string(v);
        };
        if (comma == std::string_view::npos || inner.find(',', comma + 1) != std::string_view::npos) {
          Error(line, col, "expected a pair of two numbers like (2,1), got " + Quote(t.text));
          return false;
        }
        t.first = trim(inner.substr(0, comma));
        t.second = trim(inner.substr(comma + 1));
        i = j + 1;
      } else if (c == ')') {
        Error(line, col, "unexpected ')'");
        return false;
      } else if (c == ':' || c == ';' || c == '=' || c == ',') {
        t.type = c == ':' ? Token::Colon : c == ';' ? Token::Semicolon : c == '=' ? Token::Equals : Token::Comma;
        t.text = std::string(1, c);
        i++;
      } else {
        size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t' && !isSpecial(s[j]) && !isControl(s[j])) j++;
        t.type = Token::Word;
        t.text = std::string(s.substr(i, j - i));
        i = j;
      }
      out.push_back(std::move(t));
    }
    return true;
  }

  // ---- numbers ----

  std::optional<int> Int(int line, const Token& t, std::string_view text, int min, int max, const std::string& what) {
    int v = 0;
    const char* b = text.data();
    const char* e = b + text.size();
    if (!text.empty() && text.front() == '+') b++;
    auto [p, ec] = std::from_chars(b, e, v);
    if (text.empty() || ec == std::errc::invalid_argument || p != e) {
      Error(line, t.column, what + " is a whole number, not " + Quote(text));
      return std::nullopt;
    }
    if (ec == std::errc::result_out_of_range || v < min || v > max) {
      Error(line, t.column,
            what + " is " + std::to_string(min) + " to " + std::to_string(max) + ", not " + Quote(text));
      return std::nullopt;
    }
    return v;
  }
  std::optional<int> Int(int line, const Token& t, int min, int max, const std::string& what) {
    return Int(line, t, t.text, min, max, what);
  }

  std::optional<float> Float(int line, const Token& t, std::string_view text, const std::string& what) {
    float v = 0;
    const char* b = text.data();
    const char* e = b + text.size();
    if (!text.empty() && text.front() == '+') b++;
    auto [p, ec] = std::from_chars(b, e, v);
    if (text.empty() || ec != std::errc() || p != e || !std::isfinite(v)) {
      Error(line, t.column, what + " is a number like 1.5, not " + Quote(text));
      return std::nullopt;
    }
    if (std::fabs(v) > 100.0f) {
      Error(line, t.column, what + " is -100 to 100 world units, not " + Quote(text));
      return std::nullopt;
    }
    return v;
  }

  std::optional<Cell> CellOf(int line, const Token& t) {
    if (t.type != Token::Pair) {
      Error(line, t.column, "expected a cell like (2,1), got " + Quote(t.text));
      return std::nullopt;
    }
    auto x = Int(line, t, t.first, 0, kWidth - 1, "a cell's x");
    auto y = x ? Int(line, t, t.second, 0, kHeight - 1, "a cell's y") : std::nullopt;
    if (!x || !y) return std::nullopt;
    return Cell{*x, *y};
  }

  // ---- statements ----

  void Statement(int line, const std::vector<Token>& toks) {
    if (toks.empty()) return;
    if (inBoard_) {
      const Token& t = toks[0];
      if (t.type == Token::Word && t.text == "end") {
        if (toks.size() > 1) Error(line, toks[1].column, "expected nothing after 'end'");
        EndBoard(line, t.column);
        return;
      }
      static const std::set<std::string> keywords = {
          "level", "name", "towers", "loop-towers", "edge-loop", "creep-interface", "auto-move", "teleporter", "board"};
      if (t.type != Token::Pair && !(t.type == Token::Word && keywords.count(t.text))) {
        BoardRow(line, toks);
        return;
      }
      // Anything else ends the picture: say so once and read the line as what it is.
      Error(boardWhere_, "the board has no 'end' line after its rows");
      inBoard_ = false;
      FinishBoard(boardWhere_);
    }
    const Token& head = toks[0];
    if (head.type == Token::Pair) {
      Detail(line, toks);
      return;
    }
    if (head.type != Token::Word) {
      Error(line, head.column,
            std::string("expected a setting, 'board', a tile line like '(2,1): house' or "
                        "'teleporter', got ") +
                Describe(head.type));
      return;
    }
    const std::string& k = head.text;
    if (k == "level")
      SettingLevel(line, toks);
    else if (k == "name")
      SettingName(line, toks);
    else if (k == "towers")
      SettingTowers(line, toks);
    else if (k == "loop-towers")
      SettingFlag(line, toks, desc_.settings.loopTowers);
    else if (k == "edge-loop")
      SettingFlag(line, toks, desc_.settings.edgeLoop);
    else if (k == "creep-interface")
      SettingFlag(line, toks, desc_.settings.creepInterface);
    else if (k == "auto-move")
      SettingAutoMove(line, toks);
    else if (k == "teleporter")
      TeleporterLine(line, toks);
    else if (k == "board")
      StartBoard(line, toks);
    else if (k == "end")
      Error(line, head.column, "'end' without a 'board' before it");
    else
      Error(line, head.column,
            "unknown setting " + Quote(k) +
                ": expected level, name, towers, loop-towers, edge-loop, creep-interface, auto-move, teleporter, "
                "board or a tile line like '(2,1): house'");
  }

  // Remembers where a setting was first given; a second one is an error.
  bool FirstTime(int line, const Token& key) {
    auto [it, inserted] = seen_.emplace(key.text, SourceLocation{line, key.column});
    if (!inserted)
      Error(line, key.column, key.text + " is given twice; the first is at line " + std::to_string(it->second.line));
    return inserted;
  }

  void SettingLevel(int line, const std::vector<Token>& toks) {
    if (!FirstTime(line, toks[0])) return;
    if (toks.size() != 2 || toks[1].type != Token::Word) {
      Error(line, toks[0].column, "expected the level number: level N");
      return;
    }
    if (auto v = Int(line, toks[1], 0, 99, "the level number")) {
      desc_.settings.level = *v;
      levelGiven_ = true;
    }
    desc_.settings.where = {line, toks[0].column};
  }

  void SettingName(int line, const std::vector<Token>& toks) {
    if (!FirstTime(line, toks[0])) return;
    if (toks.size() != 2 || toks[1].type != Token::String) {
      Error(line, toks[0].column, "expected the level's name in double quotes: name \"First Light\"");
      return;
    }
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

  void SettingFlag(int line, const std::vector<Token>& toks, bool& flag) {
    if (!FirstTime(line, toks[0])) return;
    if (toks.size() > 1) {
      Error(line, toks[1].column, toks[0].text + " is a flag: write it alone on its line");
      return;
    }
    flag = true;
    if (&flag == &desc_.settings.loopTowers) loopWhere_ = {line, toks[0].column};
  }

  void SettingTowers(int line, const std::vector<Token>& toks) {
    if (!FirstTime(line, toks[0])) return;
    if (toks.size() < 2) {
      Error(line, toks[0].column, "expected up to five tower kinds (or '-' for an empty place): towers arc up");
      return;
    }
    for (size_t i = 1; i < toks.size(); ++i) {
      const Token& t = toks[i];
      if (i > 5) {
        Error(line, t.column, "the queue has five places; this is a sixth");
        return;
      }
      if (t.type == Token::Word && t.text == "-") continue;
      const int id = t.type == Token::Word ? TowerKindId(t.text) : -1;
      if (id < 0) {
        Error(line, t.column, "unknown tower kind " + Quote(t.text) + ": expected " + TowerKindList() + ", or '-'");
        continue;
      }
      desc_.settings.towerPrefab[i - 1] = id;
    }
  }

  void SettingAutoMove(int line, const std::vector<Token>& toks) {
    if (!FirstTime(line, toks[0])) return;
    if (toks.size() < 2) {
      Error(line, toks[0].column, "expected up to five target cells (or '-' for none): auto-move (2,1) -");
      return;
    }
    for (size_t i = 1; i < toks.size(); ++i) {
      const Token& t = toks[i];
      if (i > 5) {
        Error(line, t.column, "the queue has five places; this is a sixth target");
        return;
      }
      if (t.type == Token::Word && t.text == "-") continue;
      if (auto c = CellOf(line, t)) desc_.settings.autoMoveTargets[i - 1] = *c;
    }
  }

  void TeleporterLine(int line, const std::vector<Token>& toks) {
    Teleporter tp;
    tp.where = {line, toks[0].column};
    bool ok = true;
    for (size_t i = 1; i < toks.size(); ++i) {
      const Token& t = toks[i];
      if (t.type != Token::Pair) {
        Error(line, t.column, "expected a point of the teleporter's path like (-1.5,0.6), got " + Quote(t.text));
        ok = false;
        break;
      }
      auto x = Float(line, t, t.first, "a point's x");
      auto y = x ? Float(line, t, t.second, "a point's y") : std::nullopt;
      if (!x || !y) {
        ok = false;
        continue;
      }
      tp.path.push_back({*x, *y});
    }
    if (ok && tp.path.empty()) {
      Error(tp.where, "a teleporter needs the points of its path: teleporter (-1.5,0.6) (1.5,0.6)");
      ok = false;
    }
    if (ok) desc_.teleporters.push_back(std::move(tp));
  }

  // ---- the board picture ----

  void StartBoard(int line, const std::vector<Token>& toks) {
    if (!FirstTime(line, toks[0])) {
      // Read the second picture anyway so its rows do not turn into a flood of other errors.
      ignoreBoard_ = true;
    }
    if (toks.size() > 1)
      Error(line, toks[1].column, "expected nothing after 'board'; the rows follow on their own lines");
    inBoard_ = true;
    boardWhere_ = {line, toks[0].column};
    pictureRows_.clear();
    boardRowsOk_ = true;
  }

  void BoardRow(int line, const std::vector<Token>& toks) {
    std::vector<Glyph> row;
    bool ok = true;
    for (const Token& t : toks) {
      row.push_back({t.text, {line, t.column}});
      if (t.type != Token::Word || t.text.size() != 2) {
        Error(line, t.column, "expected a two-character tile symbol like '..', 'H+' or '--', got " + Quote(t.text));
        ok = false;
      } else if (t.text != "--") {
        if (kObjectGlyphs.find(t.text[0]) == std::string_view::npos) {
          Error(line, t.column,
                "unknown tile symbol " + Quote(t.text.substr(0, 1)) +
                    ": the first character shows what stands on the tile, one of . H S T M R ^ v X c W "
                    "w s @ o F");
          ok = false;
        } else if (kFieldGlyphs.find(t.text[1]) == std::string_view::npos) {
          Error(line, t.column + 1,
                "unknown field symbol " + Quote(t.text.substr(1, 1)) +
                    ": the second character shows the tile's field, one of . + ~ *");
          ok = false;
        }
      }
    }
    if (row.size() != static_cast<size_t>(kWidth)) {
      Error(line, toks[0].column, "a board row has five tiles; this one has " + std::to_string(row.size()));
      ok = false;
    }
    if (!ok) boardRowsOk_ = false;
    pictureRows_.push_back(std::move(row));
  }

  void EndBoard(int line, int column) {
    inBoard_ = false;
    FinishBoard({line, column});
  }

  void FinishBoard(SourceLocation end) {
    if (ignoreBoard_) {
      ignoreBoard_ = false;
      return;
    }
    if (pictureRows_.size() != static_cast<size_t>(kHeight)) {
      Error(end, "the board has four rows of five tiles; this one has " + std::to_string(pictureRows_.size()) +
                     (pictureRows_.size() == 1 ? " row" : " rows"));
      boardRowsOk_ = false;
    }
    boardGiven_ = true;
    if (boardRowsOk_) {
      for (int r = 0; r < kHeight; ++r)
        for (int c = 0; c < kWidth; ++c) picture_[r][c] = pictureRows_[r][c];
      pictureOk_ = true;
    }
  }

  // ---- tile detail lines ----

  void Detail(int line, const std::vector<Token>& toks) {
    auto cell = CellOf(line, toks[0]);
    if (!cell) return;
    for (const DetailLine& d : details_) {
      if (d.cell == *cell) {
        Error(line, toks[0].column,
              CellText(*cell) + " is described twice; the first is at line " + std::to_string(d.line));
        return;
      }
    }
    DetailLine d;
    d.line = line;
    d.cell = *cell;
    d.where = {line, toks[0].column};
    // A line with errors still claims its cell, so its symbol is not read as a tile of its own as well.
    const auto fail = [&] {
      detailOk_.push_back(false);
      details_.push_back(std::move(d));
    };
    if (toks.size() < 2 || toks[1].type != Token::Colon) {
      Error(line, toks.size() < 2 ? toks[0].column : toks[1].column,
            "expected ':' after the cell, then what stands on the tile: " + CellText(*cell) + ": house needs=E");
      return fail();
    }
    size_t i = 2;
    if (i >= toks.size()) {
      Error(line, toks[1].column,
            "expected what stands on the tile after ':', for example 'energy' or 'house needs=E'");
      return fail();
    }
    bool ok = true;
    const size_t wormsBefore = worms_.size();
    while (i <= toks.size()) {
      size_t j = i;
      while (j < toks.size() && toks[j].type != Token::Semicolon) j++;
      if (j == i) {
        const int col = i < toks.size() ? toks[i].column : toks[i - 1].column + 1;
        Error(line, col, "expected a content kind here, for example 'energy'");
        ok = false;
      } else if (!Item(line, *cell,
                       std::vector<Token>(toks.begin() + static_cast<long>(i), toks.begin() + static_cast<long>(j)),
                       d.children)) {
        ok = false;
      }
      if (j >= toks.size()) break;
      i = j + 1;
    }
    if (!ok) {
      d.children.clear();
      worms_.resize(wormsBefore);
    }
    d.children.shrink_to_fit();
    detailOk_.push_back(ok);
    details_.push_back(std::move(d));
  }

  // Parses the arguments after a content kind into bare words and key=value lists.
  bool Args(int line, const std::vector<Token>& toks, std::vector<Arg>& out) {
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

  // Accepts the keys and flags a kind has; reports the rest.
  struct KindRules {
    const char* name;
    std::vector<std::string> keys;   // key=value
    std::vector<std::string> flags;  // bare words
    size_t positionals = 0;          // leading bare words or pairs taken as they are
  };

  std::string Expected(const KindRules& rules) {
    std::vector<std::string> all;
    for (const auto& k : rules.keys) all.push_back(k + "=");
    for (const auto& f : rules.flags) all.push_back(f);
    if (all.empty()) return std::string("a ") + rules.name + " takes no values";
    std::string s = "expected ";
    for (size_t i = 0; i < all.size(); ++i) {
      if (i > 0) s += i + 1 == all.size() ? " or " : ", ";
      s += all[i];
    }
    return s;
  }

  // Sorts the arguments into positionals, flags and keys; false after reporting a problem.
  bool Sort(int line, const KindRules& rules, const std::vector<Arg>& args, std::vector<Token>& positionals,
            std::set<std::string>& flags, std::map<std::string, const Arg*>& keys) {
    bool ok = true;
    for (const Arg& a : args) {
      const std::string& k = a.key.text;
      const bool isKey = std::find(rules.keys.begin(), rules.keys.end(), k) != rules.keys.end();
      const bool isFlag = std::find(rules.flags.begin(), rules.flags.end(), k) != rules.flags.end();
      if (a.key.type == Token::Word && isKey) {
        if (!a.hasValue) {
          Error(line, a.key.column, k + " needs a value: " + k + "=...");
          ok = false;
        } else if (!keys.emplace(k, &a).second) {
          Error(line, a.key.column, k + " is given twice");
          ok = false;
        }
      } else if (a.key.type == Token::Word && isFlag) {
        if (a.hasValue) {
          Error(line, a.key.column, k + " is a flag: write it without '='");
          ok = false;
        } else if (!flags.insert(k).second) {
          Error(line, a.key.column, k + " is given twice");
          ok = false;
        }
      } else if (!a.hasValue && positionals.size() < rules.positionals && keys.empty() && flags.empty()) {
        positionals.push_back(a.key);
      } else {
        Error(
            line, a.key.column,
            std::string("a ") + rules.name + " has no " + Quote(k) + (a.hasValue ? " key" : "") + ": " + Expected(rules));
        ok = false;
      }
    }
    return ok;
  }

  bool Item(int line, Cell cell, const std::vector<Token>& toks, std::vector<Content>& children) {
    const Token& kindTok = toks[0];
    if (kindTok.type != Token::Word) {
      Error(line, kindTok.column, "expected a content kind, got " + Quote(kindTok.text));
      return false;
    }
    std::vector<Arg> args;
    if (!Args(line, toks, args)) return false;
    const std::string& kind = kindTok.text;
    const SourceLocation where{line, kindTok.column};
    std::vector<Token> pos;
    std::set<std::string> flags;
    std::map<std::string, const Arg*> keys;
    const auto sort = [&](const KindRules& rules) { return Sort(line, rules, args, pos, flags, keys); };
    const auto add = [&](ContentValue v) {
      children.push_back(Content{std::move(v), where});
      return true;
    };
    const auto noValues = [&](const char* name, ContentValue v) {
      if (!sort({name, {}, {}, 0})) return false;
      return add(std::move(v));
    };
    const auto intKey = [&](const char* key, int min, int max, int& out) {
      auto it = keys.find(key);
      if (it == keys.end()) return true;
      const Arg& a = *it->second;
      if (a.values.size() != 1) {
        Error(line, a.values[1].column, std::string(key) + " takes one number");
        return false;
      }
      auto v = Int(line, a.values[0], min, max, key);
      if (!v) return false;
      out = *v;
      return true;
    };

    if (kind == "house" || kind == "warp-switch") {
      const bool isSwitch = kind == "warp-switch";
      KindRules rules{isSwitch ? "warp-switch" : "house", {"needs", "size"}, {"creep", "any-kind"}, 0};
      if (isSwitch) rules.keys.push_back("zone");
      if (!sort(rules)) return false;
      House h;
      bool ok = intKey("size", -1, 3, h.size);
      h.creep = flags.count("creep") > 0;
      h.ignorResourceType = flags.count("any-kind") > 0;
      if (auto it = keys.find("needs"); it != keys.end()) {
        for (const Token& v : it->second->values) {
          if (v.type == Token::Word && (v.text == "E" || v.text == "e"))
            h.requiredResources.push_back(kEnergy);
          else if (v.type == Token::Word && (v.text == "W" || v.text == "w"))
            h.requiredResources.push_back(kWater);
          else {
            Error(line, v.column, "a requirement is E (energy) or W (water), not " + Quote(v.text));
            ok = false;
          }
        }
      }
      if (!isSwitch) return ok && add(h);
      WarpSwitch ws;
      ws.house = h;
      if (!keys.count("zone")) {
        Error(where, "a warp-switch needs the number of the warp level it opens: warp-switch zone=1");
        return false;
      }
      ok = intKey("zone", 0, 99, ws.warpZoneNumber) && ok;
      return ok && add(ws);
    }
    if (kind == "tower") {
      if (!sort({"tower", {}, {}, 1})) return false;
      if (pos.empty()) {
        Error(where, "a tower needs its kind: tower arc (" + TowerKindList() + ")");
        return false;
      }
      const int id = pos[0].type == Token::Word ? TowerKindId(pos[0].text) : -1;
      if (id < 0) {
        Error(line, pos[0].column, "unknown tower kind " + Quote(pos[0].text) + ": expected " + TowerKindList());
        return false;
      }
      return add(Tower{id});
    }
    if (kind == "mine") {
      if (!sort({"mine", {"pattern"}, {}, 0})) return false;
      Mine m;
      if (auto it = keys.find("pattern"); it != keys.end()) {
        const Token& v = it->second->values[0];
        const int id = it->second->values.size() == 1 && v.type == Token::Word ? TowerKindId(v.text) : -1;
        if (id < 0) {
          Error(line, v.column, "pattern names one tower kind: " + TowerKindList());
          return false;
        }
        m.patternKind = id;
      }
      return add(m);
    }
    if (kind == "toggle-rocks") {
      if (!sort({"toggle-rocks", {}, {"open"}, 0})) return false;
      return add(ToggleRocks{flags.count("open") == 0});
    }
    if (kind == "worm") {
      if (!sort({"worm", {"order", "moves"}, {}, 2})) return false;
      if (pos.size() < 2 || pos[0].type != Token::Word) {
        Error(where, "a worm piece needs its worm's name and 'head' or its segment number: worm A head, worm A 1");
        return false;
      }
      Worm w;
      w.name = pos[0].text;
      bool ok = true;
      if (pos[1].type == Token::Word && pos[1].text == "head") {
        w.isHead = true;
        w.segment = 0;
      } else if (auto n = Int(line, pos[1], 1, 19, "a worm segment's number")) {
        w.segment = *n;
      } else {
        return false;
      }
      if (!w.isHead) {
        for (const char* k : {"order", "moves"})
          if (auto it = keys.find(k); it != keys.end()) {
            Error(line, it->second->key.column, std::string(k) + " is set on the worm's head, not on a segment");
            ok = false;
          }
      }
      // Creep spreads before every worm: a worm cannot share its place in the turn.
      ok = intKey("order", 0, 1000, w.turnOrder) && ok;
      ok = intKey("moves", 0, 20, w.moveCount) && ok;
      if (!ok) return false;
      worms_.push_back({w.name, w.segment, {cell, static_cast<int>(children.size())}, where});
      return add(w);
    }
    if (kind == "warp-gate") {
      if (!sort({"warp-gate", {"zone"}, {}, 0})) return false;
      WarpGate g;
      if (!keys.count("zone")) {
        Error(where, "a warp-gate needs the number of its warp level: warp-gate zone=1");
        return false;
      }
      if (!intKey("zone", 0, 99, g.warpZoneNumber)) return false;
      return add(g);
    }
    if (kind == "stone") {
      if (!sort({"stone", {"final"}, {}, 0})) return false;
      Stone s;
      if (!intKey("final", 1, 4, s.finalNumber)) return false;
      return add(s);
    }
    if (kind == "rocks") return noValues("rocks", Rocks{});
    if (kind == "enemy-crystal") return noValues("enemy-crystal", EnemyCrystal{});
    if (kind == "creep") return noValues("creep", Creep{});
    if (kind == "strawberry") return noValues("strawberry", Strawberry{});
    if (kind == "energy") return noValues("energy", EnergyField{});
    if (kind == "water") return noValues("water", WaterField{});
    if (kind == "final-switch") return noValues("final-switch", FinalSwitch{});
    Error(where, "unknown content kind " + Quote(kind) +
                     ": expected house, warp-switch, tower, mine, rocks, toggle-rocks, enemy-crystal, creep, worm, "
                     "strawberry, warp-gate, energy, water, stone or final-switch");
    return false;
  }

  // ---- the whole level ----

  // What a symbol stands for when no detail line describes its tile; false if the symbol needs one.
  bool Expand(const Glyph& g, Cell cell, std::vector<Content>& out) {
    const SourceLocation at = g.where;
    switch (g.text[0]) {
      case '.': break;
      case 'M': out.push_back({Mine{}, at}); break;
      case 'R': out.push_back({Rocks{}, at}); break;
      case '^': out.push_back({ToggleRocks{true}, at}); break;
      case 'v': out.push_back({ToggleRocks{false}, at}); break;
      case 'X': out.push_back({EnemyCrystal{}, at}); break;
      case 'c': out.push_back({Creep{}, at}); break;
      case 's': out.push_back({Strawberry{}, at}); break;
      case 'o': out.push_back({Stone{}, at}); break;
      case 'F': out.push_back({FinalSwitch{}, at}); break;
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
    const SourceLocation fieldAt{at.line, at.column + 1};
    if (g.text[1] == '+' || g.text[1] == '*') out.push_back({EnergyField{}, fieldAt});
    if (g.text[1] == '~' || g.text[1] == '*') out.push_back({WaterField{}, fieldAt});
    return true;
  }

  static std::string Summary(const std::vector<Content>& children) {
    std::string s;
    for (const Content& c : children) {
      if (!s.empty()) s += ", ";
      s += KindName(c.kind());
    }
    return s.empty() ? "nothing" : s;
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
    const char field = energy && water ? '*' : energy ? '+' : water ? '~' : '.';
    const bool objectOk = objects.empty() ? g.text[0] == '.' : objects.find(g.text[0]) != std::string::npos;
    if (objectOk && g.text[1] == field) return;
    const std::string expected = std::string(1, objects.empty() ? '.' : objects[0]) + field;
    Error(g.where, "the board shows " + Quote(g.text) + " at " + CellText(cell) + ", but the tile holds " +
                       Summary(children) + ": expected " + Quote(expected));
  }

  void CheckTile(const Tile& tile) {
    bool energy = false, water = false;
    for (const Content& c : tile.children) {
      bool* seen = c.kind() == ContentKind::EnergyField  ? &energy
                   : c.kind() == ContentKind::WaterField ? &water
                                                         : nullptr;
      if (!seen) continue;
      if (*seen)
        Error(c.where, CellText(tile.cell) + " already has " + (seen == &energy ? "an energy" : "a water") + " field");
      *seen = true;
    }
  }

  void Finish() {
    if (inBoard_) {
      Error(boardWhere_, "the board has no 'end' line after its rows");
      inBoard_ = false;
      FinishBoard({lastLine_, 1});
    }
    if (!boardGiven_)
      Error(1, 1, "the level has no board: expected 'board', four rows of five tile symbols, and 'end'");
    if (!levelGiven_ && !seen_.count("level")) Error(1, 1, "the level has no number: expected a line 'level N'");

    if (pictureOk_) {
      for (int r = 0; r < kHeight; ++r) {
        for (int c = 0; c < kWidth; ++c) {
          const Glyph& g = picture_[r][c];
          Tile& tile = desc_.rows[r][c];
          tile.cell = {c, kHeight - 1 - r};
          tile.active = g.text != "--";
          tile.where = g.where;
          const DetailLine* d = nullptr;
          size_t di = 0;
          for (size_t i = 0; i < details_.size(); ++i)
            if (details_[i].cell == tile.cell) d = &details_[i], di = i;
          if (d) {
            tile.children = d->children;
            if (tile.active && detailOk_[di]) CheckGlyph(g, tile.cell, tile.children);
          } else if (tile.active) {
            Expand(g, tile.cell, tile.children);
          }
          CheckTile(tile);
        }
      }
    }
    CheckWorms();
    CheckFinalStones();

    const Settings& s = desc_.settings;
    if (s.loopTowers && std::all_of(s.towerPrefab.begin(), s.towerPrefab.end(), [](int k) { return k < 0; }))
      Error(loopWhere_, "loop-towers repeats the queue, but the queue has no tower: name at least one in 'towers'");
    if (levelGiven_) {
      const std::string base = std::filesystem::path(file_).filename().string();
      if (base.size() > 7 && base.compare(0, 3, "LVL") == 0 && base.compare(base.size() - 4, 4, ".lvl") == 0) {
        const std::string digits = base.substr(3, base.size() - 7);
        if (std::all_of(digits.begin(), digits.end(), [](char ch) { return ch >= '0' && ch <= '9'; }) &&
            digits.size() <= 2 && std::stoi(digits) != s.level)
          Error(s.where, "this file is " + base + ", so it describes level " + std::to_string(std::stoi(digits)) +
                             ", not level " + std::to_string(s.level));
      }
    }
    desc_.file = file_;
  }

  bool Neighbours(Cell a, Cell b) const {
    const int dx = std::abs(a.x - b.x), dy = std::abs(a.y - b.y);
    if (dx + dy == 1) return true;
    // On a wrapping board the pieces at the two ends of a row or column touch.
    return desc_.settings.edgeLoop && ((dx == kWidth - 1 && dy == 0) || (dy == kHeight - 1 && dx == 0));
  }

  void CheckWorms() {
    std::map<std::string, std::vector<const WormPiece*>> byName;
    for (const WormPiece& p : worms_) byName[p.name].push_back(&p);
    for (auto& [name, pieces] : byName) {
      const WormPiece* head = nullptr;
      std::map<int, const WormPiece*> segs;
      bool ok = true;
      for (const WormPiece* p : pieces) {
        if (p->segment == 0) {
          if (head) {
            Error(p->where, "worm " + name + " has a second head; the first is at " + CellText(head->ref.cell));
            ok = false;
          } else {
            head = p;
          }
        } else if (auto [it, inserted] = segs.emplace(p->segment, p); !inserted) {
          Error(p->where, "worm " + name + " has segment " + std::to_string(p->segment) + " twice; the first is at " +
                              CellText(it->second->ref.cell));
          ok = false;
        }
      }
      if (!head) {
        Error(pieces[0]->where,
              "worm " + name + " has no head: write 'worm " + name + " head' on the tile in front of segment 1");
        continue;
      }
      const int count = static_cast<int>(segs.size());
      for (int n = 1; n <= count; ++n) {
        if (!segs.count(n)) {
          Error(head->where, "worm " + name + " has no segment " + std::to_string(n) +
                                 ": its segments are numbered 1, 2, ... from the head");
          ok = false;
          break;
        }
      }
      if (!ok) continue;
      const WormPiece* prev = head;
      std::vector<ContentRef> chain;
      for (int n = 1; n <= count; ++n) {
        const WormPiece* cur = segs[n];
        if (!Neighbours(prev->ref.cell, cur->ref.cell)) {
          Error(cur->where, "worm " + name + ": segment " + std::to_string(n) + " at " + CellText(cur->ref.cell) +
                                " is not next to " +
                                (n == 1 ? std::string("the head") : "segment " + std::to_string(n - 1)) + " at " +
                                CellText(prev->ref.cell) + "; a worm's pieces form a chain of neighbouring tiles");
          ok = false;
        }
        chain.push_back(cur->ref);
        prev = cur;
      }
      if (!ok) continue;
      for (auto& row : desc_.rows)
        for (Tile& t : row)
          if (t.cell == head->ref.cell && head->ref.child < static_cast<int>(t.children.size()))
            if (auto* w = std::get_if<Worm>(&t.children[static_cast<size_t>(head->ref.child)].value))
              w->segments = chain;
    }
  }

  void CheckFinalStones() {
    std::map<int, SourceLocation> numbered;
    const Content* finalSwitch = nullptr;
    for (const auto& row : desc_.rows)
      for (const Tile& t : row)
        for (const Content& c : t.children) {
          if (const Stone* s = c.as<Stone>(); s && s->finalNumber > 0) {
            if (auto [it, inserted] = numbered.emplace(s->finalNumber, c.where); !inserted)
              Error(c.where, "there is already a stone final=" + std::to_string(s->finalNumber) + " at line " +
                                 std::to_string(it->second.line));
          }
          if (c.kind() == ContentKind::FinalSwitch && !finalSwitch) finalSwitch = &c;
        }
    if (!finalSwitch && numbered.empty()) return;
    std::string missing;
    for (int n = 1; n <= 4; ++n)
      if (!numbered.count(n)) missing += (missing.empty() ? "" : ", ") + std::to_string(n);
    if (missing.empty()) return;
    const SourceLocation at = finalSwitch ? finalSwitch->where : numbered.begin()->second;
    Error(at, std::string(finalSwitch ? "the final switch needs" : "the final level has") +
                  " a row of four stones, 'stone final=1' to 'final=4'; missing: " + missing);
  }

  std::string_view text_;
  std::string file_;
  LevelDescription desc_;
  std::vector<ContentError> errors_;
  size_t overflow_ = 0;
  int lastLine_ = 0;
  std::map<std::string, SourceLocation> seen_;
  bool levelGiven_ = false;
  SourceLocation loopWhere_;

  bool inBoard_ = false, ignoreBoard_ = false, boardGiven_ = false, boardRowsOk_ = true, pictureOk_ = false;
  SourceLocation boardWhere_;
  std::vector<std::vector<Glyph>> pictureRows_;
  std::array<std::array<Glyph, kWidth>, kHeight> picture_;

  std::vector<DetailLine> details_;
  std::vector<bool> detailOk_;
  std::vector<WormPiece> worms_;
};

}  // namespace

LevelParseResult ParseLevel(std::string_view text, const std::string& file) { return Parser(text, file).Run(); }

LevelParseResult LoadLevelFile(const std::filesystem::path& path) {
  LevelParseResult r;
  std::string text;
  if (auto e = ReadContentFile(path, text)) {
    r.errors.push_back(*e);
    return r;
  }
  return ParseLevel(text, path.string());
}

}  // namespace sf
