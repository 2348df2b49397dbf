// The tower queue: a belt of boxes beside the gate. It advances one box per turn, hands the front box's tower to the
// gate button, steps back on undo and re-arms the button when a tower comes back, and tags the crate that comes next. The turn rules live in GameManager.
#pragma once

#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/object.h"

namespace sf {

class PlacementHost;
class LVLsettings;
class Image;
class Node;
class Text;
class SpriteRenderer;
class TowerBox;

class BoxController : public Behaviour {
 public:
  static constexpr int kPoolSize = 25;

  std::vector<Ref<Node>> slots = std::vector<Ref<Node>>(6);  // 0 hands over, 1..5 wait (1 is next)
  Ref<SpriteRenderer> beltRenderer;
  std::vector<std::string> beltFrames;
  float frameDuration = 0.1f;
  std::string boxPrefab;
  Ref<PlacementHost> gameManager;
  std::vector<Ref<TowerBox>> allBoxes;
  std::vector<Ref<TowerBox>> boxes;  // the level's boxes, front first
  int moving = 0;
  int nextFrame = 0;
  float timer = 0;
  bool loopTowers = false;
  // The "next" tag: shown on the crate in slot 1 (the tower that comes out of the gate after the one waiting
  // there), following it up and down the belt; hidden while no crate stands there.
  Ref<Node> nextTag;
  Ref<Image> nextTagRim, nextTagPlate;  // the ribbon and its dark rim, sized to the word
  Ref<Text> nextTagWord;
  float nextTagFoot = 0.35f;            // from a crate's centre down to its foot

  // The crate the tag marks: the one standing in or travelling to slot 1, with a tower in it; none otherwise.
  TowerBox* NextBox() const;
  // The tag's plate for its word as it reads now.
  Vec2 NextTagPlateSize() const;

  void Restart(LVLsettings* settings);
  void NextTower(bool first);
  void PrevTower();
  void ReturnTower();
  void StopMoving(TowerBox* tb);
  Vec3 GetSlotPosition(int slotId) const;
  void InitBoxes();
  // The kind (0..5) of a tower template, from the placement controller's registry; -1 when unknown.
  int KindOf(const std::string& towerTemplate) const;

  void Update() override;
  // After the tweens have moved the crates: the tag follows its crate.
  void LateUpdate() override { PlaceNextTag(); }

 private:
  void HandOver(TowerBox* box);
  void PlaceNextTag();
};

}  // namespace sf
