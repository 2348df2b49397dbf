// Playing a level with the keyboard: the arrow keys move a cursor over the board (wrapping round on a board whose
// edges loop, and on one that does not, onto the gate past the last column); Space or Enter takes the gate's tower,
// which then follows the cursor with the drag's preview, and a second press builds it on the cursor's tile; Escape,
// or a press while the cursor is on the gate, returns it. Backspace, U or Ctrl+Z undo (held: every turn), Ctrl+Y or
// Ctrl+Shift+Z redo, M mutes. Keys and pointer mix: the cursor follows the tile under the pointer, and a click drops
// a tower taken with the keys.
#pragma once

#include <array>

#include "platform/behaviour.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/object.h"

namespace sf {

class EventTriggerProxy;
class GameManager;
class Node;
class Tileset;
class TowerSpawnerPro;

class KeyboardPlay : public Behaviour {
 public:
  static constexpr int kStartX = 2, kStartY = 2;  // the cursor starts near the middle of the board
  static constexpr float kRepeatDelay = 0.35f;    // a held arrow starts repeating after this
  static constexpr float kRepeatInterval = 0.11f;

  Ref<GameManager> gameManager;
  Ref<Node> cursor;  // the cursor's picture, placed over its cell (or the gate) after each frame
  int cursorX = kStartX, cursorY = kStartY;
  bool onGate = false;
  bool shown = false;     // from the first board key until the pointer moves (while nothing is carried by key)
  bool carrying = false;  // the tower taken from the gate with a key follows the cursor

  // Run by the manager at the start of its frame, so a key used here (Escape returning a tower) is taken before
  // the back key reads it.
  void HandleKeys();
  // After every frame: the cursor's picture on its place, shown while the cursor is and a level can be played.
  void LateUpdate() override;

  // The world point the cursor stands on: its cell's centre, or the gate.
  Vec3 CursorPoint() const;
  void MoveCursor(int dx, int dy);
  // Space or Enter: take the gate's tower, or drop the carried one where the cursor is.
  void Press();
  // Escape while a tower is carried by key: it goes back through the gate, as if let go over it.
  void ReturnToGate();

 private:
  bool LevelPlayable() const;
  void StartLevel(Tileset* board);
  void FollowPointer(Tileset& board);
  void Arrows();
  void UndoKeys(GameManager& gm);
  void RedoKeys(GameManager& gm);
  void Mute();
  void Drop(Vec3 at);
  EventTriggerProxy* Gate() const;
  TowerSpawnerPro* Spawner() const;

  Ref<Tileset> board_;
  Vec2 lastPointer_;
  std::array<float, 4> repeat_{};  // left, right, up, down
  int gateRow_ = 0;                // the row the cursor left for the gate, and goes back to
  bool undoHeld_ = false;          // an undo key went down on a restart control that took it
  int redosWanted_ = 0;            // redo presses waiting for the gate to open
};

}  // namespace sf
