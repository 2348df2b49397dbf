// Level files: what a good file reads into, every refusal with its place and message, and inputs that must not crash.
#include "content/level_parser.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/storage.h"

namespace sf {
namespace {

using namespace level;

// Parses level files and texts and compares the result with the level they should describe or with
// the exact errors. Good fixtures go through LoadGood and broken ones through LoadLevelFile, which
// puts the path in front of each message; texts built in place go to ParseLevel with a made-up
// file name. A result has either a level or errors, and the last test holds the parser to that on
// damaged input. Lines and columns count from 1, so an edit to a fixture or a text here can move
// the places that the tests expect.
const std::string kFixtures = std::string(SF_SOURCE_DIR) + "/tests/content/fixtures/";

// For a refused file each error becomes a test failure and an empty description is returned, so a
// level that is not there is never dereferenced. The calling test is not stopped and goes on with
// the empty description.
LevelDescription LoadGood(const std::string& name) {
  LevelParseResult r = LoadLevelFile(kFixtures + "good/" + name);
  for (const ContentError& e : r.errors) ADD_FAILURE() << e.ToString();
  EXPECT_TRUE(r.ok());
  return r.ok() ? *r.level : LevelDescription{};
}

// Lists the kinds in the order in which the tile holds its children, repeats included, so
// comparing two lists checks order and number as well.
std::vector<ContentKind> Kinds(const Tile& t) {
  std::vector<ContentKind> out;
  for (const Content& c : t.children) out.push_back(c.kind());
  return out;
}

TEST(LevelParser, ReadsEverySettingAndContentKind) {
  const LevelDescription d = LoadGood("all_kinds.lvl");
  const Settings& s = d.settings;
  EXPECT_EQ(s.level, 12);
  EXPECT_EQ(s.levelName, "Sampler: \"every\" kind, ünïcode");
  EXPECT_TRUE(s.loopTowers);
  EXPECT_TRUE(s.edgeLoop);
  EXPECT_TRUE(s.creepInterface);
  EXPECT_EQ(s.lesson, "mine");
  // The queue has five places; -1 marks an empty one, which may stand between filled ones.
  EXPECT_EQ(s.towerPrefab, (std::array<int, 5>{0, 1, -1, 3, 5}));
  // Targets are stored by queue place, and index 0 is the one that error messages call place 1. A
  // place without a target tests false.
  EXPECT_EQ(s.autoMoveTargets[0], (Cell{2, 1}));
  EXPECT_FALSE(s.autoMoveTargets[1]);
  EXPECT_EQ(s.autoMoveTargets[2], (Cell{4, 0}));
  EXPECT_FALSE(s.autoMoveTargets[3] || s.autoMoveTargets[4]);
  ASSERT_EQ(d.teleporters.size(), 1u);
  EXPECT_EQ(d.teleporters[0].path, (std::vector<Vec2>{{-2.5f, 2}, {2.75f, 2.1f}, {0, -2.4f}}));
  EXPECT_EQ(d.teleporters[0].where, (SourceLocation{9, 1}));

  // Rows run top to bottom as the picture shows them; every cell once.
  for (int r = 0; r < kHeight; ++r)
    for (int c = 0; c < kWidth; ++c) {
      // Row 0 is the top of the board, y = 3, and row 3 is the bottom, y = 0.
      EXPECT_EQ(d.rows[r][c].cell, (Cell{c, 3 - r}));
      EXPECT_EQ(d.rows[r][c].where, (SourceLocation{12 + r, 3 + 3 * c}));
      // Row 3, column 0 is the cell (0,0), the one hidden tile of this fixture.
      EXPECT_EQ(d.rows[r][c].active, !(r == 3 && c == 0));
    }

  using K = ContentKind;
  const auto at = [&](int x, int y) -> const Tile& { return *d.TileAt({x, y}); };
  // Ends the test here if the tile is wrong, because the next line takes children[0] and
  // dereferences as<House>() without a check.
  ASSERT_EQ(Kinds(at(0, 3)), (std::vector<K>{K::House}));
  const House& h = *at(0, 3).children[0].as<House>();
  EXPECT_EQ(h.requiredResources, (std::vector<int>{kEnergy, kWater}));
  EXPECT_EQ(h.size, 2);
  EXPECT_TRUE(h.creep);
  EXPECT_TRUE(h.ignorResourceType);
  // The house's place is in its tile line, at column 8, behind the seven characters of `(0,3): `.
  EXPECT_EQ(at(0, 3).children[0].where, (SourceLocation{18, 8}));

  ASSERT_EQ(Kinds(at(1, 3)), (std::vector<K>{K::WarpSwitch, K::EnergyField}));
  const WarpSwitch& ws = *at(1, 3).children[0].as<WarpSwitch>();
  EXPECT_EQ(ws.warpZoneNumber, 3);
  // A warp switch is one child of its tile and carries requirements, size and flags in a `house`
  // of its own.
  EXPECT_EQ(ws.house.requiredResources, (std::vector<int>{kEnergy, kEnergy}));
  EXPECT_EQ(ws.house.size, -1);
  EXPECT_FALSE(ws.house.creep || ws.house.ignorResourceType);

  ASSERT_EQ(Kinds(at(2, 3)), (std::vector<K>{K::Tower, K::EnergyField}));
  EXPECT_EQ(at(2, 3).children[0].as<Tower>()->kind, 2);
  ASSERT_EQ(Kinds(at(3, 3)), (std::vector<K>{K::Mine}));
  EXPECT_EQ(at(3, 3).children[0].as<Mine>()->patternKind, 1);
  EXPECT_EQ(Kinds(at(4, 3)), (std::vector<K>{K::Rocks}));
  // The place of these rocks is their symbol in the board picture: top row, fifth tile, column 3 +
  // 3 * 4 = 15.
  EXPECT_EQ(at(4, 3).children[0].where, (SourceLocation{12, 15}));

  ASSERT_EQ(Kinds(at(1, 2)), (std::vector<K>{K::ToggleRocks}));
  EXPECT_TRUE(at(1, 2).children[0].as<ToggleRocks>()->areBlocking);
  ASSERT_EQ(Kinds(at(2, 2)), (std::vector<K>{K::ToggleRocks, K::WaterField}));
  EXPECT_FALSE(at(2, 2).children[0].as<ToggleRocks>()->areBlocking);
  EXPECT_EQ(Kinds(at(3, 2)), (std::vector<K>{K::EnemyCrystal}));
  EXPECT_EQ(Kinds(at(1, 1)), (std::vector<K>{K::Strawberry, K::EnergyField}));
  ASSERT_EQ(Kinds(at(2, 1)), (std::vector<K>{K::WarpGate}));
  EXPECT_EQ(at(2, 1).children[0].as<WarpGate>()->warpZoneNumber, 2);
  ASSERT_EQ(Kinds(at(3, 1)), (std::vector<K>{K::Stone, K::EnergyField, K::WaterField}));
  // This stone has finalNumber 0, while the four in the top row of final.lvl have 1 to 4.
  EXPECT_EQ(at(3, 1).children[0].as<Stone>()->finalNumber, 0);
  EXPECT_EQ(Kinds(at(4, 1)), (std::vector<K>{K::Creep}));
  EXPECT_EQ(Kinds(at(0, 0)), (std::vector<K>{K::Rocks}));  // an inactive tile keeps its contents
  EXPECT_TRUE(at(1, 0).children.empty());
  EXPECT_EQ(Kinds(at(3, 0)), (std::vector<K>{K::EnergyField}));
  EXPECT_EQ(Kinds(at(4, 0)), (std::vector<K>{K::WaterField}));

  // The worm: head on the right edge, its body across the wrap and down the left edge.
  ASSERT_EQ(Kinds(at(4, 2)), (std::vector<K>{K::Worm, K::EnergyField}));
  const Worm& head = *at(4, 2).children[0].as<Worm>();
  EXPECT_TRUE(head.isHead);
  EXPECT_EQ(head.name, "A");
  EXPECT_EQ(head.turnOrder, 2);
  EXPECT_EQ(head.moveCount, 1);
  // A reference is a cell and an index into that cell's children. From the head at (4,2) the chain
  // wraps to (0,2), which needs the edge-loop setting checked above, and then goes down to (0,1).
  ASSERT_EQ(head.segments, (std::vector<ContentRef>{{{0, 2}, 0}, {{0, 1}, 0}}));
  const Worm& tail = *d.Find(head.segments[1])->as<Worm>();
  EXPECT_FALSE(tail.isHead);
  // The list is indexed from 0 but segments are numbered from 1, so segments[1] is segment 2. The
  // head holds the list of pieces; this piece's own list is empty.
  EXPECT_EQ(tail.segment, 2);
  EXPECT_EQ(tail.moveCount, 2);
  EXPECT_TRUE(tail.segments.empty());
}

TEST(LevelParser, ReadsTheFinalLevelsStonesAndDefaults) {
  const LevelDescription d = LoadGood("final.lvl");
  EXPECT_EQ(d.settings.levelName, "");
  EXPECT_FALSE(d.settings.loopTowers || d.settings.edgeLoop || d.settings.creepInterface);
  EXPECT_EQ(d.settings.towerPrefab, (std::array<int, 5>{1, -1, -1, -1, -1}));
  // The final stones fill x = 0 to 3 of the top row and are numbered from 1, so x = 0 holds number
  // 1 and x = 3 holds number 4.
  for (int x = 0; x < 4; ++x) EXPECT_EQ(d.TileAt({x, 3})->children[0].as<Stone>()->finalNumber, x + 1);
  // Here the field comes before the piece, the other way round from the tiles of all_kinds.lvl, so
  // children[0] is not the piece on every tile.
  EXPECT_EQ(Kinds(*d.TileAt({1, 1})), (std::vector<ContentKind>{ContentKind::EnergyField, ContentKind::FinalSwitch}));
  EXPECT_EQ(d.TileAt({2, 1})->children[0].as<Mine>()->patternKind, -1);
  EXPECT_EQ(d.TileAt({3, 1})->children[0].as<Tower>()->kind, 5);
}

TEST(LevelParser, ReadsAnyLineEndsAndAByteOrderMark) {
  for (const char* end : {"\n", "\r\n", "\r"}) {
    SCOPED_TRACE(end == std::string("\r") ? "CR" : end == std::string("\n") ? "LF" : "CRLF");
    // The byte order mark stands directly in front of `level`, so it has to be skipped for the
    // first setting to be recognised.
    std::string text = std::string("\xEF\xBB\xBFlevel 1") + end + "board" + end;
    // `.+` is a tile with a field and no piece, so the fifth tile of each row has exactly one
    // child.
    for (int r = 0; r < 4; ++r) text += std::string("  .. .. .. .. .+") + end;
    text += std::string("end") + end + "(0,0): bogus" + end;
    LevelParseResult r = ParseLevel(text, "ends.lvl");
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0].line, 8) << "lines are counted the same: " << r.errors[0].ToString();
    // Without its last line the same text is a good level, so now the places of its tiles can be
    // checked.
    r = ParseLevel(text.substr(0, text.rfind("(0,0)")), "ends.lvl");
    // An accepted level has no errors[0]; this is sound because gtest evaluates the streamed
    // message only when the assertion fails.
    ASSERT_TRUE(r.ok()) << r.errors[0].ToString();
    EXPECT_EQ(r.level->rows[0][4].where, (SourceLocation{3, 15}));
    EXPECT_EQ(r.level->rows[0][4].children.size(), 1u);
  }
}

// The full example of README.md is a level the game reads.
TEST(LevelParser, TheDocumentedExampleIsAGoodLevel) {
  const std::string doc = *Storage::ReadFile(std::string(SF_SOURCE_DIR) + "/README.md");
  // Takes the first `lvl` block. The opening fence with its line end is seven characters, so the
  // level starts at start + 7 and is end - start - 7 long.
  const size_t start = doc.find("```lvl\n");
  ASSERT_NE(start, std::string::npos);
  const size_t end = doc.find("```", start + 7);
  LevelParseResult r = ParseLevel(doc.substr(start + 7, end - start - 7), "example.lvl");
  for (const ContentError& e : r.errors) ADD_FAILURE() << e.ToString();
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.level->settings.levelName, "Glass Bridges");
  EXPECT_EQ(r.level->TileAt({2, 2})->children[0].as<Worm>()->segments, (std::vector<ContentRef>{{{3, 2}, 0}}));
}

// One broken fixture per refusal: the level is refused with exactly this message at exactly this place.
TEST(LevelParser, RefusesBrokenLevelsWithPlaceAndReason) {
  // `file` is a fixture's name without its extension, and `error` is what follows the path: line,
  // column and reason. A column can be traced from the picture: in glyph_needs_line, (3,0) is the
  // fourth tile of its row, at 3 + 3 * 3 = 12. The LVL7 fixture depends on its name, since its
  // error is that the name and the level number inside disagree.
  const struct {
    const char* file;
    const char* error;
  } cases[] = {
      {"rows_three", "8:1: the board has four rows of five tiles; this one has 3 rows"},
      {"row_six", "7:3: a board row has five tiles; this one has 6"},
      {"cell_twice", "12:1: (2,3) is described twice; the first is at line 11"},
      {"cell_outside", "12:1: a cell's x is 0 to 4, not '5'"},
      {"unknown_kind",
       "11:8: unknown content kind 'hose': expected house, warp-switch, tower, mine, rocks, "
       "toggle-rocks, enemy-crystal, creep, worm, strawberry, warp-gate, energy, water, stone or "
       "final-switch"},
      {"unknown_queue_tower",
       "2:12: unknown tower kind 'laser': expected arc, up, side, horizontal, vertical or "
       "bomb, or '-'"},
      {"unknown_level_tower",
       "12:14: unknown tower kind 'laser': expected arc, up, side, horizontal, vertical or bomb"},
      {"requirement", "11:22: a requirement is E (energy) or W (water), not 'X'"},
      {"worm_chain",
       "13:8: worm A: segment 1 at (2,0) is not next to the head at (0,0); a worm's pieces form a "
       "chain of neighbouring tiles"},
      {"worm_no_head", "12:8: worm A has no head: write 'worm A head' on the tile in front of segment 1"},
      {"worm_order", "12:26: order is 0 to 1000, not '-1'"},
      {"loop_no_tower",
       "2:1: loop-towers repeats the queue, but the queue has no tower: name at least one in "
       "'towers'"},
      {"unclosed_quote", "2:6: the quoted text that starts here has no closing '\"'"},
      {"missing_colon", "11:7: expected ':' after the cell, then what stands on the tile: (2,3): house needs=E"},
      {"unknown_symbol",
       "7:12: unknown tile symbol 'Q': the first character shows what stands on the tile, one of "
       ". H S T M R ^ v X c W w s @ o F"},
      {"unknown_key", "11:22: a house has no 'sise' key: expected needs=, size=, creep or any-kind"},
      {"unknown_setting",
       "3:1: unknown setting 'colour': expected level, name, towers, loop-towers, edge-loop, "
       "creep-interface, auto-move, lesson, teleporter, board or a tile line like '(2,1): house'"},
      {"unknown_lesson",
       "3:8: unknown lesson 'sliding': expected arc, up, side, slide-row, slide-column, mine, bomb, creep, worm, "
       "toggle-rocks, warp, crystal, edge-loop, loop-towers, rocket, auto-move"},
      {"bad_number", "11:27: size is a whole number, not 'two'"},
      {"number_range", "11:27: size is -1 to 3, not '7'"},
      {"duplicate_key", "11:29: size is given twice"},
      {"duplicate_setting", "3:1: level is given twice; the first is at line 1"},
      {"flag_value", "11:22: creep is a flag: write it without '='"},
      {"glyph_mismatch", "5:9: the board shows 'R.' at (2,3), but the tile holds house: expected 'H.'"},
      {"glyph_needs_line", "8:12: 'H.' at (3,0) is a house; say which in a line like (3,0): house needs=E"},
      {"no_end", "4:1: the board has no 'end' line after its rows"},
      {"no_board", "1:1: the level has no board: expected 'board', four rows of five tile symbols, and 'end'"},
      {"no_level", "1:1: the level has no number: expected a line 'level N'"},
      {"LVL7", "1:1: this file is LVL7.lvl, so it describes level 7, not level 8"},
      {"final_stones",
       "8:12: the final switch needs a row of four stones, 'stone final=1' to 'final=4'; missing: "
       "1, 2, 3, 4"},
      {"two_fields", "12:23: (2,1) already has an energy field"},
      {"bad_utf8", "2:6: the name is not valid UTF-8 text"},
      {"teleporter_no_path", "12:1: a teleporter needs the points of its path: teleporter (-1.5,0.6) (1.5,0.6)"},
      {"warp_gate_zone", "12:8: a warp-gate needs the number of its warp level: warp-gate zone=1"},
      {"auto_move_house",
       "3:17: auto-move target (2,3) of queue place 2 holds a house: a tower can never be built there"},
      {"auto_move_hidden",
       "3:11: auto-move target (0,0) of queue place 1 is hidden: a tower can never be built there"},
  };
  for (const auto& c : cases) {
    const std::string path = kFixtures + "broken/" + c.file + ".lvl";
    LevelParseResult r = LoadLevelFile(path);
    EXPECT_FALSE(r.level) << c.file;
    std::vector<std::string> got;
    for (const ContentError& e : r.errors) got.push_back(e.ToString());
    // The whole list is compared, so a further error that merely follows from the first one fails
    // the case too.
    EXPECT_EQ(got, std::vector<std::string>{path + ":" + c.error}) << c.file;
  }
}

TEST(LevelParser, ReportsEveryErrorOfAFileInLineOrder) {
  const std::string text =
      "level 1\n"
      "(9,9): energy\n"
      "towers arc laser\n"
      "board\n"
      "  .. .. .. .. ..\n"
      "end\n";
  LevelParseResult r = ParseLevel(text, "many.lvl");
  ASSERT_FALSE(r.ok());
  std::vector<std::string> got;
  for (const ContentError& e : r.errors) got.push_back(e.ToString());
  EXPECT_EQ(got, (std::vector<std::string>{
                     "many.lvl:2:1: a cell's x is 0 to 4, not '9'",
                     "many.lvl:3:12: unknown tower kind 'laser': expected arc, up, side, horizontal, vertical or "
                     "bomb, or '-'",
                     "many.lvl:6:1: the board has four rows of five tiles; this one has 1 row",
                 }));
}

TEST(LevelParser, AWormMayNotReachAcrossTheEdgeOfABoardThatDoesNotWrap) {
  std::string text =
      "level 1\nboard\n  .. .. .. .. ..\n  .. .. .. .. ..\n  .. .. .. .. ..\n  W. .. .. .. w.\nend\n"
      "(0,0): worm B head\n(4,0): worm B 1\n";
  // x = 0 and x = 4 are neighbours only where rows wrap, so the same worm is refused here and
  // accepted below, once edge-loop stands in front of the text.
  const LevelParseResult flat = ParseLevel(text, "w.lvl");
  ASSERT_EQ(flat.errors.size(), 1u);
  EXPECT_NE(flat.errors[0].message.find("segment 1 at (4,0) is not next to the head at (0,0)"), std::string::npos);
  EXPECT_TRUE(ParseLevel("edge-loop\n" + text, "w.lvl").ok());
}

// Random bytes, every truncation and single-byte damage of the good files: each input is either read or refused
// with errors that point inside the file; none crashes (the sanitizer build watches).
TEST(LevelParser, NeverCrashesOnDamagedInput) {
  // The fixed seed gives the same inputs on every run, so a failure can be repeated.
  std::mt19937 rng(12345);
  std::vector<std::string> inputs;
  for (int i = 0; i < 300; ++i) {
    std::string s(static_cast<size_t>(rng() % 400), '\0');
    for (char& c : s) c = static_cast<char>(rng() % 256);
    inputs.push_back(std::move(s));
  }
  // These are characters that level files are written with, so the strings drawn from them come
  // closer to real lines than raw bytes do.
  const std::string alphabet = "().:;=,#\"\\ \n\t-+~*^vHSTMRXcWwso@F0123456789EWabcdefghijklmnopqrstuvwxyz";
  for (int i = 0; i < 300; ++i) {
    std::string s(static_cast<size_t>(rng() % 300), ' ');
    for (char& c : s) c = alphabet[rng() % alphabet.size()];
    inputs.push_back(std::move(s));
  }
  for (const char* name : {"good/all_kinds.lvl", "good/final.lvl"}) {
    const std::string good = *Storage::ReadFile(kFixtures + name);
    // Runs from the empty text up to the whole file, hence the `<=`.
    for (size_t n = 0; n <= good.size(); ++n) inputs.push_back(good.substr(0, n));
    for (int i = 0; i < 500; ++i) {
      std::string s = good;
      // The new byte can happen to equal the old one, so an unchanged file may be among the
      // inputs; being read is as good an outcome as being refused.
      s[rng() % s.size()] = static_cast<char>(rng() % 256);
      inputs.push_back(std::move(s));
    }
  }
  for (const std::string& in : inputs) {
    LevelParseResult r = ParseLevel(in, "fuzz.lvl");
    // Fails both for a level that comes with errors and for a refusal that gives no reason.
    ASSERT_NE(r.ok(), !r.errors.empty());
    // Lines end in LF, CRLF or a lone CR.
    int lines = 1;
    // A CR counts only when no LF follows it, so CRLF adds one line and not two. A line end that
    // closes the input opens one more, empty line, and an error may be placed there.
    for (size_t i = 0; i < in.size(); ++i)
      lines += in[i] == '\n' || (in[i] == '\r' && (i + 1 == in.size() || in[i + 1] != '\n'));
    for (const ContentError& e : r.errors) {
      ASSERT_LE(e.line, lines) << e.ToString();
      ASSERT_GE(e.line, e.column > 0 ? 1 : 0) << e.ToString();
    }
  }
}

}  // namespace
}  // namespace sf
