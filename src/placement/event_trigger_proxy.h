// The gate button: it holds the next tower behind a lid, opens when the queue hands a tower over, turns a press into a
// pick and the release into a drop, and on phones confirms a release before dropping, so a finger lifted for a moment
// does not drop the tower.
#pragma once

#include <string>

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/tween.h"

namespace sf {

class Button;
class Image;
class Node;
class SpriteRenderer;
class TowerSpawnerPro;
struct PointerEvent;

class EventTriggerProxy : public Behaviour {
 public:
  Ref<TowerSpawnerPro> towerSpawnerPro;
  Ref<Image> towerImage;
  Ref<SpriteRenderer> gateSpriteFilled;
  float timeToShake = 2.5f;
  Ref<Node> flareObject;
  int towerOrderId = 0;
  bool locked = true;
  Vec3 gateSpritePos;  // where the lid rests, in the world (taken again whenever it comes to rest)
  std::string towerPrefab;  // empty: the button holds no tower
  float timeToShakeLeft = 0;
  float mix = 0;
  bool drag = false;
  bool drop = false;
  float dropTime = 0;
  Vec3 dropPos;

  // Before the first frame: finds its partners and registers for the press and release of its own object.
  void Start() override;
  void Update() override;

  void SetTowerPrefab(const std::string& prefab, int orderId = 0, bool flash = false);
  void Unlock();
  void Lock();
  void ReturnTower();
  void Reset();
  void Restart();
  void ShowFlare(bool show);

  // The press that starts on the button, and the release of that press wherever it happens.
  void PickTower(const PointerEvent& data);
  void PlaceTower(const PointerEvent& data);

  // A press on the gate that comes from a key (keyboard play, a redo): every listener of the gate's press hears it,
  // as they hear the pointer's.
  void KeyPress();
  // The drop itself: hands the carried tower to the placement controller, which lands it or returns it. A key lets
  // go at once, so keyboard play and redo drop through here without the phone's release confirmation. True when the
  // tower is going onto its tile.
  bool Drop();
  // Forgets a press that ended with nothing to drop (a refused key press, a carried tower taken back by an undo).
  void CancelDrag();

  // The clickable control on the button's object.
  Button* control() const;

 private:
  bool ScreenTouched() const;
  void SetPicture();
  // A tween of `mix` to `to`, written to the lid's flash overlay as it goes.
  Tween MixTo(SpriteRenderer* lid, float to, float seconds, ObjectId target);
  bool registered_ = false;
  Vec3 lidRestLocal_;
};

}  // namespace sf
