// StrawberryScript: a strawberry on a tile, collected by building a tower on that tile. A strawberry already stored
// for the level never shows; one left on the board for two minutes breaks (it can still be collected).
#pragma once

#include "board/tile_collectible.h"
#include "platform/behaviour.h"
#include "platform/object.h"

namespace sf {

class Animator;
class SpriteRenderer;

class StrawberryScript : public Behaviour, public TileCollectible {
 public:
  static constexpr float kBreakAfter = 120;  // seconds on the level

  Ref<Animator> _animator;
  Ref<SpriteRenderer> _sr;
  bool gotMe = false;  // collected
  bool isBroken = false;

  // Before the first frame: gone if the level's strawberry is stored already; takes its animator and picture.
  void Start() override;
  // Every frame until broken: breaks once the level has been played for kBreakAfter seconds.
  void Update() override;

  void KillMe() override;
  void DoneAnim();

 private:
  void TakeParts();
};

}  // namespace sf
