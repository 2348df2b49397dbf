// LevelHost: what the board and the enemies need of the turn cycle that runs them. GameManager implements it (the
// board's tests a fake host); code below the level flow reaches the live one through `LevelHost::instance` and sees
// only this part of the manager: the level's data (LevelHostData: the level number and time on it, the levels with
// rules of their own, the templates the board makes things from, the cascade timings), whether actions are allowed,
// the worms' claims of the turn and the turn listeners; and as calls its creep mode, the restart lock, the bomb
// explosion, the screen shake, the collectibles the board hands out and the warp jump.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "board/special_levels.h"
#include "platform/behaviour.h"
#include "platform/live_instance.h"
#include "platform/object.h"

namespace sf {

class Node;
class Tile;

// What the board and the enemies read of the level being played and of the game's settings: plain data that the
// level flow fills in (ApplyBoardSettings from levels/game.json, the level number when it prepares a level).
struct LevelHostData {
  int currentLvl = 0;
  // The number of the last regular level (the ending level; winning it leads to "END").
  int lastLevelId = 0;
  // The levels with rules of their own.
  SpecialLevels specialLevels;
  // Seconds since the level was shown; effects and clicks wait for the first moments to pass.
  float timeOnLevel = 0;
  // How long a player tower's cascade takes (patterns of more than four tiles use the large value).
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
  // The creep under towers and the edge-wrap decoration.
  std::string towerCreepPrefab, edgeTeleportersPrefab;
};

class LevelHost : public Behaviour, public LevelHostData {
 public:
  // A turn listener: a callback taking the turn id, with the object that subscribed it. `order` gives a worm's
  // `turnOrder`; listeners without one (creep) sort first with -1.
  struct TurnListener {
    Ref<Behaviour> subscriber;
    std::function<void(int)> callback;
    std::function<int()> order;
  };

  // Tiles claimed by the worms' head moves in one turn, by all worms, and the turn they belong to (-1: none yet).
  struct TileClaims {
    std::vector<Ref<Tile>> tiles;
    int turn = -1;
    void Clear() {
      tiles.clear();
      turn = -1;
    }
  };

  // The live host (the manager); empty while none is.
  static inline LiveInstance<LevelHost> instance;
  // False while a turn or a scene change is under way: no tower may be picked or placed.
  bool canDoActions = true;

  // The worms' claims of the current turn; a level starts with none.
  TileClaims wormClaims;

  // Called with the new turn id after every turn, and with the undone turn's id on undo.
  std::vector<TurnListener> onNextTurn;
  std::vector<TurnListener> onUndoTurn;
  // Subscribing: both lists keep the listener until the subscriber removes it or is destroyed.
  static void AddListener(std::vector<TurnListener>& list, Behaviour* subscriber, std::function<void(int)> callback,
                          std::function<int()> order = {});
  static void RemoveListeners(std::vector<TurnListener>& list, const Behaviour* subscriber);
  // A piece's turn handler and undo handler, on both lists at once (creep and worms), and off both again.
  void Subscribe(Behaviour* piece, std::function<void(int)> turn, std::function<void(int)> undo,
                 std::function<int()> order = {});
  void Unsubscribe(const Behaviour* piece);

  // The level runs in creep-interface mode.
  virtual bool isCreepInterface() const = 0;
  // Keeps the restart control (and the gate) locked for at least `time` seconds.
  virtual void setLockRestartFor(float time) = 0;
  // The bomb explosion over `target`; `reverse` plays it backwards (an undone bomb).
  virtual void spawnExplosion(Node* target, bool reverse = false) = 0;
  // Shakes the screen with `amount` of strength (a worm's bite).
  virtual void ScreenShake(float amount) = 0;

  // The collectibles the board hands out; each does nothing while no host is live.
  static void GotStrawberry();
  static void GotEaster();
  // Loads the warp level "LVLwarp" + `sceneWarpNumber`.
  static void JumpWarp(int sceneWarpNumber);

 protected:
  virtual void OnGotStrawberry() = 0;
  virtual void OnGotEaster() = 0;
  virtual void OnJumpWarp(int sceneWarpNumber) = 0;
};

}  // namespace sf
