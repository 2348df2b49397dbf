// StrawberryScript: a strawberry on a tile, collected by building a tower on that tile.
//
// This is its first form, the pick-up the board calls: its start check against the progress store and its turning
// broken after two minutes come with the collectibles.
#pragma once

#include "board/tile_collectible.h"
#include "platform/behaviour.h"
#include "platform/object.h"

namespace sf {

class Animator;
class SpriteRenderer;

class StrawberryScript : public Behaviour, public TileCollectible {
 public:
  Ref<Animator> _animator;
  Ref<SpriteRenderer> _sr;
  bool gotMe = false;  // collected
  bool isBroken = false;

  // Before the first frame: takes its animator and picture.
  void Start() override;

  void KillMe() override;
  void DoneAnim();

 private:
  void TakeParts();
};

}  // namespace sf
