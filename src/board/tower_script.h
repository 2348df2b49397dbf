// TowerScript: a tower on the board. It spreads its tile's kind over its power pattern when it attaches to a tile,
// and may also slide its row or column (shift towers) or clear the obstacles around it (bombs); detaching undoes the
// shift and the bomb.
#pragma once

#include <vector>

#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/tween.h"

namespace sf {

class Animator;
class SpriteRenderer;
class Tile;
class Tileset;

class TowerScript : public Behaviour {
 public:
  // A cell offset: taken from the tile at (x, y) it names the tile at (x + `x`, y - `y`), so `y` counts downwards.
  struct PowerOffset {
    int x = 0;
    int y = 0;
    constexpr PowerOffset() = default;
    constexpr PowerOffset(int x_, int y_) : x(x_), y(y_) {}
    constexpr bool operator==(const PowerOffset&) const = default;
  };

  int id = 0;                              // the kind, 0 to 5 (arc, up, side, horizontal, vertical, bomb)
  bool playerTower = true;                 // false for towers that come with the level
  std::vector<PowerOffset> powerOffsets;   // the power pattern, in the order the cascade visits it
  std::vector<PowerOffset> bombOffsets;    // the bomb pattern; empty for towers that are not bombs
  bool isAttachedToTile = false;
  Ref<Tileset> tileset;
  Ref<Tile> tile;
  Ref<SpriteRenderer> sprite;              // the body picture, drawn with the flash overlay
  int shiftX = 0, shiftY = 0;
  Ref<Animator> animator;
  float mix = 0;                           // the current flash mix

  // Before the first frame: takes the animator.
  void Start() override;

  // Puts the tower's effects in force on `tile`; returns the seconds they take.
  float AttachToTile(Tile* tile);
  // Takes the tower's shift and bomb back; returns the tile it stood on (none if it never stood on one).
  Tile* DetachFromTile();
  // Spreads the tile's kind over the power pattern; returns the seconds of the cascade.
  float PowerUp();
  // For a tower that comes with the level: builds it on its tile at board start-up (kinds 0 to 2 only).
  void InitAsNotPlayers();
  // The red flash of a tower that went back without being placed.
  void FlashRed();
  Tile* getTile() const;

 private:
  void TakeAnimator();
  void Flash(Color color, float up, float down);

  Sequence bombSequence_;
  bool bombFired_ = false;  // the bomb has cleared its tiles and owes them an undo
  int shiftedX_ = 0, shiftedY_ = 0;  // the slide the tower made (its direction read from its tile's field then)
};

}  // namespace sf
