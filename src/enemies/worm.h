// Worm: one piece (head or segment) of a worm that crawls along the board. A bomb that hits any piece blows the whole
// worm away until the bomb is taken back.
//
// This is the worm's first form, the part bombs need: crawling, its turns and their undo come with the enemies.
#pragma once

#include <vector>

#include "board/bomb_target.h"
#include "platform/behaviour.h"
#include "platform/object.h"

namespace sf {

class Worm : public Behaviour, public BombTarget {
 public:
  bool isHead = false;
  std::vector<Ref<Worm>> segments;  // level data, on a head: its body pieces in order
  int turnOrder = 0;                // level data: worms crawl in ascending order
  int moveCount = 1;                // level data: steps per turn
  Ref<Worm> head;
  int disabledOnTurn = -1;          // -1 while the worm is on the board; else it has been blown away

  // Before the first frame: a head claims its segments.
  void Start() override;

  void OnBombed() override;
  void OnUndoBombed() override;
  void Disable();
  void Enable();

 private:
  Worm* Head();
};

}  // namespace sf
