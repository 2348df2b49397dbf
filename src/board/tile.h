// Tile: one cell of the board. Whatever stands on the cell is a child object of the tile, and the tile answers every
// question about its contents from its direct children (by tag, by name or by the behaviour a child carries). It also
// holds the cell's resource kind and changes it when power reaches it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/tower_script.h"
#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace sf {

class BuildMarker;
class EnemyCrystal;
class HouseScript;
class MineScript;
class Node;
class SpriteRenderer;
class Tileset;
class TileWarp;

class Tile : public Behaviour {
 public:
  using PowerOffset = TowerScript::PowerOffset;

  int powerLvl = 0;            // the resource on the tile: 1 energy, -1 water, 0 none
  int startX = 0, startY = 0;  // the cell given at Init
  Vec3 startPos;               // the world position at Init
  int x = 0, y = 0;            // the cell the tile occupies now (only shifting changes it)
  Ref<BuildMarker> buildMarker;
  bool hasCreep = false;       // the creep decoration under a tower has been made here
  Ref<Node> resource;          // the field object now on the tile (the visible energy or water)
  Ref<Node> resourceFlash;     // the live power-up flash
  std::optional<std::vector<PowerOffset>> towerPowerOffsets;  // the pattern the build preview shows from here
  std::vector<Ref<Tile>> chainPreview;  // the tiles the preview lights past the pattern, along the mines it reaches
  static const std::vector<PowerOffset> shiftOffsetsX;        // every other tile of the row
  static const std::vector<PowerOffset> shiftOffsetsY;        // every other tile of the column
  Ref<SpriteRenderer> floorSprite;
  int disableObstacleCount = 0;  // bomb clearings holding this tile's obstacles down

  // The board the tile belongs to (set by Init).
  Tileset* tileset() const;

  // At creation: shows the floor, unless something stands on it.
  void Awake() override;
  // Before the first frame: hides the floor again if something stands on it.
  void Start() override;

  void Init(Tileset* board, int x, int y);

  // Content queries (direct children, in order).
  HouseScript* GetHouse() const;
  bool HasHouse() const;
  bool HasTower() const;
  TowerScript* GetTower() const;
  MineScript* GetMine() const;
  bool HasRocks() const;
  bool HasToggles() const;
  bool HasCreep() const;
  bool HasWorm() const;
  EnemyCrystal* GetEnemy() const;
  bool IsBlocked() const;
  bool CanBuild();
  TileWarp* GetWarp() const;
  bool HasWarp() const;
  Node* GetStrawberry() const;
  bool HasEnergyField();
  bool HasWaterField();
  Node* GetResource();

  void EnableFields();
  void DisableFields();
  void DisableObstacles();
  void EnableObstacles();
  std::string ToString() const;

  // Power.
  void PowerChange(TowerScript* source, int powerChange, bool fromHistoryNoFX = false);
  void PowerChangeDelayed(TowerScript* source, int powerChange, float delay);
  void OnPowerChange(TowerScript* source, int powerChange);
  void SpawnResource();
  void HideResourceAfterCreep();
  void ShowResourceAfterCreep();

  // Build preview, while a tower is dragged.
  void StartBuilding();
  void CancelBuilding();
  void SetOverBuildTEMPORARY();
  void SetAsBuildTarget(const std::vector<PowerOffset>& offsets, int power, TowerScript* ts);
  void CancelBuildTarget(TowerScript* ts);
  // Runs `action` once on every active tile a pattern reaches from this tile's current cell.
  void DoOverOffsetTiles(const std::vector<PowerOffset>* offsets, const std::function<void(Tile*)>& action);

  // Towers and the things a tower sets off.
  float Build(Node* tower);
  void Shift(int x, int y);
  void UndoShift(int x, int y);
  void SpawnCreep();

 private:
  friend class Tileset;
  void Place(Tileset* board, int x, int y);
  void HideFloorIfCovered();
  Node* FirstChild(std::string_view tag, bool activeOnly) const;
  bool AnyActiveChild(std::string_view tag) const;
  Routine PowerChangeAfter(Ref<TowerScript> source, int powerChange, float delay);

  Ref<Tileset> board_;
  bool initialised_ = false;
};

}  // namespace sf
