// GameManager: the one manager that lives for the whole run and meets every level scene. It holds the scene settings
// the board reads (templates, pictures, spreading times), the level clock, the restart and pick locks and the shared
// collectible flags.
//
// This is its first form, the part the board needs: the level preparation finds the level's settings and board, and
// the turn cycle, undo history, menus and the win sequence are added on top of it.
#pragma once

#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/object.h"

namespace sf {

struct GameSettings;
class LVLsettings;
class Node;
class Tileset;

class GameManager : public Behaviour {
 public:
  // Shared values.
  static Ref<GameManager> instance;  // the live manager
  static bool canDoActions;          // the action gate: player actions are allowed
  static float shakePower;           // current screen-shake strength
  static int strawberryGot, warpGot, easterGot;  // per-level collectible flags

  // Scene settings (levels/game.json, through ApplySettings): how long a player tower's cascade takes (patterns of
  // more than four tiles use the large value).
  float delayPowerFx = 0;
  float delayPowerLargeFx = 0;
  // Resource templates by tile: none, under a house of size -1, 1, 2 and 3.
  std::string CrystalPrefab, CrystalSpreadPrefab, CrystalSpread0Prefab, CrystalSpread1Prefab, CrystalSpread2Prefab;
  std::string WaterPrefab, WaterSpreadPrefab, WaterSpread0Prefab, WaterSpread1Prefab, WaterSpread2Prefab;
  // Flashes on a tile that gains energy or water.
  std::string powerUpFlashEffect, waterUpFlashEffect;
  // House marker pictures and bubbles.
  std::string powerOn, powerOff, waterOn, waterOff;
  std::string bubbleSmile, bubbleCreep;
  // Other effects: the bomb explosion, the creep under towers, the edge-wrap decoration.
  std::string bombExplosionPrefab, towerCreepPrefab, edgeTeleportersPrefab;

  // Level state.
  int currentLvl = 0;
  float timeOnLevel = 0;               // seconds since the level was prepared
  float restartButtonLockTimer = 0;    // restart lock: undo and restart are refused while above 0
  float buildTowerButtonLockTime = 0;  // pick lock: no tower is handed out while above 0
  bool tintShown = false;              // the level has been won
  bool warpzone = false;               // the level is a warp level entered through a gate
  bool preparedScene = false;
  Ref<LVLsettings> lvlmanager;
  Ref<Tileset> tileset;
  std::vector<Ref<Node>> houses;

  // Takes the scene settings from the game's data.
  void ApplySettings(const GameSettings& settings);

  // At creation: the first manager becomes the live one and survives scene loads; a second one removes itself.
  void Awake() override;
  // Before the first frame: meets every later scene load, and the scene that is open now.
  void Start() override;
  // Every frame: the level clock and the lock countdowns.
  void Update() override;
  // When destroyed: the live manager stops being live.
  void OnDestroy() override;

  // Meets a newly loaded level: finds its settings and board and resets the level state.
  void PrepareScene(const std::string& scene);

  // Raises the restart lock to at least `time` + 1/30 s and the pick lock to at least the restart lock.
  void setLockRestartFor(float time);
  // The bomb explosion at the target (played backwards for an undo).
  void spawnExplosion(Node* target, bool reverse = false);
  void ScreenShake(float amount = 0.08f) { shakePower = amount; }
  // The level runs in creep-interface mode.
  bool isCreepInterface() const;

  // Collectibles, on the live manager. Saving them belongs to the progress store.
  static void GotStrawberry();
  static void GotEaster();
  static void JumpWarp(int sceneWarpNumber);
  void Warp(const std::string& scene);

 private:
  int sceneLoadedCallback_ = 0;
};

}  // namespace sf
