// The placement controller: turns a press on the gate into a tower that follows the pointer over the board with a
// preview of its effect, lands it on a tile and hands it to the turn cycle, or flies it back to the gate. It also flies
// placed towers back when a turn is undone. It sits on the manager's persistent object and outlives level changes.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "board/draw_orders.h"
#include "board/tower_drag.h"
#include "board/tower_script.h"
#include "platform/behaviour.h"
#include "platform/live_instance.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/render.h"

namespace sf {

class BuildMarker;
class EventTriggerProxy;
class PlacementHost;
class IsOverUI;
class LVLsettings;
class Node;
class Tile;
class Tileset;

// Its TowerDrag (`dragging`, `towerOffset`) is shared with the rock toggling, which refreshes the preview while a
// tower is carried.
class TowerSpawnerPro : public Behaviour, public TowerDrag {
 public:
  // The live controller (the one on the manager's object); empty while none is.
  static inline LiveInstance<TowerSpawnerPro> instance;

  // The template registry: index = tower kind.
  std::vector<std::string> towerPrefabs = std::vector<std::string>(3);
  std::string towerExplosion;
  std::string towerDust;
  Ref<PlacementHost> gameManager;
  Ref<IsOverUI> isOverUI;
  int towerGuiSorting = draw_order::kCarriedTower;
  std::vector<Ref<Tile>> autoMoveTargets;
  bool hasAutoMoveTargets = false;
  float towerPlacementSqueezeStrength = 0.75f;
  Ref<Node> towerContainer;
  Ref<Tileset> tileset;
  std::string draggedTowerPrefab;
  Ref<Node> draggedTowerInstance;
  Ref<EventTriggerProxy> draggedTowerOwner;
  std::vector<TowerScript::PowerOffset> powerOffsets;
  bool autoMove = false;
  Ref<Tile> previouslyDraggedTile;
  float mix = 0;
  // A tower carried without the pointer (the keyboard, a redo) comes out of the gate, follows this world point instead
  // of the pointer and is dropped on it; the preview, the landing and every rule are those of a drag.
  std::optional<Vec3> steerPoint;

  // When made: becomes the live controller unless one is.
  void Awake() override;
  // When destroyed: gives the place up.
  void OnDestroy() override;
  // Before the first frame: finds the manager, gives every registry entry its kind, sets the phone offset.
  void Start() override;
  // Every frame while a tower is carried: follows the pointer and moves the preview between tiles.
  void Update() override;

  void Reset(LVLsettings* lvlmanager = nullptr);
  void PickTower(EventTriggerProxy* owner, const std::string& towerPrefab, int towerOrderId);
  // Both report whether the tower is going onto its tile (landing, or built on a warp gate) rather than back.
  bool PlaceTower(EventTriggerProxy* owner, const std::string& towerPrefab);
  bool PlaceOrReturnTower();
  bool ReturnTower();
  void ReturnTower(EventTriggerProxy* button, Node* tower);
  // Towers on their way back to the gate (taken back by an undo, or refused by a tile). The gate opens again only
  // when the last of them has arrived, so quick undos hand out exactly the towers they took back.
  bool TowersFlyingBack() const;
  bool isValidTowerPrafab(const std::string& towerPrefab) const;
  static void ChangeDrawSorting(Node* tower, DrawLayer layer, int order);
  void TriggerFeedbackLight();
  void TriggerFeedbackHeavy();
  void TriggerFeedbackFailure();

  // Steering by a world point instead of the pointer, until the tower is dropped or returned.
  void SteerTo(Vec3 point) { steerPoint = point; }
  void StopSteering() { steerPoint.reset(); }

  // The kind of a template (its place in the registry), -1 when it is not registered.
  int KindOf(const std::string& towerPrefab) const;
  // The picture of a template's "Body" child, read once from a probe instance.
  std::string BodySpriteOf(const std::string& towerPrefab);

 private:
  std::vector<Ref<Node>> flyingBack_;
  struct TemplateFacts {
    bool hasScript = false;
    std::string bodySprite;
  };
  const TemplateFacts& FactsOf(const std::string& towerPrefab);
  PlacementHost* Manager() const;
  void TakeAutoMoveTargets(LVLsettings* lvlmanager);
  // Marks the tiles the queue's automatic towers will fly to, from the tower at the gate on, so that the player plans
  // around them before taking a tower; a target's mark goes out once its tower has left the gate's queue.
  void MarkAutoMoveTargets();
  void ClearAutoMoveMarks();
  std::vector<Ref<BuildMarker>> markedTargets_;
  std::map<std::string, TemplateFacts> facts_;
};

}  // namespace sf
