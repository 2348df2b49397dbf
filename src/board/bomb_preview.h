// BombPreview: while a bomb is carried over a tile it can stand on, what its blast would clear shows it: every rock,
// enemy crystal, creep and worm piece in the blast fades in and out (held half seen with reduced motion), so the
// player sees before the drop which pieces go and that empty targets lose nothing. Letting go or moving on puts
// every picture back as it was.
#pragma once

#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/object.h"

namespace sf {

class Node;
class SpriteRenderer;
class Tile;
class World;

class BombPreview : public Behaviour {
 public:
  static constexpr const char* kName = "BombPreview";

  // Marks what a blast over `hit` would clear; an earlier preview is put away first.
  static void Show(World& world, const std::vector<Tile*>& hit);
  static void Hide(World& world);
  // The preview's holder, when one shows (for tests).
  static Node* Holder(World& world);
  // The pieces a blast over the tile would clear (its rocks, crystals and creep) or blow away (its worm pieces).
  static std::vector<Node*> ClearedOn(Tile& tile);

  // The pieces marked (for tests).
  std::vector<Node*> Marked() const;

  void Update() override;
  void OnDestroy() override { Restore(); }

 private:
  struct Faded {
    Ref<SpriteRenderer> renderer;
    Ref<Node> piece;
    Color color;
  };
  void Restore();
  std::vector<Faded> faded_;
  float time_ = 0;
};

}  // namespace sf
