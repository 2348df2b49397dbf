/*
 * Packs deliveries and mine links into bits, hashes a whole board state into a key, and explains
 * in words where two states part. The key is taken over the raw bytes, so whatever writes a state
 * must leave the same bytes for the same board, unused slots included. FirstDifference is the
 * readable counterpart: it walks the named fields in a fixed order and stops at the first that
 * differs.
 */
#include "solver/board_state.h"

#include <cstring>
#include <fmt/format.h>

namespace sf::solver {

// Stores one bit per delivery, eight to a byte, set for a negative kind and clear for others. With
// count at 10 and kind -1, it sets bit 2 of byte 1, adding 4. A full house returns false and stays
// unchanged, so the caller has to record the loss.
bool HouseState::Deliver(int kind) {
  if (count >= kMaxDeliveries) return false;
  uint8_t& byte = water[static_cast<size_t>(count / 8)];
  const uint8_t bit = static_cast<uint8_t>(1u << (count % 8));
  // Clearing the bit explicitly means the result does not depend on what the slot held before.
  byte = kind < 0 ? static_cast<uint8_t>(byte | bit) : static_cast<uint8_t>(byte & ~bit);
  ++count;
  return true;
}

// Each mine owns two bytes, low one first, which gives room for others 0 to 15. Mine 3 and other 9
// read bytes 6 and 7, where bit 9 is bit 1 of byte 7.
bool BoardState::Powers(int mine, int other) const {
  const int bits = minePowers[static_cast<size_t>(mine * 2)] | (minePowers[static_cast<size_t>(mine * 2 + 1)] << 8);
  return (bits >> other) & 1;
}

// Uses the layout that Powers reads and changes one direction only; the link from other back to
// mine is a separate bit.
void BoardState::SetPowers(int mine, int other, bool on) {
  uint8_t& byte = minePowers[static_cast<size_t>(mine * 2 + other / 8)];
  const uint8_t bit = static_cast<uint8_t>(1u << (other % 8));
  byte = on ? static_cast<uint8_t>(byte | bit) : static_cast<uint8_t>(byte & ~bit);
}

namespace {

// The running hash is shifted into each step, so the same words in another order give a different
// result.
uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  return h;
}

}  // namespace

// Padding and unused slots are hashed with the rest, so equal boards share a key only if those
// bytes agree too. Different boards could in principle collide, as with any hash.
StateKey KeyOf(const BoardState& s) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&s);
  constexpr size_t n = sizeof(BoardState);
  StateKey k{0x243f6a8885a308d3ull, 0x13198a2e03707344ull};
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t v;
    // Copying avoids reading the bytes through a pointer of another type or alignment.
    std::memcpy(&v, bytes + i, 8);
    k.a = Mix(k.a, v);
    // The second half has its own start value and alters each word first, so the two halves do not
    // simply repeat each other.
    k.b = Mix(k.b, v ^ 0xa4093822299f31d0ull);
  }
  // The 0 to 7 bytes left over go into a zeroed word: a size of 20 makes two full words and a tail
  // of 4. The tail is mixed in even when it is empty.
  uint64_t tail = 0;
  std::memcpy(&tail, bytes + i, n - i);
  k.a = Mix(k.a, tail);
  k.b = Mix(k.b, tail ^ 0x082efa98ec4e6c89ull);
  return k;
}

namespace {

std::string KindsText(const HouseState& h) {
  std::string out = "[";
  for (int i = 0; i < h.count; ++i) {
    if (i) out += ',';
    out += std::to_string(h.Delivery(i));
  }
  return out + "]";
}

std::string FieldsText(const TileState& t) {
  std::string out = "[";
  for (int i = 0; i < t.fieldCount; ++i) {
    const uint8_t f = t.field[static_cast<size_t>(i)];
    if (i) out += ',';
    out += (f & kFieldWater) ? "water" : "energy";
    if (f & kFieldOff) out += " (hidden)";
  }
  return out + "]";
}

}  // namespace

// Returns an empty string for equal states, otherwise one line with both values under the callers'
// names. Whole-game values come first, then tiles, houses, mines and worms, so later checks can
// rely on the earlier ones having agreed.
std::string FirstDifference(const LevelModel& level, const BoardState& a, const BoardState& b, const char* aName,
                            const char* bName) {
  if (a == b) return {};
  auto differ = [&](const std::string& what, const auto& x, const auto& y) {
    return fmt::format("{}: {} {} / {} {}", what, aName, x, bName, y);
  };
  auto tileName = [&](int t) {
    // Tiles are named by where they started, which stays the same when they move.
    return fmt::format("tile that started at ({})", LevelModel::CellName(level.tiles[static_cast<size_t>(t)].startCell));
  };
  if (a.won != b.won) return differ("won", int{a.won}, int{b.won});
  if (a.turn != b.turn) return differ("turnId", int{a.turn}, int{b.turn});
  if (a.placed != b.placed) return differ("towers placed (queue position)", int{a.placed}, int{b.placed});
  for (int t = 0; t < kTiles; ++t) {
    const TileState& x = a.tiles[static_cast<size_t>(t)];
    const TileState& y = b.tiles[static_cast<size_t>(t)];
    const std::string name = tileName(t);
    if (x.cell != y.cell)
      return differ(name + " cell", LevelModel::CellName(x.cell), LevelModel::CellName(y.cell));
    if (x.power != y.power) return differ(name + " powerLvl", int{x.power}, int{y.power});
    // The whole array is compared, slots past fieldCount included, while the text lists only the
    // counted ones.
    if (x.fieldCount != y.fieldCount || x.field != y.field) return differ(name + " fields", FieldsText(x), FieldsText(y));
    if (x.resource != y.resource) return differ(name + " resource (field index)", int{x.resource}, int{y.resource});
    if (x.blockersOff != y.blockersOff)
      return differ(name + " rocks cleared (bit per rock)", int{x.blockersOff}, int{y.blockersOff});
    if (x.bombs != y.bombs) return differ(name + " bomb clearings", int{x.bombs}, int{y.bombs});
    if (x.creepOn != y.creepOn) return differ(name + " active creep pieces", int{x.creepOn}, int{y.creepOn});
    if (x.creepOff != y.creepOff) return differ(name + " creep pieces held down", int{x.creepOff}, int{y.creepOff});
    if (x.towers != y.towers) return differ(name + " active player towers", int{x.towers}, int{y.towers});
    if (x.warp != y.warp) return differ(name + " warp gate opened", int{x.warp}, int{y.warp});
  }
  // The cells have all matched by now, so only the lookup built from them can differ.
  if (a.at != b.at) return "the map of cells to tiles (the cells agree)";
  // Only as many entries as the level has are examined; a difference in a later slot falls through
  // to the last line.
  for (size_t h = 0; h < level.houses.size(); ++h) {
    const HouseState& x = a.houses[h];
    const HouseState& y = b.houses[h];
    const std::string name = fmt::format("house {} on the {}", h, tileName(level.houses[h].tile));
    if (x.count != y.count || x.water != y.water) return differ(name + " currentResources", KindsText(x), KindsText(y));
    if (x.powered != y.powered) return differ(name + " powered", int{x.powered}, int{y.powered});
    if (x.creeped != y.creeped) return differ(name + " creeped", int{x.creeped}, int{y.creeped});
  }
  for (size_t m = 0; m < level.mines.size(); ++m) {
    const std::string name = fmt::format("mine {} on the {}", m, tileName(level.mines[m].tile));
    if (a.minePowered[m] != b.minePowered[m]) return differ(name + " powered", int{a.minePowered[m]}, int{b.minePowered[m]});
    for (size_t o = 0; o < level.mines.size(); ++o)
      if (a.Powers(static_cast<int>(m), static_cast<int>(o)) != b.Powers(static_cast<int>(m), static_cast<int>(o)))
        return differ(fmt::format("{} passed energy to mine {}", name, o), a.Powers(static_cast<int>(m), static_cast<int>(o)),
                      b.Powers(static_cast<int>(m), static_cast<int>(o)));
  }
  for (size_t w = 0; w < level.worms.size(); ++w) {
    const WormModel& wm = level.worms[w];
    const std::string name = fmt::format("worm {} (head started on the {})", w,
                                         tileName(level.wormPieceStart[static_cast<size_t>(wm.firstPiece)]));
    const WormState& x = a.worms[w];
    const WormState& y = b.worms[w];
    if (x.disabled != y.disabled) return differ(name + " blown away", int{x.disabled}, int{y.disabled});
    if (x.holds != y.holds) return differ(name + " bomb hits holding it", int{x.holds}, int{y.holds});
    if (x.found != y.found) return differ(name + " has found its tile", int{x.found}, int{y.found});
    if (x.prefDir != y.prefDir) return differ(name + " preferedMoveDir", int{x.prefDir}, int{y.prefDir});
    for (int p = 0; p < wm.pieces; ++p) {
      const size_t i = static_cast<size_t>(wm.firstPiece + p);
      // Pieces hold tile numbers, which are turned into cells for the reader; as the tiles' cells
      // already agree, both sides translate alike.
      if (a.wormPiece[i] != b.wormPiece[i])
        return differ(fmt::format("{} piece {} tile (cell now)", name, p),
                      LevelModel::CellName(a.tiles[a.wormPiece[i]].cell), LevelModel::CellName(b.tiles[b.wormPiece[i]].cell));
    }
  }
  // The message gives only the counts, so equal numbers here mean that the lists themselves
  // differ.
  if (a.targetCount != b.targetCount || a.targets != b.targets)
    return differ("worm targets claimed", int{a.targetCount}, int{b.targetCount});
  if (a.targetsTurn != b.targetsTurn) return differ("worm targets' turn", int{a.targetsTurn}, int{b.targetsTurn});
  if (a.toggled != b.toggled) return differ("toggle rocks flipped", int{a.toggled}, int{b.toggled});
  if (a.overflow != b.overflow) return differ("deliveries overflowed", int{a.overflow}, int{b.overflow});
  // Reached when the states compare unequal but no check above found the cause, for instance in a
  // house slot beyond the level's houses.
  return "bytes outside the named fields";
}

}  // namespace sf::solver
