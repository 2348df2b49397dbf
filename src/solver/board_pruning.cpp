#include "solver/board_pruning.h"

#include <algorithm>

namespace sf::solver {

BoardPruning::BoardPruning(const LevelModel& level) : level_(level) {
  for (size_t h = 0; h < level.houses.size(); ++h) {
    const HouseModel& hm = level.houses[h];
    Needs& n = required_[h];
    if (!hm.markers()) {
      n.any = static_cast<uint8_t>(hm.required.size());
      continue;
    }
    for (int k : hm.required) ++(k < 0 ? n.water : n.energy);
  }
}

BoardPruning::Needs BoardPruning::Open(size_t house, const HouseState& hs) const {
  const Needs& req = required_[house];
  Needs open;
  if (req.any > 0) {
    open.any = static_cast<uint8_t>(std::max(0, req.any - hs.count));
    return open;
  }
  int energy = 0, water = 0;
  for (int i = 0; i < hs.count; ++i) ++(hs.Delivery(i) < 0 ? water : energy);
  open.energy = static_cast<uint8_t>(std::max(0, req.energy - energy));
  open.water = static_cast<uint8_t>(std::max(0, req.water - water));
  return open;
}

PackedKey BoardPruning::Key(const BoardState& s) const {
  BoardState k = s;
  // A worm's claims last for the turn that made them: the next turn's first worm forgets them before it looks.
  k.targets = {};
  k.targetCount = 0;
  k.targetsTurn = -1;
  // A house is lit by how many of each kind it still lacks, whatever the order they came in; once lit it stays lit
  // (deliveries only add, and creep passes a lit house by).
  for (size_t h = 0; h < level_.houses.size(); ++h) {
    HouseState& hs = k.houses[h];
    if (hs.powered) {
      hs.water = {};
      hs.count = 0;
      continue;
    }
    const Needs& req = required_[h];
    const Needs open = Open(h, hs);
    hs.water = {};
    if (req.any > 0) {
      hs.count = static_cast<uint8_t>(req.any - open.any);
      continue;
    }
    const int energy = req.energy - open.energy, water = req.water - open.water;
    hs.count = 0;
    for (int i = 0; i < energy; ++i) hs.Deliver(1);
    for (int i = 0; i < water; ++i) hs.Deliver(-1);
  }
  const StateKey key = KeyOf(k);
  return BoardTable<char>::Pack(key.a, key.b);
}

int BoardPruning::TowersLeft(const BoardState& s, int towers) const {
  int n = 0;
  for (size_t i = s.placed; i < level_.queue.size() && n < towers; ++i) {
    const int kind = level_.queue[i];
    if (kind < 0) break;
    if (!level_.kinds[static_cast<size_t>(kind)].power.empty()) ++n;
  }
  return n;
}

bool BoardPruning::CannotWin(const BoardState& s, int towers) const {
  if (s.won) return false;
  if (level_.houses.empty()) return true;
  // The kinds of power any later delivery can carry: a tower takes its tile's kind, a mine its own tile's (energy
  // when its tile has none), and a tile's kind comes only from such power.
  bool energy = false, water = false;
  for (int t = 0; t < kTiles; ++t) {
    const TileModel& tm = level_.tiles[static_cast<size_t>(t)];
    if (!tm.active) continue;
    const int power = s.tiles[static_cast<size_t>(t)].power;
    energy |= power > 0 || (power == 0 && tm.mine >= 0);
    water |= power < 0;
  }
  // A drop's cascade reaches each tile of its pattern once, and a mine spreads once, when it is first lit (it stays
  // lit): the deliveries one house can still get.
  int reach = TowersLeft(s, towers);
  for (size_t m = 0; m < level_.mines.size(); ++m) reach += s.minePowered[m] ? 0 : 1;
  for (size_t h = 0; h < level_.houses.size(); ++h) {
    const HouseModel& hm = level_.houses[h];
    const HouseState& hs = s.houses[h];
    if (hm.warpSwitch || hs.powered) continue;
    // A house with markers under creep stays dark: its markers count for nothing while it is smothered, and creep
    // never leaves a house.
    if (required_[h].any == 0 && hs.creeped && hm.markers()) return true;
    const Needs open = Open(h, hs);
    const int deliveries = open.energy + open.water + open.any;
    if (deliveries == 0) continue;
    if ((open.energy > 0 && !energy) || (open.water > 0 && !water) || (open.any > 0 && !energy && !water)) return true;
    if (deliveries > reach) return true;
  }
  return false;
}

}  // namespace sf::solver
