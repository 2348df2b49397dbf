// What a level file says, as plain data: the level settings, the board's 20 tiles with their children in order, and
// the teleporters. The level parser fills it in; the scene builder walks it to make the level's nodes.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/math.h"

namespace sf {

namespace level {

constexpr int kWidth = 5;   // MAP_WIDTH
constexpr int kHeight = 4;  // MAP_HEIGHT

// Resource kinds, as houses require them and tiles hold them.
constexpr int kEnergy = 1;
constexpr int kWater = -1;

// Where something was written: 1-based line and byte column in the level file.
struct SourceLocation {
  int line = 0;
  int column = 0;
  bool operator==(const SourceLocation&) const = default;
};

// A board cell: x = 0..4 from left to right, y = 0..3 from bottom to top.
struct Cell {
  int x = 0;
  int y = 0;
  bool operator==(const Cell&) const = default;
};

// One child of one tile: the tile's cell and the child's place among the tile's children.
struct ContentRef {
  Cell cell;
  int child = 0;
  bool operator==(const ContentRef&) const = default;
};

// The settings object tagged "LVLmanager".
struct Settings {
  int level = 0;                                       // `level`: the level number
  std::string levelName;                               // `levelName`: the title of the level splash (UTF-8)
  bool loopTowers = false;                             // `loopTowers`: the queue repeats without end
  std::array<int, 5> towerPrefab{-1, -1, -1, -1, -1};  // `towerPrefab1`..`towerPrefab5`: tower kind id 0..5, -1 none
  bool edgeLoop = false;                               // `edgeLoop`: the board wraps around at its edges
  bool creepInterface = false;                         // `creepInterface`: the level runs in creep-interface mode
  std::array<std::optional<Cell>, 5> autoMoveTargets;  // `autoMoveTargets`: per queue place, a target tile or none
  std::string lesson;                                  // `lesson`: the card shown before the first turn, or empty
  SourceLocation where;                                // the `level` line
  SourceLocation loopTowersWhere;                      // the `loop-towers` line
  std::array<SourceLocation, 5> autoMoveWhere;         // each `auto-move` target as written
};

// A child tagged "House" carrying `HouseScript`.
struct House {
  std::vector<int> requiredResources;  // `requiredResources`: kEnergy or kWater each, in order
  int size = 0;                        // `size`: -1..3, picks the resource object made under the house
  bool creep = false;                  // `creep`: the house starts smothered by creep
  bool ignorResourceType = false;      // `ignorResourceType`: any kind counts; no markers
};

// A house that also carries `WarpSwitch`: full power opens a warp gate on its tile.
struct WarpSwitch {
  House house;             // the `HouseScript` values of the same object
  int warpZoneNumber = 0;  // `warpZoneNumber`: handed to the gate it opens
};

// A tower that comes with the level: a child tagged "Tower" carrying `TowerScript`.
struct Tower {
  int kind = 0;  // tower kind id 0..5 (arc, up, side, horizontal, vertical, bomb); only 0..2 are built at start
};

// A mine: a "Tower" child carrying `HouseScript`, `TowerScript` and `MineScript`; never built at start.
struct Mine {
  int patternKind = -1;  // the tower kind whose power pattern the mine spreads; -1: the mine pattern of towers.json
};

// A plain obstacle: a child tagged "Blocker".
struct Rocks {};

// A child named "toggleRocks" carrying `ToggleRocks`.
struct ToggleRocks {
  bool areBlocking = true;  // `areBlocking`: the rock blocks its tile at the start
};

// A child tagged "Blocker" carrying `EnemyCrystal`.
struct EnemyCrystal {};

// A creep piece: a child tagged "Creep" carrying `CreepSpreading`.
struct Creep {};

// A worm piece: a child tagged "Worm" carrying `Worm`. Pieces of one worm share a name.
struct Worm {
  std::string name;                  // the worm this piece belongs to, as written in the file
  int segment = 0;                   // 0 for the head, 1 for the piece right behind it, and so on to the tail
  bool isHead = false;               // `isHead`: segment == 0
  int turnOrder = 0;                 // `turnOrder` (heads): the listener order key
  int moveCount = 2;                 // `moveCount` (heads): steps tried per turn
  std::vector<ContentRef> segments;  // `segments` (heads): the body pieces in order, head to tail
};

// A child tagged "Strawberry" carrying `StrawberryScript`.
struct Strawberry {};

// A child carrying `WarpScript`.
struct WarpGate {
  int warpZoneNumber = 0;  // `warpZoneNumber`: the jump loads "LVLwarp" + this
};

// The authored resources: children tagged "EnergyField" and "WaterField".
struct EnergyField {};
struct WaterField {};

// An easter-egg stone carrying `Stoney`.
struct Stone {
  int finalNumber = 0;  // 1..4: its place in the final level's row of stones (`FinalLevelScript.ss`); 0: not one
};

// The final switch carrying `StoneySwitchScript`; its `finalscript` is the level's `FinalLevelScript`.
struct FinalSwitch {};

// Content kinds, in the order of the alternatives of Content::value.
enum class ContentKind {
  House, WarpSwitch, Tower, Mine, Rocks, ToggleRocks, EnemyCrystal, Creep, Worm, Strawberry, WarpGate, EnergyField,
  WaterField, Stone, FinalSwitch,
};

using ContentValue = std::variant<House, WarpSwitch, Tower, Mine, Rocks, ToggleRocks, EnemyCrystal, Creep, Worm,
                                  Strawberry, WarpGate, EnergyField, WaterField, Stone, FinalSwitch>;

// One child object of a tile.
struct Content {
  ContentValue value;
  SourceLocation where;  // where the file names it (a detail item, or the board picture's symbol)

  ContentKind kind() const { return static_cast<ContentKind>(value.index()); }
  template <class T>
  const T* as() const { return std::get_if<T>(&value); }
};

// One of the 20 tile objects.
struct Tile {
  Cell cell;                      // the cell the tile is placed in
  bool active = true;             // an inactive tile hides its cell
  std::vector<Content> children;  // its contents, in child order
  SourceLocation where;           // the tile's symbol in the board picture
};

// A `TeleporterScript` object, outside the board.
struct Teleporter {
  std::vector<Vec2> path;  // `path`: scene points in world units, in order; never empty
  SourceLocation where;
};

// The file's name for `ContentKind` values ("house", "warp-switch", ...).
const char* KindName(ContentKind kind);

}  // namespace level

// A whole level scene as the file describes it. Only a level without errors is ever handed out.
struct LevelDescription {
  std::string file;          // the file it came from, for messages
  level::Settings settings;  // the `LVLsettings` values
  // `Tileset.tiles`, in file order: rows[0] is the top row (y = 3), each row from left to right.
  std::array<std::array<level::Tile, level::kWidth>, level::kHeight> rows;
  std::vector<level::Teleporter> teleporters;  // teleporters, in file order

  // The tile in a cell; none outside the board.
  const level::Tile* TileAt(level::Cell cell) const;
  const level::Content* Find(level::ContentRef ref) const;
};

}  // namespace sf
