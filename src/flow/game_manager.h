// GameManager: the one object that runs the game from start to end. It survives every scene change, prepares each
// loaded level, owns the turn cycle (turn counter, listeners, the restart and pick locks), the undo history, the
// every-frame housekeeping, the win check and the move to the next scene. The folders below the level flow see it only
// as their host: the board and the enemies as a LevelHost, the placement as a PlacementHost.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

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
class LessonCard;
class LVLsettings;
class Node;
class SpriteRenderer;
class Text;
class Tile;
class Tileset;
class TowerSpawnerPro;

class GameManager : public PlacementHost, public LevelFlowLink {
 public:
  // One placement: the gate button that handed the tower out, and the tower placed.
  struct ButtonTowerPair {
    Ref<EventTriggerProxy> button;
    Ref<Node> tower;
  };
  using BoardSnapshot = std::array<std::array<int, 5>, 4>;
  using HouseSnapshot = std::vector<std::vector<int>>;

  // ---- class-wide values ----
  static bool IS_ANDROID, IS_IOS, IS_MOBILE, IS_DEV, IS_PC;
  static int languageChosen;
  static int levelSelectPage;
  static float shakePower;
  // The live manager: the live level host, seen whole.
  static inline LiveInstanceAs<GameManager, LevelHost> instance{LevelHost::instance};
  static Ref<Node> towersContainer;
  static int strawberryGot, warpGot, easterGot;

  // ---- scene settings (levels/game.json through ApplyGameSettings; the last level's number from progress.json) ----
  // The level number, the last level's number, the levels with rules of their own, the cascade timings and the
  // board's templates are fields of LevelHost.
  int lastLevelIdBEFOREFAKE = 29;
  bool OPENlastLEVEL = true;
  // The bomb explosion.
  std::string bombExplosionPrefab;
  // Templates of the level flow (empty where a scene leaves them out).
  std::string splash, tint, towerDragTutorial, creepedUIPrefab;
  std::vector<std::string> blooms, vignettes, grounds;
  Ref<Node> towerDragTutorialContainer, exitBtn, ground, MenuBtnHolder;
  Ref<Node> restartFlareFx;
  Ref<Button> restartButton;
  Ref<BoxController> boxController;
  Ref<Button> changePageLeft, changePageRight;
  Ref<Node> optionsMenu, levelSelect;
  // The level select's slots: 0 to 17 of a page, then the two places (18, 19) of the final buttons; per place the
  // number label, the strawberry-found and the warp-found icons.
  std::array<Ref<Button>, 20> lvlBtns;
  std::array<Ref<Node>, 20> lvltxtsBtns, lvlstrawberriesBtns, lvlwarpsBtns;
  // Slot pictures: open, locked, current; the same for a level holding a strawberry; current in a warp level.
  std::string levelBtn, levelDisBtn, clickedLevelBtn;
  std::string strawlevelBtn, strawlevelDisBtn, strawclickedLevelBtn, warpclickedLevelBtn;
  Ref<Button> finalbtn, finalWarpbtn;
  Ref<Node> padlockfinale, padlockfinalewarp;
  Ref<Text> strawberryText, warpText;
  Ref<Canvas> canvasLEVELS;
  Ref<Node> bgLEVELS;
  // What only the last page shows: the final buttons, their padlocks, labels, icons and counts.
  Ref<Node> lastPageRow;
  Ref<Text> pageText;  // "2 / 5"
  // One button per language id, and its pictures, normal and chosen.
  std::vector<Ref<Image>> languageBtns;
  std::string langaugeBtn, clickedLangaugeBtn;
  // The question asked before quitting loses a level in progress.
  Ref<Node> quitDialog;
  std::array<Ref<Node>, 5> intermissions;  // intermission0 .. intermission4
  Ref<Text> textStrawberriesFinal;
  Ref<Node> spaceBaby, spaceBabyOverlay, endingAnimOverlay;
  Ref<Node> leftPanel;  // the side panel at the view's left edge, placed by CameraResize
  // What a level shows of the interface: the gate, belt and restart control beside the board, and the menus (the
  // left panel's tab opens them). The scenes outside the levels put them away.
  Ref<Node> levelInterface, menus;

  // ---- the ending's explosions ----
  float timerExplode = 0.2f;  // to the next one
  float timeExplode = 0.25f;  // the base interval
  bool OkKoniecKonca = false;  // they are over

  // ---- turn cycle ----
  int turnId = 0;
  int boardVersion = 0;  // counts placements, undos and level preparations: what a hint was worked out for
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
  // Redos that could not be made (the tile refused the tower, or the gate holds another), for whoever asked for one.
  int redosRefused = 0;
  // The keys of a level (cursor, gate, undo and redo, mute); the manager runs them first every frame.
  Ref<KeyboardPlay> keyboardPlay;
  // The card that teaches a level's new piece before its first turn.
  Ref<LessonCard> lessonCard;

  // ---- level flow ----
  bool cameFromStart = true;
  bool preparedScene = false;
  Ref<Tileset> tileset;
  std::vector<Ref<Node>> houses;
  bool allPowered = false;
  bool tintShown = false;
  bool playedWin = false;
  float timer = 0;
  float powerUpTimeForSceneChange = 0;
  bool warpzone = false;
  bool quitting = false;
  bool canHideOptions = true;
  Ref<Node> towerDragTutorialInstance, lBloom, cloudsVignette;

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
  Routine NextTurnCoo(float delay);
  void NextTurn();
  void UndoTurn();
  static std::vector<TurnListener> SortDelegates(std::vector<TurnListener> listeners);
  void UnlockNextTower(bool instant = false);
  void LockCurrentTower();
  bool anyPlaceableTiles();
  void ReturnTower() override;
  bool actionsLocked() const override;
  void setLockRestartFor(float time) override;

  // ---- undo ----
  void SaveHistory();
  void Restart();
  void restartSingle();
  bool RestartAll();
  Routine restartCoo();
  // A hold (or a hard press) is taking the towers back one after another.
  bool restartingAll() const { return restartingAll_; }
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
  void spawnExplosion(Node* target, bool reverse = false) override;
  void CheckSave();
  void changeTierOrScene();
  void NextScene(bool wonLvl = false);
  void ScreenShake(float amount = 0.08f) override;
  void ShakeScreen();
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
  void CheckHideOptions();
  void CheckHideLevels();
  void CheckHideMenu();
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
  static void GotWarp();
  void Warp(const std::string& scene);

  // The scene of `level`, or of level 0 while that level is not in the game yet (the level set grows level by level;
  // a player who has won every level there is goes round again rather than to an empty screen).
  std::string PlayableLevelScene(int level) const;
  // The width of the view in world units.
  float ViewWidth() const;

 protected:
  void OnGotStrawberry() override;
  void OnGotEaster() override;
  void OnJumpWarp(int sceneWarpNumber) override;

 private:
  void RunLockCountdowns();
  void WinCheck();
  void StartWin();
  // The scripted parts of a win (game_manager_special.cpp): the intermission pictures, the strawberry gate, the
  // ending's timeline and the rocket's shake. They run as delayed tween callbacks, so the next level's preparation
  // kills what is still pending.
  void SpecialWin();
  // The win's wait may be cut short: a plain level (no scripted win) that the player had already won.
  bool WinSkippable() const;
  void ShowIntermission(Node* picture);
  void StrawberryGate(int found, int total);
  void EndingTimeline();
  void RocketWin();
  void ShakeTheWorld(float duration, float strength, int vibrato);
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
  bool restartingAll_ = false;  // a restart-all routine is taking the towers back
  bool redoing_ = false;        // the tower landing now is a redo, which keeps the rest of the redo list
  Vec3 spaceBabyScale_{1, 1, 1}, spaceBabyPosition_;
};

}  // namespace sf
