// PlayParts: what the manager's template wires into it besides the menus: the pieces of a level's interface (the
// restart control and its flare, the tower queue, the keys, the drag lesson's place), the backdrop's ground, the side panel, the interface and menus roots that scenes outside the levels put away, and the
// flow's settings from levels/game.json (ApplyGameSettings).
#pragma once

#include "flow/flow_templates.h"
#include "platform/object.h"

namespace sf {

class BoxController;
class Button;
class KeyboardPlay;
class Node;

struct PlayParts {
  // ---- from levels/game.json ----
  // The level after which the fake ending shows.
  int lastLevelIdBEFOREFAKE = 29;
  // The game opens on the level the player continues with (not in a run of one level, or the tests).
  bool OPENlastLEVEL = true;
  FlowTemplates templates;

  // ---- the interface ----
  Ref<Button> restartButton;
  Ref<Node> restartFlareFx;  // the restart control's flare: nothing is left to place
  Ref<BoxController> boxController;
  // The keys of a level (cursor, gate, undo and redo, mute); the manager runs them first every frame.
  Ref<KeyboardPlay> keyboardPlay;
  Ref<Node> towerDragTutorialContainer, ground;
  Ref<Node> leftPanel;  // the side panel at the view's left edge, placed by CameraResize
  // What a level shows of the interface: the gate, belt and restart control beside the board, and the menus (the
  // left panel's tab opens them). The scenes outside the levels put them away.
  Ref<Node> levelInterface, menus;
};

}  // namespace sf
