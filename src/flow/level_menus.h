// LevelMenus: the slide-out menu bar, the options window with its language buttons and "How to play", the paged level
// select that shows which levels are open and what was found in them, and the quit question. It keeps what is open,
// the page shown and the language chosen; the scene wires its pieces in once (Wire).
#pragma once

#include <string>

#include "flow/menu_parts.h"
#include "platform/render.h"

namespace sf {

class GameManager;

class LevelMenus {
 public:
  explicit LevelMenus(GameManager& gm) : gm_(gm) {}

  // The pieces the scene made; a manager without them (no page arrows) prepares no scene.
  void Wire(MenuParts parts) { parts_ = std::move(parts); }
  bool wired() const;
  const MenuParts& parts() const { return parts_; }

  // ---- the windows ----
  void ShowMenu();
  void HideMenu();
  void ShowOptions();
  void HideOptions();
  void ShowLevels();
  void HideLevels();
  // The quit control: quits, or first asks when that would lose a level in progress.
  void AskQuit();
  void CloseQuitDialog();
  // Quits the game (not on iOS, where games do not quit themselves); once.
  void QuitApplication();
  bool quitting() const { return quitting_; }
  // The platform let the game go on after all: it may quit again.
  void QuitDeclined() { quitting_ = false; }
  // The options' "How to play": the options close and every lesson card shows again.
  void ShowHowToPlay();
  void ShowAchievements();
  // What is open: the menu bar, the options, the level select, the quit question (each also while it slides in).
  bool MenuShown() const { return menuShown_; }
  bool OptionsShown() const { return optionsShown_; }
  bool LevelsShown() const { return levelsShown_; }
  bool QuitDialogShown() const;
  bool LessonShown() const;
  // Any of them, or a lesson card: the keys then belong to the menus, not to the board.
  bool AnyWindowOpen() const {
    return menuShown_ || optionsShown_ || levelsShown_ || QuitDialogShown() || LessonShown();
  }
  // A level has towers placed on it and is not won: leaving now loses them.
  bool LevelInProgress() const;
  // The level select may be closed (not while the strawberry gate holds it open).
  void SetLevelsClosable(bool closable) { canHideOptions_ = closable; }
  bool canHideOptions() const { return canHideOptions_; }

  // ---- the level select ----
  void ChangeLevelPage(int change);
  int levelSelectPage() const { return levelSelectPage_; }
  void SetLevelSelectPage(int page) { levelSelectPage_ = page; }
  // Draws the shown page's slots, `which` being the level being played.
  void pushGoodLevel(int which);
  // `which` is a slot of the shown page (the level is which + 18 x page), or with `slot` false a level number.
  void ClickLevel(int which, bool slot = true);
  // The slot's level state for a level number: open, locked or current (as pushGoodLevel drew it).
  enum class SlotState { Open, Locked, Current };
  SlotState SlotStateOf(int slot) const;
  // The level select's pictures on a draw layer (the strawberry gate shows it over everything).
  void LevelSelectOnLayer(DrawLayer layer);
  // The scene of `level`, or of level 0 while that level is not in the game yet (the level set grows level by level;
  // a player who has won every level there is goes round again rather than to an empty screen).
  std::string PlayableLevelScene(int level) const;

  // ---- options ----
  void ClickLanguage(int which);
  int languageChosen() const { return languageChosen_; }

  // A level is being prepared: the level select's pictures draw over the interface, and every window closes.
  void LevelPrepared();
  // Every frame: the back key on phones and the window's close button.
  void AnswerQuitKeys();
  // Every frame: a press outside an open window closes it.
  void CheckHideWindows();

 private:
  bool LevelLocked(int level, int firstNotWon) const;
  void CheckHideOptions();
  void CheckHideLevels();
  void CheckHideMenu();

  GameManager& gm_;
  MenuParts parts_;
  bool menuShown_ = false, optionsShown_ = false, levelsShown_ = false;
  bool canHideOptions_ = true;
  bool quitting_ = false;
  int levelSelectPage_ = 0;
  int languageChosen_ = 0;
};

}  // namespace sf
