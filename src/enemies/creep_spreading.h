// CreepSpreading: one piece of creep covering a tile. After every turn each piece grows onto its four neighbours, so
// creep spreads one ring per turn like a flood fill; it remembers what it grew in each turn so that an undo takes
// exactly that growth back.
#pragma once

#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/object.h"

namespace sf {

class Animator;
class HouseScript;
class Node;
class Tile;
class Tileset;

class CreepSpreading : public Behaviour {
 public:
  // A house this piece overran in a turn, with the state it had before, so that the undo gives it back (a house the
  // level starts smothered stays smothered).
  struct CreepedHouse {
    Ref<HouseScript> house;
    bool wasCreeped = false;
  };
  // What the piece did in one turn.
  struct TurnChange {
    std::vector<Ref<Node>> childrenCreep;
    std::vector<CreepedHouse> creepedHouses;
  };

  std::string creepPrefab;  // the template of the pieces this piece grows (a creep piece itself)
  Ref<Tileset> tileset;
  Ref<Tile> tile;           // the tile this piece covers
  // By turn id. It starts with the five turns a creep level is meant to last and grows with the turns played.
  std::vector<TurnChange> turnChanges;
  Ref<Animator> animator;

  // Before the first frame: subscribes to the turns, finds the board, its tile and its animator.
  void Start() override;
  // When destroyed: leaves the turn listeners.
  void OnDestroy() override;

  void Turn(int turnId);
  void UndoTurn(int turnId);
  bool TrySpread(Tile* from, Tile* to, TurnChange& tc);
  Node* SpawnCreep(Tile* from, Tile* to);

 private:
  bool subscribed_ = false;
};

}  // namespace sf
