// GameManager: the one object that runs the game from start to end. It survives every scene change, prepares each
// loaded level, owns the turn cycle (turn counter, listeners, the restart and pick locks), the undo history, the
// every-frame housekeeping, the win check and the move to the next scene.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace sf {

struct GameSettings;
class BoxController;
class Button;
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

class GameManager : public Behaviour {
 public:
  // One placement: the gate button that handed the tower out, and the tower placed.
  struct ButtonTowerPair {
    Ref<EventTriggerProxy> button;
    Ref<Node> tower;
  };
  // A turn listener: a callback taking the turn id, with the object that subscribed it. `order` gives a worm's
  // `turnOrder`; listeners without one (creep) sort first with -1.
  struct TurnListener {
    Ref<Behaviour> subscriber;
    std::function<void(int)> callback;
    std::function<int()> order;
  };
  using BoardSnapshot = std::array<std::array<int, 5>, 4>;
  using HouseSnapshot = std::vector<std::vector<int>>;

  // ---- class-wide values ----
  static bool IS_ANDROID, IS_IOS, IS_MOBILE, IS_DEV, IS_PC;
  static bool canDoActions;
  static int languageChosen;
  static int levelSelectPage;
  static float shakePower;
  static Ref<GameManager> instance;
  static Ref<Node> towersContainer;
  static int strawberryGot, warpGot, easterGot;

  // ---- scene settings (levels/game.json through ApplySettings; the last level's number from progress.json) ----
  int currentLvl = 0;
  int lastLevelId = 78;
  int lastLevelIdBEFOREFAKE = 29;
  bool OPENlastLEVEL = true;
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
  // Other effects: the bomb explosion, the creep under towers, the edge-wrap decoration.
  std::string bombExplosionPrefab, towerCreepPrefab, edgeTeleportersPrefab;
  // Templates of the level flow (empty where a scene leaves them out).
  std::string splash, tint, towerDragTutorial, creepedUIPrefab;
  std::vector<std::string> blooms, vignettes, grounds;
  Ref<Node> towerDragTutorialContainer, exitBtn, ground, MenuBtnHolder;
  Ref<Node> restartFlareFx;
  Ref<Button> restartButton;
  Ref<BoxController> boxController;
  Ref<EventTriggerProxy> towerButton;
  Ref<Button> changePageLeft, changePageRight;
  Ref<Node> optionsMenu, levelSelect;
  std::array<Ref<Node>, 5> intermissions;  // intermission0 .. intermission4
  Ref<Text> textStrawberriesFinal;
  Ref<Node> spaceBaby, spaceBabyOverlay;

  // ---- turn cycle ----
  int turnId = 0;
  std::vector<TurnListener> onNextTurn;
  std::vector<TurnListener> onUndoTurn;
  std::vector<ButtonTowerPair> buildTowers;
  RoutineHandle pendingTurn;
  float restartButtonLockTimer = 0;
  float buildTowerButtonLockTime = 0;
  float timeToSave = 0;
  int firstLockedButton = 0;

  // ---- undo history ----
  std::vector<BoardSnapshot> backHistory;
  std::vector<HouseSnapshot> houseHistory;
  bool savedOriginal = false;
  bool restartDown = false;
  float restartTouchTime = 0;

  // ---- redo ----
  // One undone placement: the tile its tower stood on and the tower's kind. The last one undone is redone first.
  struct RedoStep {
    Ref<Tile> tile;
    int kind = -1;
  };
  std::vector<RedoStep> redoTowers;
  // The keys of a level (cursor, gate, undo and redo, mute); the manager runs them first every frame.
  Ref<KeyboardPlay> keyboardPlay;

  // ---- level flow ----
  bool cameFromStart = true;
  bool preparedScene = false;
  Ref<LVLsettings> lvlmanager;
  Ref<Tileset> tileset;
  Ref<TowerSpawnerPro> towerspawner;
  std::vector<Ref<Node>> houses;
  bool allPowered = false;
  bool tintShown = false;
  bool playedWin = false;
  float timer = 0;
  float powerUpTimeForSceneChange = 0;
  float timeOnLevel = 0;
  bool warpzone = false;
  bool quitting = false;
  bool canHideOptions = true;
  Ref<Node> towerDragTutorialInstance, creepedUI, lBloom, cloudsVignette;

  // Takes the scene settings from the game's data.
  void ApplySettings(const GameSettings& settings);

  // ---- engine hooks ----
  // At creation: becomes the live manager, or resets the live one and removes itself.
  void Awake() override;
  // Once for the live manager: frame rate, scene-load subscription, the first level, the language.
  void Start() override;
  void Update() override;
  // When destroyed: the live manager says goodbye and saves the preferences.
  void OnDestroy() override;

  // ---- turn cycle ----
  void TowerBuild(EventTriggerProxy* button, Node* tower, Tile* tile);
  Routine NextTurnCoo(float delay);
  void NextTurn();
  void UndoTurn();
  static std::vector<TurnListener> SortDelegates(std::vector<TurnListener> listeners);
  void UnlockNextTower(bool instant = false);
  void LockCurrentTower();
  bool anyPlaceableTiles();
  void ReturnTower();
  void setLockRestartFor(float time);
  // Subscribing: both lists keep the listener until the subscriber removes it or is destroyed.
  static void AddListener(std::vector<TurnListener>& list, Behaviour* subscriber, std::function<void(int)> callback,
                          std::function<int()> order = {});
  static void RemoveListeners(std::vector<TurnListener>& list, const Behaviour* subscriber);

  // ---- undo ----
  void SaveHistory();
  void Restart();
  void restartSingle();
  bool RestartAll();
  Routine restartCoo();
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
  void PrepareScene(const std::string& scene, int mode = 0);
  void FinishedTweens();
  void EndingExplosions();
  void showWhiteTint(bool fadeIn, float delay);
  void spawnExplosion(Node* target, bool reverse = false);
  void CheckSave();
  void changeTierOrScene();
  void NextScene(bool wonLvl = false);
  void ScreenShake(float amount = 0.08f);
  void ShakeScreen();
  void QuitApplication();
  // The level runs in creep-interface mode.
  bool isCreepInterface() const;

  // ---- menus and collectibles: what the level flow needs of them ----
  void pushGoodLevel(int which);
  void ClickLanguage(int which);
  void HideOptions();
  void CheckHideOptions();
  void CheckHideLevels();
  void CheckHideMenu();
  static void GotStrawberry();
  static void GotWarp();
  static void GotEaster();
  static void JumpWarp(int sceneWarpNumber);
  void Warp(const std::string& scene);

  // The scene name of a level number.
  static std::string LevelSceneName(int level) { return "LVL" + std::to_string(level); }
  // The scene of `level`, or of level 0 while that level is not in the game yet (the level set grows level by level;
  // a player who has won every level there is goes round again rather than to an empty screen).
  std::string PlayableLevelScene(int level) const;
  // The width of the view in world units.
  float ViewWidth() const;

 private:
  void RunLockCountdowns();
  void WinCheck();
  void StartWin();
  void BackdropFor(int levelSet);
  void TitleSplash();
  void SaveProgress(bool won);
  void LoadScene(const std::string& scene);
  static int LevelSetOf(int level, bool warp);
  int loadedCallback_ = 0;
  bool isLive_ = false;
  bool restartingAll_ = false;  // a restart-all routine is taking the towers back
  bool redoing_ = false;        // the tower landing now is a redo, which keeps the rest of the redo list
};

}  // namespace sf
