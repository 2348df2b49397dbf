// GameManager: the one object that runs the game from start to end. It survives every scene change, prepares each
// loaded level with a fresh LevelSession (the turn counter, the placements, the undo and redo history), runs the turn
// cycle (listeners, the restart and pick locks), the every-frame housekeeping, the win check and the move to the next
// scene. The folders below the level flow see it only
// as their host: the board and the enemies as a LevelHost, the placement as a PlacementHost.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "flow/flow_templates.h"
#include "flow/level_session.h"
#include "flow/menu_parts.h"
#include "flow/special_wins.h"
#include "placement/placement_host.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/render.h"
#include "platform/routine.h"
#include "presentation/level_flow_link.h"

namespace sf {

class BoxController;
class Button;
class Canvas;
class Image;
class EventTriggerProxy;
class HouseScript;
class KeyboardPlay;
class LVLsettings;
class Node;
class SpriteRenderer;
class Text;
class Tile;
class Tileset;
class TowerSpawnerPro;

class GameManager : public PlacementHost, public LevelFlowLink {
 public:
  using ButtonTowerPair = LevelSession::ButtonTowerPair;
  using RedoStep = LevelSession::RedoStep;
  using BoardSnapshot = LevelSession::BoardSnapshot;
  using HouseSnapshot = LevelSession::HouseSnapshot;

  // ---- class-wide values ----
  // The run opens the scene it was told to, not the level the player continues with (a run of one level, the
  // tests); set before the first scene loads.
  static inline bool IS_DEV = false;
  int languageChosen = 0;
  int levelSelectPage = 0;
  // The live manager: the live level host, seen whole.
  static inline LiveInstanceAs<GameManager, LevelHost> instance{LevelHost::instance};

  // ---- scene settings (levels/game.json through ApplyGameSettings; the last level's number from progress.json) ----
  // The level number, the last level's number, the levels with rules of their own, the cascade timings and the
  // board's templates are fields of LevelHost.
  int lastLevelIdBEFOREFAKE = 29;
  bool OPENlastLEVEL = true;
  FlowTemplates flowTemplates;
  Ref<Node> towerDragTutorialContainer, exitBtn, ground, MenuBtnHolder;
  Ref<Node> restartFlareFx;
  Ref<Button> restartButton;
  Ref<BoxController> boxController;
  // The menus' pieces, wired by the scene; a manager without them (changePageLeft) prepares no scene.
  MenuParts menuParts;
  // The intermission pictures, the strawberry gate, the ending and the rocket, with the pieces the scene wires in.
  SpecialWins specialWins;
  Ref<Node> leftPanel;  // the side panel at the view's left edge, placed by CameraResize
  // What a level shows of the interface: the gate, belt and restart control beside the board, and the menus (the
  // left panel's tab opens them). The scenes outside the levels put them away.
  Ref<Node> levelInterface, menus;

  // ---- turn cycle ----
  int boardVersion = 0;  // counts placements, undos and level preparations: what a hint was worked out for
  RoutineHandle pendingTurn;
  float restartButtonLockTimer = 0;

  // ---- the restart control held down ----
  bool restartDown = false;

  // Redos that could not be made (the tile refused the tower, or the gate holds another), for whoever asked for one.
  int redosRefused = 0;
  // The keys of a level (cursor, gate, undo and redo, mute); the manager runs them first every frame.
  Ref<KeyboardPlay> keyboardPlay;

  // ---- level flow ----
  bool preparedScene = false;
  Ref<Tileset> tileset;
  std::vector<Ref<Node>> houses;
  bool allPowered = false;
  float timer = 0;
  bool warpzone = false;
  bool quitting = false;
  bool canHideOptions = true;
  Ref<Node> towerDragTutorialInstance;

  // What the scene being played holds (the turn, the placements, the undo and redo history, the finds); made fresh
  // each time a scene is prepared.
  LevelSession& session() { return session_; }
  const LevelSession& session() const { return session_; }

  // ---- engine hooks ----
  // At creation: becomes the live manager, or resets the live one and removes itself.
  void Awake() override;
  // Once for the live manager: frame rate, scene-load subscription, the first level, the language.
  void Start() override;
  void Update() override;
  // When destroyed: the live manager says goodbye and saves the preferences.
  void OnDestroy() override;

  // ---- turn cycle ----
  void TowerBuild(EventTriggerProxy* button, Node* tower, Tile* tile) override;
  void NextTurn();
  void UndoTurn();
  static std::vector<TurnListener> SortDelegates(std::vector<TurnListener> listeners);
  void ReturnTower() override;
  bool actionsLocked() const override;
  void setLockRestartFor(float time) override;

  // ---- undo ----
  void Restart();
  bool RestartAll();
  // A hold (or a hard press) is taking the towers back one after another.
  bool restartingAll() const { return session_.restartingAll; }
  void checkHoldRestart();
  void checkUpRestart();
  // A redo could start now: something was undone, the gate is open with that tower, nothing is carried and no lock
  // runs.
  bool CanRedo() const;
  // Places the last undone tower again on its tile through the gate and the placement controller, so it plays as a
  // new move; false (and nothing changes) when it cannot start now.
  bool Redo();

  // ---- level flow ----
  void Reset();
  void spawnExplosion(Node* target, bool reverse = false) override;
  void changeTierOrScene();
  void NextScene(bool wonLvl = false);
  void ScreenShake(float amount = 0.08f) override;
  void QuitApplication();
  bool isCreepInterface() const override;

  // ---- what the splashes and ending scenes need of the level flow ----
  int CurrentLevel() const override { return currentLvl; }
  void ContinueWithLevel(int level) override;
  // Reset the progress store, start again at level 0 (the options' reset).
  void ResetProgress() override;

  // ---- menus, level select and collectibles ----
  void ShowMenu();
  void ShowOptions();
  void HideOptions();
  void ShowLevels();
  void HideLevels();
  void ChangeLevelPage(int change);
  void pushGoodLevel(int which);
  // `which` is a slot of the shown page (the level is which + 18 x page), or with `slot` false a level number.
  void ClickLevel(int which, bool slot = true);
  void ClickLanguage(int which);
  void ShowAchievements();
  // The quit control: quits, or first asks when that would lose a level in progress.
  void AskQuit();
  void CloseQuitDialog();
  // What is open: the menu bar, the options, the level select, the quit question (each also while it slides in).
  bool MenuShown() const { return menuShown_; }
  bool OptionsShown() const { return optionsShown_; }
  bool LevelsShown() const { return levelsShown_; }
  bool QuitDialogShown() const;
  bool LessonShown() const;
  // The options' "How to play": the options close and every lesson card shows again.
  void ShowHowToPlay();
  // Any of them, or a lesson card: the keys then belong to the menus, not to the board.
  bool AnyWindowOpen() const {
    return menuShown_ || optionsShown_ || levelsShown_ || QuitDialogShown() || LessonShown();
  }
  // A level has towers placed on it and is not won: leaving now loses them.
  bool LevelInProgress() const;
  // The slot's level state for a level number: open, locked or current (as pushGoodLevel drew it).
  enum class SlotState { Open, Locked, Current };
  SlotState SlotStateOf(int slot) const;
  void Warp(const std::string& scene);
  // The win's wait is over now: the next frame of the win goes on to the next scene (a press during the ending).
  void EndWinWait() { timer = powerUpTimeForSceneChange; }

 protected:
  void OnGotStrawberry() override;
  void OnGotEaster() override;
  void OnJumpWarp(int sceneWarpNumber) override;

 private:
  // ---- turn cycle and undo ----
  Routine NextTurnCoo(float delay);
  void UnlockNextTower(bool instant = false);
  void LockCurrentTower();
  bool anyPlaceableTiles();
  void SaveHistory();
  void restartSingle();
  Routine restartCoo();
  float timeToSave = 0;        // to the snapshot of a turn's outcome
  float restartTouchTime = 0;  // how long the restart control has been held

  // ---- level flow ----
  void PrepareScene(const std::string& scene, int mode = 0);
  // Every house's win animation, the first from `markerDelay` seconds on, the others one after another.
  void FinishedTweens(float markerDelay);
  void showWhiteTint(bool fadeIn, float delay);
  void CheckSave();
  void ShakeScreen();
  void CheckHideOptions();
  void CheckHideLevels();
  void CheckHideMenu();
  void GotWarp();
  // The scene of `level`, or of level 0 while that level is not in the game yet (the level set grows level by level;
  // a player who has won every level there is goes round again rather than to an empty screen).
  std::string PlayableLevelScene(int level) const;
  // The width of the view in world units.
  float ViewWidth() const;
  bool cameFromStart = true;
  bool playedWin = false;
  float powerUpTimeForSceneChange = 0;
  float shakePower = 0;
  Ref<Node> towersContainer;
  Ref<Node> lBloom, cloudsVignette;

  void RunLockCountdowns();
  void WinCheck();
  void StartWin();
  // The special wins reach into the win's timers and the level select as a room of the manager.
  friend class SpecialWins;
  // The level select's pictures on a draw layer (the gate shows it over everything).
  void LevelSelectOnLayer(DrawLayer layer);
  void BackdropFor(int levelSet);
  void TitleSplash();
  // Shows or puts away the level's interface (the fake ending, the review scene and the end screen have none).
  void ShowLevelInterface(bool shown);
  void SaveProgress(bool won);
  void LoadScene(const std::string& scene);
  void HideMenu();
  bool LevelLocked(int level, int firstNotWon) const;
  bool menuShown_ = false, optionsShown_ = false, levelsShown_ = false;
  int loadedCallback_ = 0;
  bool isLive_ = false;
  LevelSession session_;
};

}  // namespace sf
