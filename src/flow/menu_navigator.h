// MenuNavigator: the keyboard's way through the menus. While a window is open (the menu bar, the options, the level
// select, the quit question) the arrows and Tab move the focus among its controls, Enter or Space presses the focused
// one and its release clicks it, and on desktop Escape closes the open window or, with none open, opens the menu
// bar. A frame of four corners shows the focus while the keyboard is in use; a pointer press hides it. With no
// window open the keys are left to the board.
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "platform/behaviour.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/object.h"

namespace sf {

class Button;
class GameManager;
class Image;
class Node;

class MenuNavigator : public Behaviour {
 public:
  Ref<GameManager> gameManager;
  std::array<Ref<Image>, 4> focusCorners;  // top left, top right, bottom left, bottom right
  bool keyboardMode = false;               // the focus shows
  Ref<Button> focused;

  // Every frame, after the manager's housekeeping: reads the keys.
  void Update() override;
  // Every frame, after the windows have moved: puts the focus frame round the focused control.
  void LateUpdate() override;

  // The open window that takes the keys (the question first, then the options, the level select, the menu bar),
  // or none.
  Node* ActiveWindow() const;
  // The controls of a window that can take a press now, in reading order (top row first, left to right), its close
  // button last.
  std::vector<Button*> Controls(const Node* window) const;
  // The control a window starts with.
  Button* DefaultFocus(const Node* window) const;

 private:
  void Escape();
  void Move(Vec2 direction);
  void Cycle(int step);
  void SetFocus(Button* b);
  void ReleaseHeld(bool click);
  Ref<Node> window_;      // the window the focus belongs to
  std::vector<std::pair<Ref<Node>, Ref<Button>>> remembered_;  // windows under the one on top, and their focus
  Ref<Button> held_;      // the control an Enter or Space press holds down
  Key heldKey_ = Key::Enter;
};

}  // namespace sf
