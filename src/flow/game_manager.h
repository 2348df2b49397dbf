// GameManager: the one object that runs the game from start to end. It survives every scene change and prepares each
// loaded level with a fresh LevelSession; the rest is in its rooms, which it wires together and runs every frame: the
// turn cycle (TurnCycle), the undo and redo history (UndoHistory), the menus and the level select (LevelMenus), and
// the win with the endings and the warp levels (LevelWin). The folders below the level flow see it only as their
// host: the board and the enemies as a LevelHost, the placement as a PlacementHost, the splashes and endings as the
// LevelFlowLink.
#pragma once

#include <string>

#include "flow/level_menus.h"
#include "flow/level_session.h"
#include "flow/level_win.h"
#include "flow/play_parts.h"
#include "flow/turn_cycle.h"
#include "flow/undo_history.h"
#include "placement/placement_host.h"
#include "platform/live_instance.h"
#include "platform/object.h"
#include "presentation/level_flow_link.h"

namespace sf {

class Node;
class Tile;

class GameManager : public PlacementHost, public LevelFlowLink {
 public:
  // The run opens the scene it was told to, not the level the player continues with (a run of one level, the
  // tests); set before the first scene loads.
  static inline bool IS_DEV = false;
  // The live manager: the live level host, seen whole.
  static inline LiveInstanceAs<GameManager, LevelHost> instance{LevelHost::instance};

  // ---- the rooms ----
  // What the scene being played holds (the board, the turn, the placements, the undo and redo history, the finds);
  // made fresh each time a scene is prepared.
  LevelSession& session() { return session_; }
  const LevelSession& session() const { return session_; }
  TurnCycle& turns() { return turns_; }
  const TurnCycle& turns() const { return turns_; }
  UndoHistory& history() { return history_; }
  LevelMenus& menus() { return menus_; }
  const LevelMenus& menus() const { return menus_; }
  LevelWin& win() { return win_; }
  const LevelWin& win() const { return win_; }
  // What the manager's template wires in, and the flow's settings from levels/game.json.
  PlayParts& parts() { return parts_; }
  const PlayParts& parts() const { return parts_; }

  // ---- as the placement's and the board's host ----
  void TowerBuild(EventTriggerProxy* button, Node* tower, Tile* tile) override {
    turns_.TowerBuild(button, tower, tile);
  }
  void ReturnTower() override { turns_.ReturnTower(); }
  bool actionsLocked() const override { return turns_.actionsLocked(); }
  void setLockRestartFor(float time) override { turns_.setLockRestartFor(time); }
  bool isCreepInterface() const override;
  void spawnExplosion(Node* target, bool reverse = false) override;
  void ScreenShake(float amount = 0.08f) override;

  // ---- what the splashes and ending scenes need of the level flow ----
  int CurrentLevel() const override { return currentLvl; }
  void ContinueWithLevel(int level) override;
  // Reset the progress store, start again at level 0 (the options' reset).
  void ResetProgress() override;

 protected:
  void OnGotStrawberry() override { win_.GotStrawberry(); }
  void OnGotEaster() override { win_.GotEaster(); }
  void OnJumpWarp(int sceneWarpNumber) override;

 private:
  // ---- engine hooks ----
  // At creation: becomes the live manager, or resets the live one and removes itself.
  void Awake() override;
  // Once for the live manager: frame rate, scene-load subscription, the first level, the language.
  void Start() override;
  void Update() override;
  // When destroyed: the live manager says goodbye and saves the preferences.
  void OnDestroy() override;

  // A level scene's own copy of the manager met the live one: the queue and the gate start over.
  void Reset();
  void PrepareScene(const std::string& scene);
  void TitleSplash();
  void BackdropFor(int levelSet);
  // Shows or puts away the level's interface (the fake ending, the review scene and the end screen have none).
  void ShowLevelInterface(bool shown);
  void ShakeScreen();
  // The hand of the first level's drag lesson waits while a tower is carried or a card shows.
  void ShowDragLesson();
  // The width of the view in world units.
  float ViewWidth() const;

  PlayParts parts_;
  LevelSession session_;
  TurnCycle turns_{*this};
  UndoHistory history_{*this};
  LevelMenus menus_{*this};
  LevelWin win_{*this};
  bool cameFromStart_ = true;
  float shakePower_ = 0;
  Ref<Node> towersContainer_;
  Ref<Node> lBloom_, cloudsVignette_;
  int loadedCallback_ = 0;
  bool isLive_ = false;
};

}  // namespace sf
