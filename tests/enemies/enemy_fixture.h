// Levels with creep and worms, written as level text (PlayText) and played through the pointer and the turn cycle,
// with the game's own tower kinds. The board is read back through the run's JSON (`creep`, `worms`, `tiles`, `houses`).
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "enemies/creep_spreading.h"
#include "enemies/worm.h"
#include "flow/play_fixture.h"

namespace sf::test {

using Cells = std::vector<std::pair<int, int>>;

class EnemyFixture : public PlayFixture {
 public:
  EnemyFixture() {
    towerKinds = TowerData();
    RegisterBoardTemplates(world.templates(), play.game, towerKinds);
  }

  nlohmann::json State() const { return runner.Snapshot(); }
  Tile* TileAt(int x, int y) const { return gm()->session().tileset()->GetTileAt(x, y, false); }

  // The cells under creep, top row first.
  Cells CreepCells() const {
    Cells out;
    const nlohmann::json state = State();
    for (const auto& c : state["creep"]) out.emplace_back(c["x"], c["y"]);
    return out;
  }
  // Every worm's cells, head first, in the order the worms crawl.
  std::vector<Cells> WormCells() const {
    std::vector<Cells> out;
    const nlohmann::json state = State();
    for (const auto& w : state["worms"]) {
      Cells cells;
      for (const auto& p : w["pieces"]) cells.emplace_back(p["x"], p["y"]);
      out.push_back(cells);
    }
    return out;
  }
  template <class T>
  T* On(int x, int y) const {
    for (Node* c : TileAt(x, y)->node()->children())
      if (T* t = c->GetComponent<T>(); t && !c->destroyed()) return t;
    return nullptr;
  }
  int CreepPiecesOn(int x, int y) const {
    int n = 0;
    for (Node* c : TileAt(x, y)->node()->children())
      if (c->CompareTag(tag::kCreep) && c->activeSelf()) ++n;
    return n;
  }
  // The tile shows a field a tower could stand in.
  bool ShowsField(int x, int y) const {
    const Node* r = TileAt(x, y)->resource.get();
    return r && r->activeInHierarchy();
  }
};

}  // namespace sf::test
