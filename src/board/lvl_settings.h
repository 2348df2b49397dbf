// LVLsettings: a level's own settings (number, title, tower queue, edge wrap, creep interface, lesson), carried by the
// object tagged "LVLmanager" in every level scene.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/object.h"

namespace sf {

class Tile;

class LVLsettings : public Behaviour {
 public:
  int level = 0;
  std::string levelName;
  bool loopTowers = false;  // the tower queue repeats without end
  // For queue places 1 to 5, an index into towerPrefabs; -1 means no tower.
  int towerPrefab1 = -1, towerPrefab2 = -1, towerPrefab3 = -1, towerPrefab4 = -1, towerPrefab5 = -1;
  std::vector<std::string> towerPrefabs;  // the tower templates this level can hand out
  std::vector<Ref<Tile>> tiles;           // carried with the level, not read by the game
  int allTowers = 0;                      // towers the level hands out
  bool edgeLoop = false;
  bool creepInterface = false;
  std::array<Ref<Tile>, 5> autoMoveTargets;
  std::string lesson;  // the card that teaches this level's new piece, shown once before the first turn; empty: none

  // At creation: counts the towers the level hands out.
  void Awake() override;
  // Before the first frame: shows the edge-wrap decoration on wrapping boards.
  void Start() override;

  // The tower template for queue place id (0 to 4); empty when the place holds none.
  std::string TowerPrefab(int id) const;
  bool isCreepInterface() const { return creepInterface; }
};

}  // namespace sf
