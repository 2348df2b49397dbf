// MenuParts: the menus' pieces as the scene wires them into the manager: the menu bar, the options window, the level
// select with its pages, slots, final buttons and counts, the language buttons, the quit question, the lesson card,
// and the pictures a slot or a language button shows in each of its states.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/object.h"

namespace sf {

class Button;
class Canvas;
class Image;
class LessonCard;
class Node;
class Text;

struct MenuParts {
  // The slide-out menu bar, and its quit control (put away on phones, which leave by the back key).
  Ref<Node> MenuBtnHolder, exitBtn;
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
  // The card that teaches a level's new piece before its first turn.
  Ref<LessonCard> lessonCard;
};

}  // namespace sf
