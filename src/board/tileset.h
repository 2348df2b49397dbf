// Tileset: the board of 5 x 4 cells. It places its tiles in their cells at start-up, answers cell lookups (with or
// without wrap-around at the edges), runs power cascades over patterns of tiles and slides rows and columns.
#pragma once

#include <vector>

#include "board/tower_script.h"
#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace sf {

class Node;
class Tile;
class ToggleRocks;

class Tileset : public Behaviour {
 public:
  static constexpr int MAP_WIDTH = 5;
  static constexpr int MAP_HEIGHT = 4;
  static constexpr float kCellSize = 1.2f;
  using PowerOffset = TowerScript::PowerOffset;

  // One row of the level's tile objects.
  struct TileRow {
    std::vector<Ref<Node>> row;
  };

  std::vector<TileRow> tiles;                 // level data: the 20 tile objects as four rows of five
  std::vector<Ref<sf::ToggleRocks>> allRocks;    // every toggle rock below the board, collected at start-up
  std::vector<Ref<Tile>> allTiles;            // every tile, in the order of `tiles`
  Ref<Tile> map[MAP_WIDTH][MAP_HEIGHT];       // the tile that occupies each cell now
  Vec3 startTilePos[MAP_WIDTH][MAP_HEIGHT];   // the world position of each cell
  float tileSize = kCellSize;
  bool initialized = false;
  bool edgeLoop = false;
  std::vector<Ref<Tile>> willPowerTiles;

  // Before the board's first frame: start-up (a lookup may have run it earlier; then only the rows are read again).
  void Start() override;

  void RebuildTileMap();
  // The world position of a cell's centre: cells lie kCellSize apart, the bottom-left one centred at (-2.3, -1.9).
  static Vec3 CellCentre(int x, int y);
  int GridX(float wx) const;
  int GridY(float wy) const;
  // Integer arguments name a cell, float arguments a world position.
  Tile* GetTileAt(int x, int y, bool allowWrap = true);
  Tile* GetTileAt(float wx, float wy, bool allowWrap = true);
  Tile* GetTileAt(Vec3 position, bool allowWrap = true);
  bool hasRocks() const { return !allRocks.empty(); }

  // Changes the power of the pattern's tiles from `startTile`; returns the seconds the cascade takes.
  float ChangeTilesPower(TowerScript* tower, Tile* startTile, int powerChange, const std::vector<PowerOffset>& offsets);
  // Build preview: every tile shows whether a tower can be built on it, or shows nothing again.
  void StartBuilding();
  void CancelBuilding();
  // Adds to `rocks` the enemy crystals the tower's power would reach from `startTile`, following every mine in reach.
  std::vector<Node*>& WillPowerRocks(std::vector<Node*>& rocks, Tile* startTile, TowerScript* tower);
  // Flips every toggle rock at once for the tiles' queries; the rocks show it `delay` seconds later.
  void ToggleRocks(float delay);

  // Slides `from`'s row by shiftX cells, or else its column by shiftY cells, wrapping round the edges.
  void ShiftTiles(Tile* from, int shiftX, int shiftY);

 private:
  void StartUp();
  void WillPowerFrom(std::vector<Node*>& rocks, Tile* from, TowerScript* tower);
  void ShowToggledRocks();
  Routine ShowToggledRocksAfter(float delay);
  void ShiftOne(Tile* t, Vec3 wrapOut, Vec3 wrapIn, Vec3 target, bool wraps);
  bool startingUp_ = false;
};

}  // namespace sf
