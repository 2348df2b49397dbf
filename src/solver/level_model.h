// LevelModel: what never changes while a level is played, in the compact form the turn model works on: the 20 tiles
// with what each carries from the level file, the houses, mines, toggle rocks, worms and creep, the queue and the
// tower kinds. Tiles are numbered by their place in the board's rows (0 is the top row's left tile), as the board's
// snapshot for undo numbers them; a tile keeps its number when a shift moves it to another cell.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "content/game_settings.h"
#include "content/tower_kinds.h"

namespace sf {

struct LevelDescription;

namespace solver {

inline constexpr int kWidth = 5;
inline constexpr int kHeight = 4;
inline constexpr int kTiles = kWidth * kHeight;
// What one board state has room for; a level beyond these is refused with a message.
inline constexpr int kMaxHouses = 16;
inline constexpr int kMaxMines = 16;
inline constexpr int kMaxWorms = 6;
inline constexpr int kMaxWormPieces = kTiles;
inline constexpr int kMaxBlockers = 8;    // rocks, crystals and toggle rocks on one tile
inline constexpr int kMaxFields = 4;      // field objects on one tile at once
inline constexpr int kMaxDeliveries = 64; // kinds a house records
inline constexpr int kQueueCap = 25;      // boxes of a looping queue

// A cell as one number, x + 5 y.
inline constexpr int CellIndex(int x, int y) { return x + kWidth * y; }
inline constexpr int CellX(int cell) { return cell % kWidth; }
inline constexpr int CellY(int cell) { return cell / kWidth; }

struct Offset {
  int x = 0, y = 0;  // from the tile at (tx, ty) it names (tx + x, ty - y)
};
using Pattern = std::vector<Offset>;

struct KindModel {
  Pattern power;
  int shiftX = 0, shiftY = 0;
  Pattern bomb;
  bool shifts() const { return shiftX != 0 || shiftY != 0; }
};

// Something on a tile that power changes reach, in the tile's child order.
struct Receiver {
  enum class Kind : uint8_t { House, WarpSwitch, Mine };
  Kind kind = Kind::House;
  int index = 0;  // into houses or mines
};

struct BlockerModel {
  enum class Kind : uint8_t { Rocks, Crystal, Toggle };
  Kind kind = Kind::Rocks;
  bool blockingAtStart = true;  // a toggle rock's `areBlocking` at the start
};

struct TileModel {
  int startCell = 0;
  bool active = true;                  // a hidden tile stays hidden wherever a shift takes it
  std::vector<Receiver> receivers;     // houses, warp switches and mines, in child order
  int house = -1;                      // the first house that is not a warp switch (what GetHouse finds in play)
  int houseAtStart = -1;               // the first house of any kind (warp switches stand until the first frame)
  int mine = -1;
  int levelTower = -1;                 // kind of a tower that comes with the level, or -1
  std::vector<BlockerModel> blockers;  // in child order
  std::vector<int> fields;             // authored fields in child order: 1 energy, -1 water
  int creep = 0;                       // creep pieces the level puts here
  bool warpGate = false;               // an authored warp gate
};

struct HouseModel {
  int tile = 0;
  std::vector<int> required;  // kinds, in order
  int size = 0;
  bool creep = false;         // starts smothered
  bool ignoreKind = false;
  bool warpSwitch = false;
  // The house shows markers once it has started: one per requirement, for one to three requirements.
  bool markers() const { return !ignoreKind && !required.empty() && required.size() <= 3; }
};

struct MineModel {
  int tile = 0;
  Pattern pattern;
};

struct WormModel {
  int firstPiece = 0;  // into the board state's worm pieces: the head, then its segments in order
  int pieces = 1;
  int turnOrder = 0;
  int moveCount = 2;
};

class LevelModel {
 public:
  // Builds the model of a level; nullopt and `error` when the level is beyond what the board state holds.
  static std::optional<LevelModel> Build(const LevelDescription& level, const TowerKinds& kinds, std::string* error);

  int levelNumber = 0;
  bool edgeLoop = false;
  bool creepInterface = false;
  bool loopTowers = false;
  std::array<TileModel, kTiles> tiles;
  std::vector<HouseModel> houses;  // in the game manager's order (the scene's order)
  std::vector<MineModel> mines;
  std::vector<WormModel> worms;    // in the order their turns run: by turnOrder, then as the scene makes them
  int wormPieces = 0;
  std::vector<int> wormPieceStart; // start tile of every piece
  std::vector<int> pieceWorm;      // the worm of every piece
  std::array<KindModel, kTowerKindCount> kinds;
  std::vector<int> queue;          // tower kinds the queue hands out, in order (25 boxes for a looping queue)
  std::vector<int> toggleTiles;    // tiles holding a toggle rock, for telling whether there are any
  // The manager's cascade times (levels/game.json): they decide whether a spent bomb still stands when its turn runs.
  float delayPowerFx = 0.4f;
  float delayPowerLargeFx = 0.5f;
  // The file's `auto-move` targets: per tower order number, the tile its tower flies to by itself, or -1; only the
  // game's auto-move level plays them.
  std::array<int, 5> autoMoveTiles{-1, -1, -1, -1, -1};
  bool autoMove = false;

  // What the game's settings (levels/game.json) decide for this level: the cascade times, and whether it is the
  // level whose towers fly to their auto-move targets.
  void PlayBy(const GameSettings& game);

  // The tile that starts in a cell (-1 outside the board).
  int TileStartingAt(int x, int y) const;
  // A cell's name in run syntax: "2,1".
  static std::string CellName(int cell);
};

}  // namespace solver
}  // namespace sf
