/*
 * Turns a level description into level-file text, either afresh or as an edit of the text it was
 * read from. Both ways share the same pieces: a function for each kind of line, and a board symbol
 * that also decides whether a tile needs a line of its own. The edit gives the old lines roles,
 * works out the symbols and tile lines wanted now, walks the old lines once to copy, rewrite or
 * drop them, and then puts in what no old line stood for. The comparisons decide what counts as
 * unchanged, so a difference they miss would leave the old wording standing.
 */
#include "content/level_writer.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "content/level_tokens.h"
#include "content/tower_kinds.h"

namespace sf {

namespace {

using namespace level;

// ---- equality, ignoring places ----

bool SameHouse(const House& a, const House& b) {
  // The resources are compared in order, so a house needing water then energy differs from one
  // needing energy then water.
  return a.requiredResources == b.requiredResources && a.size == b.size && a.creep == b.creep &&
         a.ignorResourceType == b.ignorResourceType;
}

// Compares only the values the level text can express. A value added to a content type has to be
// added here and in ItemText, or the edit will take a changed tile for an unchanged one.
bool SameValue(const ContentValue& a, const ContentValue& b) {
  // With the indices equal, the std::get below cannot throw.
  if (a.index() != b.index()) return false;
  return std::visit(
      [&](const auto& x) -> bool {
        using T = std::decay_t<decltype(x)>;
        const T& y = std::get<T>(b);
        // Types without a branch of their own reach the last else and are equal by type alone.
        if constexpr (std::is_same_v<T, House>)
          return SameHouse(x, y);
        else if constexpr (std::is_same_v<T, WarpSwitch>)
          return SameHouse(x.house, y.house) && x.warpZoneNumber == y.warpZoneNumber;
        else if constexpr (std::is_same_v<T, Tower>)
          return x.kind == y.kind;
        else if constexpr (std::is_same_v<T, Mine>)
          return x.patternKind == y.patternKind;
        else if constexpr (std::is_same_v<T, ToggleRocks>)
          return x.areBlocking == y.areBlocking;
        else if constexpr (std::is_same_v<T, Worm>)
          // The head's segment list is worked out from the pieces, so the pieces alone say the worm.
          return x.name == y.name && x.segment == y.segment && x.isHead == y.isHead &&
                 (!x.isHead || (x.turnOrder == y.turnOrder && x.moveCount == y.moveCount));
        else if constexpr (std::is_same_v<T, WarpGate>)
          return x.warpZoneNumber == y.warpZoneNumber;
        else if constexpr (std::is_same_v<T, Stone>)
          return x.finalNumber == y.finalNumber;
        else
          return true;
      },
      a);
}

// Order counts: the same children in another order make a different tile, which is why TileSymbol
// asks for a tile line when the picture cannot show the order.
bool SameChildren(const std::vector<Content>& a, const std::vector<Content>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!SameValue(a[i].value, b[i].value)) return false;
  return true;
}

// Points are compared exactly, without a tolerance, so the smallest move of a point rewrites the
// line.
bool SameTeleporter(const Teleporter& a, const Teleporter& b) {
  if (a.path.size() != b.path.size()) return false;
  for (size_t i = 0; i < a.path.size(); ++i)
    if (a.path[i].x != b.path[i].x || a.path[i].y != b.path[i].y) return false;
  return true;
}

// ---- the pieces of text ----

std::string Escaped(const std::string& s) {
  std::string out;
  for (char c : s) {
    // A backslash is escaped as well as a quote; otherwise a name ending in a backslash would
    // swallow its closing quote. CommentOf skips the same escapes when it looks for the end of a
    // text.
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// Each piece brings its own leading blank, so the result can follow "house" or " zone=3" directly,
// and a house with nothing special adds nothing. Water then energy, size 1 and a creep give "
// needs=W,E size=1 creep".
std::string HouseValues(const House& h) {
  std::string s;
  if (!h.requiredResources.empty()) {
    s += " needs=";
    for (size_t i = 0; i < h.requiredResources.size(); ++i) {
      if (i) s += ',';
      s += h.requiredResources[i] == kWater ? 'W' : 'E';
    }
  }
  if (h.size != 0) s += fmt::format(" size={}", h.size);
  if (h.creep) s += " creep";
  if (h.ignorResourceType) s += " any-kind";
  return s;
}

const char* TowerName(int kind) {
  // The range check keeps a kind outside the table from indexing past its end; such a kind is
  // written as "arc". Callers for which a negative kind means none test for that first.
  return kind >= 0 && kind < kTowerKindCount ? kTowerKindNames[static_cast<size_t>(kind)] : "arc";
}

// Values equal to their default are left out, so whatever reads the text has to assume the same
// defaults: no pattern for a mine, blocking for toggle rocks, order 0 and 2 moves for a worm's
// head, final 0 for a stone.
std::string ItemText(const Content& c) {
  std::string s = KindName(c.kind());
  std::visit(
      [&](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, House>)
          s += HouseValues(x);
        else if constexpr (std::is_same_v<T, WarpSwitch>)
          s += fmt::format(" zone={}", x.warpZoneNumber) + HouseValues(x.house);
        else if constexpr (std::is_same_v<T, Tower>)
          s += std::string(" ") + TowerName(x.kind);
        else if constexpr (std::is_same_v<T, Mine>) {
          if (x.patternKind >= 0) s += std::string(" pattern=") + TowerName(x.patternKind);
        } else if constexpr (std::is_same_v<T, ToggleRocks>) {
          if (!x.areBlocking) s += " open";
        } else if constexpr (std::is_same_v<T, Worm>) {
          s += " " + x.name;
          // Only a head has an order and a move count; any other piece gives its segment number
          // instead. A head with order 1 and 2 moves ends in " head order=1", the 2 being the
          // default.
          if (x.isHead) {
            s += " head";
            if (x.turnOrder != 0) s += fmt::format(" order={}", x.turnOrder);
            if (x.moveCount != 2) s += fmt::format(" moves={}", x.moveCount);
          } else {
            s += fmt::format(" {}", x.segment);
          }
        } else if constexpr (std::is_same_v<T, WarpGate>)
          s += fmt::format(" zone={}", x.warpZoneNumber);
        else if constexpr (std::is_same_v<T, Stone>) {
          if (x.finalNumber != 0) s += fmt::format(" final={}", x.finalNumber);
        }
      },
      c.value);
  return s;
}

// Whether a symbol alone makes this object (the rest need a tile line to say their values).
bool SymbolAlone(const Content& c) {
  // The default is the cautious side: a kind not listed gets a tile line, so its values are not
  // lost silently. List a kind here only if its board symbol tells everything ItemText would.
  switch (c.kind()) {
    case ContentKind::Mine:
      return c.as<Mine>()->patternKind < 0;
    case ContentKind::Stone:
      return c.as<Stone>()->finalNumber == 0;
    case ContentKind::Rocks:
    case ContentKind::ToggleRocks:
    case ContentKind::EnemyCrystal:
    case ContentKind::Creep:
    case ContentKind::Strawberry:
    case ContentKind::FinalSwitch:
      return true;
    default:
      return false;
  }
}

std::string CellPrefix(Cell cell) { return CellText(cell) + ": "; }

std::string TileLine(const Tile& tile) { return CellPrefix(tile.cell) + ContentsText(tile.children); }

// An empty result means that the setting is at its default and gets no line. The edit also
// compares these texts for the old and new settings to see whether a setting changed. "level" is
// the one key that always gives a line.
std::string SettingLine(const Settings& s, const std::string& key) {
  if (key == "level") return fmt::format("level {}", s.level);
  if (key == "name") return s.levelName.empty() ? "" : "name \"" + Escaped(s.levelName) + "\"";
  if (key == "towers") {
    // `last` is one past the last filled slot. Empty slots before it are written as "-" to keep
    // the later ones in place, and those after it are dropped: slots -1, 0, -1 give last = 2, so
    // "towers", a "-" and the name of kind 0.
    size_t last = 0;
    for (size_t i = 0; i < s.towerPrefab.size(); ++i)
      if (s.towerPrefab[i] >= 0) last = i + 1;
    if (last == 0) return "";
    std::string line = "towers";
    for (size_t i = 0; i < last; ++i)
      line += std::string(" ") + (s.towerPrefab[i] >= 0 ? TowerName(s.towerPrefab[i]) : "-");
    return line;
  }
  if (key == "loop-towers") return s.loopTowers ? key : "";
  if (key == "edge-loop") return s.edgeLoop ? key : "";
  if (key == "creep-interface") return s.creepInterface ? key : "";
  if (key == "auto-move") {
    // Trimmed like the towers: a missing target before the last one holds its place as "-".
    size_t last = 0;
    for (size_t i = 0; i < s.autoMoveTargets.size(); ++i)
      if (s.autoMoveTargets[i]) last = i + 1;
    if (last == 0) return "";
    std::string line = "auto-move";
    for (size_t i = 0; i < last; ++i) line.append(" ").append(s.autoMoveTargets[i] ? CellText(*s.autoMoveTargets[i]) : "-");
    return line;
  }
  return "";
}

// The order here is the order of settings in a new file, and Roles knows a setting line by these
// words. A new setting needs its key here, a branch in SettingLine and a comparison in SameLevel.
const std::vector<std::string>& SettingKeys() {
  static const std::vector<std::string> keys = {"level",           "name",     "towers", "loop-towers", "edge-loop",
                                                "creep-interface", "auto-move"};
  return keys;
}

std::string TeleporterLine(const Teleporter& t) {
  std::string line = "teleporter";
  // fmt's plain {} writes the shortest text that reads back as the same number, so a point at 1.5,
  // -2 becomes "(1.5,-2)" and loses nothing.
  for (const Vec2& p : t.path) line += fmt::format(" ({},{})", p.x, p.y);
  return line;
}

std::string RowText(const std::vector<std::string>& symbols) {
  // This one blank and the one before each symbol indent the row by two.
  std::string line = " ";
  for (const std::string& s : symbols) line += " " + s;
  return line;
}

// The part of a line from its comment on, with the blanks before it; empty without a comment.
std::string_view CommentOf(std::string_view line) {
  // A '#' inside quotes belongs to the text, so quotes are followed and an escaped character is
  // skipped: in "a\"#b" the inner quote does not end the text.
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        quoted = false;
    } else if (c == '"') {
      quoted = true;
    } else if (c == '#') {
      // Taking the blanks along keeps the gap when the comment is put behind a rewritten line:
      // `level 3  # first` yields "  # first". The result is a view into `line`, so it lasts only
      // as long as that text.
      size_t start = i;
      while (start > 0 && (line[start - 1] == ' ' || line[start - 1] == '\t')) --start;
      return line.substr(start);
    }
  }
  return {};
}

// What the lines of a file stand for, so that the edit knows which line says what.
struct LineRole {
  // Blank lines, lines holding only a comment and lines that cannot be read stay Other, which the
  // edit copies as they are.
  enum Kind { Other, Setting, BoardStart, BoardRow, BoardEnd, TileLine, TeleporterLine } kind = Other;
  std::string key;  // a setting's word
  int index = 0;    // a board row (0 = top), a teleporter's place
  Cell cell;        // a tile line's cell
};

// Fills `lines` with a copy of each line and returns one role for each, so the two lists share
// their indices. Problems are reported to a reader local to this function and go no further.
std::vector<LineRole> Roles(std::string_view text, std::vector<std::string>& lines) {
  TextReader reader(text, "");
  std::vector<LineRole> roles;
  bool inBoard = false;
  int row = 0, teleporter = 0;
  for (const TextLine& line : reader.lines()) {
    lines.emplace_back(line.text);
    std::vector<Token> tokens;
    LineRole role;
    if (ReadTokens(reader, line, tokens) && !tokens.empty()) {
      const Token& t = tokens[0];
      // The board comes first because inside it every line with tokens is a row until "end",
      // whatever its first token looks like. Blank and comment lines between rows have no tokens
      // and so do not advance the row number.
      if (inBoard) {
        if (t.type == Token::Word && t.text == "end") {
          role.kind = LineRole::BoardEnd;
          inBoard = false;
        } else {
          role.kind = LineRole::BoardRow;
          role.index = row++;
        }
      } else if (t.type == Token::Pair) {
        if (auto cell = ReadCell(reader, line.number, t)) {
          role.kind = LineRole::TileLine;
          role.cell = *cell;
        }
      } else if (t.type == Token::Word && t.text == "board") {
        role.kind = LineRole::BoardStart;
        inBoard = true;
      } else if (t.type == Token::Word && t.text == "teleporter") {
        role.kind = LineRole::TeleporterLine;
        role.index = teleporter++;
      } else if (t.type == Token::Word &&
                 std::find(SettingKeys().begin(), SettingKeys().end(), t.text) != SettingKeys().end()) {
        role.kind = LineRole::Setting;
        role.key = t.text;
      }
    }
    roles.push_back(role);
  }
  return roles;
}

const Tile& TileOf(const LevelDescription& level, Cell cell) {
  // Rows are stored from the top while y counts from the bottom: y = 0 is the last row and y =
  // kHeight - 1 is rows[0]. Nothing checks the range here, so the cell must lie on the board.
  return level.rows[static_cast<size_t>(kHeight - 1 - cell.y)][static_cast<size_t>(cell.x)];
}

}  // namespace

namespace level {

std::string ContentsText(const std::vector<Content>& children) {
  std::string s;
  for (const Content& c : children) {
    // The separator goes before every item but the first, so no children give an empty text.
    if (!s.empty()) s += "; ";
    s += ItemText(c);
  }
  return s;
}

// The symbol is the first object's glyph followed by the field's, and an inactive tile is "--". A
// tile line is needed whenever that loses something: a second object, a repeated field, another
// order, an object with values of its own, or children on an inactive tile.
std::string TileSymbol(const Tile& tile, bool* needsLine) {
  int energy = 0, water = 0;
  std::vector<const Content*> objects;
  bool fieldsLast = true;  // the picture's own order: the object, then energy, then water
  int lastRank = 0;
  for (const Content& c : tile.children) {
    int rank = 0;
    if (c.kind() == ContentKind::EnergyField) {
      energy++;
      rank = 1;
    } else if (c.kind() == ContentKind::WaterField) {
      water++;
      rank = 2;
    } else {
      objects.push_back(&c);
    }
    // Ranks must not fall along the children. Object, energy, water gives 0, 1, 2 and fits the
    // picture; energy before an object gives 1, 0, so the order has to be written out.
    if (rank < lastRank) fieldsLast = false;
    lastRank = rank;
  }
  const char field = energy && water ? '*' : energy ? '+' : water ? '~' : '.';
  bool line = !tile.active ? !tile.children.empty()
                           : objects.size() > 1 || energy > 1 || water > 1 || !fieldsLast ||
                                 (objects.size() == 1 && !SymbolAlone(*objects[0]));
  if (needsLine) *needsLine = line;
  if (!tile.active) return "--";
  return std::string(1, objects.empty() ? '.' : ObjectGlyph(*objects[0])) + field;
}

}  // namespace level

bool SameTile(const Tile& a, const Tile& b) {
  return a.cell == b.cell && a.active == b.active && SameChildren(a.children, b.children);
}

bool SameLevel(const LevelDescription& a, const LevelDescription& b) {
  const Settings& s = a.settings;
  const Settings& t = b.settings;
  if (s.level != t.level || s.levelName != t.levelName || s.loopTowers != t.loopTowers ||
      s.towerPrefab != t.towerPrefab || s.edgeLoop != t.edgeLoop || s.creepInterface != t.creepInterface ||
      s.autoMoveTargets != t.autoMoveTargets)
    return false;
  // The loops run over the rows of `a` and use the same indices in `b`, so both must have the same
  // board size.
  for (size_t r = 0; r < a.rows.size(); ++r)
    for (size_t c = 0; c < a.rows[r].size(); ++c)
      if (!SameTile(a.rows[r][c], b.rows[r][c])) return false;
  if (a.teleporters.size() != b.teleporters.size()) return false;
  for (size_t i = 0; i < a.teleporters.size(); ++i)
    if (!SameTeleporter(a.teleporters[i], b.teleporters[i])) return false;
  return true;
}

std::string WriteLevel(const LevelDescription& level) {
  std::string out;
  for (const std::string& key : SettingKeys()) {
    const std::string line = SettingLine(level.settings, key);
    if (!line.empty()) out += line + "\n";
  }
  out += "\nboard\n";
  // Pointers into `level`, gathered while the picture is drawn, so the tile lines come out in the
  // picture's order: top row first, left to right.
  std::vector<const Tile*> lines;
  for (const auto& row : level.rows) {
    std::vector<std::string> symbols;
    for (const Tile& tile : row) {
      bool needsLine = false;
      symbols.push_back(TileSymbol(tile, &needsLine));
      if (needsLine) lines.push_back(&tile);
    }
    out += RowText(symbols) + "\n";
  }
  out += "end\n";
  if (!lines.empty()) out += "\n";
  for (const Tile* tile : lines) out += TileLine(*tile) + "\n";
  if (!level.teleporters.empty()) out += "\n";
  for (const Teleporter& t : level.teleporters) out += TeleporterLine(t) + "\n";
  return out;
}

// `before` must be what `original` reads as, because an unchanged tile, setting or teleporter is
// taken from the old text without another look. Board rows are written only where the original has
// them, so it needs its full board. Kept lines also end in a plain "\n" here, whatever ended them
// before.
std::string WriteLevel(const LevelDescription& level, std::string_view original, const LevelDescription& before) {
  std::vector<std::string> lines;
  std::vector<LineRole> roles = Roles(original, lines);
  // The line break at the end of the file is no line of its own: every line written ends in one.
  if (!lines.empty() && lines.back().empty() && !original.empty() &&
      (original.back() == '\n' || original.back() == '\r')) {
    lines.pop_back();
    roles.pop_back();
  }

  // Per tile: the symbol it shows now and whether it needs its tile line. A tile that did not change keeps the
  // symbol it was written with (any of its objects will do) and its tile line, or the lack of one.
  std::map<std::pair<int, int>, std::string> oldSymbols;
  // Cells that had a tile line in the original, whether or not they needed one.
  std::set<std::pair<int, int>> oldLines;
  for (size_t i = 0; i < roles.size(); ++i) {
    if (roles[i].kind == LineRole::TileLine) oldLines.insert({roles[i].cell.x, roles[i].cell.y});
    if (roles[i].kind == LineRole::BoardRow && roles[i].index < kHeight) {
      TextReader reader(lines[i], "");
      std::vector<Token> tokens;
      ReadTokens(reader, reader.lines().front(), tokens);
      // The token's place in the row is the cell's x, and the row number from the top is turned
      // into y, matching TileOf.
      for (size_t c = 0; c < tokens.size() && c < static_cast<size_t>(kWidth); ++c)
        oldSymbols[{static_cast<int>(c), kHeight - 1 - roles[i].index}] = tokens[c].text;
    }
  }
  std::array<std::array<std::string, kWidth>, kHeight> symbols;
  std::set<std::pair<int, int>> needLines;
  for (int r = 0; r < kHeight; ++r)
    for (int c = 0; c < kWidth; ++c) {
      const Cell cell{c, kHeight - 1 - r};
      const Tile& now = TileOf(level, cell);
      bool needsLine = false;
      std::string symbol = TileSymbol(now, &needsLine);
      // The count guards against a tile the old picture had no symbol for, as in a row that is too
      // short; it gets a fresh symbol even if unchanged.
      if (SameTile(now, TileOf(before, cell)) && oldSymbols.count({c, cell.y})) {
        symbol = oldSymbols[{c, cell.y}];
        needsLine = oldLines.count({c, cell.y}) > 0;
      }
      symbols[static_cast<size_t>(r)][static_cast<size_t>(c)] = symbol;
      if (needsLine) needLines.insert({c, cell.y});
    }

  std::set<std::string> settingsWritten;
  std::set<std::pair<int, int>> tilesWritten;
  size_t teleportersWritten = 0;
  std::vector<std::string> out;
  // Positions in `out`, each just after the line it is named for. They are kept as numbers because
  // pushing more lines may reallocate the vector, which would invalidate iterators.
  std::optional<size_t> lastTileLine, boardEnd, lastSetting;
  bool boardSeen = false;

  for (size_t i = 0; i < lines.size(); ++i) {
    const LineRole& role = roles[i];
    const std::string comment(CommentOf(lines[i]));
    // A rewritten line keeps its comment; a line whose content went takes its comment with it.
    auto rewrite = [&](const std::string& text) {
      if (!text.empty()) out.push_back(text + comment);
    };
    switch (role.kind) {
      case LineRole::Other:
        out.push_back(lines[i]);
        break;
      case LineRole::Setting: {
        // Only the first line for a setting counts; a repeated one is dropped.
        if (settingsWritten.count(role.key)) break;
        settingsWritten.insert(role.key);
        const std::string now = SettingLine(level.settings, role.key);
        if (now == SettingLine(before.settings, role.key))
          out.push_back(lines[i]);
        else
          rewrite(now);
        // Set even if the line was just dropped, so new settings can still take the place where it
        // stood.
        if (!boardSeen) lastSetting = out.size();
        break;
      }
      case LineRole::BoardStart: {
        // Settings that are new go where settings are: after the last one before the board, or right before it.
        std::vector<std::string> added;
        for (const std::string& key : SettingKeys()) {
          if (settingsWritten.count(key)) continue;
          const std::string now = SettingLine(level.settings, key);
          if (!now.empty()) added.push_back(now);
          // Every key is marked, including those with nothing to write, so a setting line further
          // down cannot bring in a second copy or an old value.
          settingsWritten.insert(key);
        }
        out.insert(out.begin() + static_cast<long>(lastSetting.value_or(out.size())), added.begin(), added.end());
        boardSeen = true;
        out.push_back(lines[i]);
        break;
      }
      case LineRole::BoardRow: {
        if (role.index >= kHeight) break;
        std::vector<std::string> row(symbols[static_cast<size_t>(role.index)].begin(),
                                     symbols[static_cast<size_t>(role.index)].end());
        // The row is judged by its symbols, not its tiles: a tile whose values changed under the
        // same symbol leaves the row, with its spacing, untouched. A symbol missing from the old
        // row reads as empty here and so forces a rewrite.
        bool same = true;
        for (int c = 0; c < kWidth; ++c)
          same = same && oldSymbols[{c, kHeight - 1 - role.index}] == row[static_cast<size_t>(c)];
        if (same)
          out.push_back(lines[i]);
        else
          rewrite(RowText(row));
        break;
      }
      case LineRole::BoardEnd:
        out.push_back(lines[i]);
        boardEnd = out.size();
        break;
      case LineRole::TileLine: {
        const std::pair<int, int> key{role.cell.x, role.cell.y};
        // A second line for the same cell is dropped, since the first one already carries the
        // tile's whole contents.
        if (tilesWritten.count(key)) break;
        const Tile& now = TileOf(level, role.cell);
        if (!needLines.count(key)) break;  // the symbol says it all now, or the tile was cleared
        tilesWritten.insert(key);
        if (SameTile(now, TileOf(before, role.cell)))
          out.push_back(lines[i]);
        else
          rewrite(TileLine(now));
        lastTileLine = out.size();
        break;
      }
      case LineRole::TeleporterLine: {
        // Teleporters are matched by their place, not their path. If the first of two is removed,
        // the first line is rewritten with the second's path, keeping its own comment, and the
        // second line is dropped.
        const size_t k = static_cast<size_t>(role.index);
        if (k >= level.teleporters.size()) break;
        teleportersWritten = std::max(teleportersWritten, k + 1);
        if (k < before.teleporters.size() && SameTeleporter(level.teleporters[k], before.teleporters[k]))
          out.push_back(lines[i]);
        else
          rewrite(TeleporterLine(level.teleporters[k]));
        break;
      }
    }
  }

  // New tile lines follow the last tile line, or the board.
  std::vector<std::string> newTiles;
  // What is left are tiles that need a line but had none in the original, gathered from the top
  // row down, as in a new file.
  for (int r = 0; r < kHeight; ++r)
    for (int c = 0; c < kWidth; ++c) {
      const Cell cell{c, kHeight - 1 - r};
      if (needLines.count({c, cell.y}) && !tilesWritten.count({c, cell.y}))
        newTiles.push_back(TileLine(TileOf(level, cell)));
    }
  if (!newTiles.empty()) {
    size_t at = lastTileLine ? *lastTileLine : boardEnd ? *boardEnd : out.size();
    // The first tile lines in a file are set off from the board by a blank line; later ones join
    // the existing group.
    if (!lastTileLine) newTiles.insert(newTiles.begin(), "");
    out.insert(out.begin() + static_cast<long>(at), newTiles.begin(), newTiles.end());
  }
  // Teleporters beyond the lines the original had go at the very end. This comes after the tile
  // lines are inserted, so those still land at their recorded place.
  for (size_t k = teleportersWritten; k < level.teleporters.size(); ++k)
    out.push_back(TeleporterLine(level.teleporters[k]));

  std::string text;
  for (const std::string& line : out) text += line + "\n";
  return text;
}

}  // namespace sf
