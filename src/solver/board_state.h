// BoardState: everything about a level in play that a later turn can read, as plain bytes: each tile's cell, kind,
// field objects, rocks, creep and towers; the houses' deliveries; the mines and their links; the worms; the toggle
// rocks' phase, the queue and the turn. It has no padding, so two states are equal exactly when their bytes are, and a
// search can recognise a state by a hash of its bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <type_traits>

#include "solver/level_model.h"

namespace sf::solver {

// A field object on a tile: its kind and whether it is shown.
inline constexpr uint8_t kFieldWater = 1;  // else energy
inline constexpr uint8_t kFieldOff = 2;    // inactive: eaten by a worm, hidden by creep

struct TileState {
  int8_t power = 0;         // `powerLvl`
  uint8_t cell = 0;         // the cell it occupies now
  uint8_t fieldCount = 0;   // field objects, in child order
  std::array<uint8_t, kMaxFields> field{};
  int8_t resource = -1;     // the field the tile calls its `resource`, or -1
  uint8_t blockersOff = 0;  // bit i: blocker i of the tile's model is inactive (cleared by a bomb)
  uint8_t creepOn = 0;      // active creep pieces
  uint8_t creepOff = 0;     // creep pieces a bomb holds down
  uint8_t towers = 0;       // active towers the player built here
  uint8_t bombs = 0;        // `disableObstacleCount`
  uint8_t warp = 0;         // a warp gate its switch opened here
  bool operator==(const TileState&) const = default;
};

struct HouseState {
  std::array<uint8_t, kMaxDeliveries / 8> water{};  // bit i: delivery i was water (else energy)
  uint8_t count = 0;                               // deliveries, `currentResources.size()`
  uint8_t powered = 0;
  uint8_t creeped = 0;
  bool operator==(const HouseState&) const = default;

  int Delivery(int i) const { return (water[static_cast<size_t>(i / 8)] >> (i % 8)) & 1 ? -1 : 1; }
  // False when the house has no room left (the delivery is not recorded).
  bool Deliver(int kind);
};

struct WormState {
  int8_t prefDir = 0;    // `preferedMoveDir`
  uint8_t found = 0;     // the head has found its tile (on the first turn it played)
  uint8_t disabled = 0;  // blown away by a bomb
  uint8_t holds = 0;     // `bombHolds`: bomb hits on its pieces that stand yet
  bool operator==(const WormState&) const = default;
};

struct BoardState {
  std::array<TileState, kTiles> tiles{};
  std::array<uint8_t, kTiles> at{};  // the tile in each cell
  std::array<HouseState, kMaxHouses> houses{};
  std::array<uint8_t, kMaxMines> minePowered{};
  std::array<uint8_t, kMaxMines * 2> minePowers{};  // per mine, a bit set of the mines it passed energy to
  std::array<WormState, kMaxWorms> worms{};
  std::array<uint8_t, kMaxWormPieces> wormPiece{};  // the tile each piece stands on
  std::array<uint8_t, 12> targets{};                // tiles the heads claimed this turn
  uint8_t targetCount = 0;
  int8_t targetsTurn = -1;
  uint8_t toggled = 0;  // toggle rocks have flipped an odd number of times
  uint8_t turn = 0;     // `turnId`
  uint8_t placed = 0;   // towers placed and not taken back: the queue's position
  uint8_t won = 0;
  uint8_t overflow = 0; // a house ran out of room for deliveries: the state is not exact any more
  bool operator==(const BoardState&) const = default;

  bool Powers(int mine, int other) const;
  void SetPowers(int mine, int other, bool on);
};

static_assert(std::has_unique_object_representations_v<BoardState>, "a board state is compared and hashed as bytes");

// A 128-bit hash of the state's bytes, which a search keeps instead of the states it has seen.
struct StateKey {
  uint64_t a = 0, b = 0;
  bool operator==(const StateKey&) const = default;
};
StateKey KeyOf(const BoardState& s);
struct StateKeyHash {
  size_t operator()(const StateKey& k) const { return static_cast<size_t>(k.a ^ (k.b * 0x9e3779b97f4a7c15ull)); }
};

// The first field in which two states differ, in words ("tile (2,1) powerLvl: 1 / -1"); empty when they are equal.
// `a` and `b` name the two sides.
std::string FirstDifference(const LevelModel& level, const BoardState& a, const BoardState& b, const char* aName = "model",
                            const char* bName = "game");

}  // namespace sf::solver
