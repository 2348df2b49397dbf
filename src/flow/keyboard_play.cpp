#include "flow/keyboard_play.h"

#include <algorithm>

#include "audio/sounds.h"
#include "audio/toggle_sfx.h"
#include "board/tileset.h"
#include "flow/game_manager.h"
#include "placement/event_trigger_proxy.h"
#include "placement/input_utils.h"
#include "placement/tower_spawner_pro.h"
#include "platform/event_system.h"
#include "platform/node.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace sf {

namespace {
constexpr Key kArrows[4] = {Key::Left, Key::Right, Key::Up, Key::Down};
constexpr int kArrowX[4] = {-1, 1, 0, 0};
constexpr int kArrowY[4] = {0, 0, 1, -1};
}  // namespace

EventTriggerProxy* KeyboardPlay::Gate() const {
  GameManager* gm = gameManager.get();
  return gm ? gm->towerButton.get() : nullptr;
}

TowerSpawnerPro* KeyboardPlay::Spawner() const {
  GameManager* gm = gameManager.get();
  return gm ? gm->towerspawner.get() : nullptr;
}

bool KeyboardPlay::LevelPlayable() const {
  GameManager* gm = gameManager.get();
  if (!gm || GameManager::instance.get() != gm) return false;
  const LevelSession& session = gm->session();
  if (!session.prepared() || !session.tileset() || session.tintShown()) return false;
  if (!gm->canDoActions) return false;
  // An open window (the menu bar included) has the keys.
  return !gm->menus().AnyWindowOpen();
}

void KeyboardPlay::StartLevel(Tileset* board) {
  board_ = board;
  cursorX = kStartX;
  cursorY = kStartY;
  onGate = false;
  shown = false;
  carrying = false;
  undoHeld_ = false;
  redosWanted_ = 0;
  repeat_.fill(0);
  lastPointer_ = world().input().pointerPosition();
}

Vec3 KeyboardPlay::CursorPoint() const {
  if (onGate)
    if (EventTriggerProxy* gate = Gate()) return {gate->node()->position().x, gate->node()->position().y, 0};
  Tileset* board = board_.get();
  if (!board) return {};
  const Vec3 p = board->startTilePos[cursorX][cursorY];
  return {p.x, p.y, 0};
}

void KeyboardPlay::MoveCursor(int dx, int dy) {
  shown = true;
  Tileset* board = board_.get();
  if (!board) return;
  if (onGate) {
    // The gate stands to the right of the board: only Left leads back onto it, to the row it was left from.
    if (dx < 0) {
      onGate = false;
      cursorX = Tileset::MAP_WIDTH - 1;
      cursorY = gateRow_;
    }
    return;
  }
  int x = cursorX + dx, y = cursorY + dy;
  if (board->edgeLoop) {
    x = (x + Tileset::MAP_WIDTH) % Tileset::MAP_WIDTH;
    y = (y + Tileset::MAP_HEIGHT) % Tileset::MAP_HEIGHT;
  } else if (x >= Tileset::MAP_WIDTH && Gate()) {
    onGate = true;
    gateRow_ = cursorY;
    return;
  }
  cursorX = std::clamp(x, 0, Tileset::MAP_WIDTH - 1);
  cursorY = std::clamp(y, 0, Tileset::MAP_HEIGHT - 1);
}

void KeyboardPlay::Press() {
  shown = true;
  if (carrying) {
    Drop(CursorPoint());
    return;
  }
  TowerSpawnerPro* spawner = Spawner();
  EventTriggerProxy* gate = Gate();
  // A tower dragged by the pointer, or one still landing, is not the keys' to take.
  if (!spawner || !gate || spawner->dragging || spawner->draggedTowerInstance || gate->drag || gate->drop) return;
  redosWanted_ = 0;
  spawner->SteerTo(CursorPoint());
  gate->KeyPress();
  if (spawner->draggedTowerOwner.get() == gate && spawner->draggedTowerInstance) {
    carrying = true;
    return;
  }
  // Refused (the lid is shut, a turn is still being played): the key's release has nothing to drop.
  spawner->StopSteering();
  gate->CancelDrag();
}

void KeyboardPlay::Drop(Vec3 at) {
  TowerSpawnerPro* spawner = Spawner();
  EventTriggerProxy* gate = Gate();
  carrying = false;
  if (!spawner || !gate) return;
  spawner->SteerTo(at);
  gate->Drop();
}

void KeyboardPlay::ReturnToGate() {
  if (!carrying) return;
  if (EventTriggerProxy* gate = Gate()) Drop({gate->node()->position().x, gate->node()->position().y, 0});
}

void KeyboardPlay::FollowPointer(Tileset& board) {
  Input& in = world().input();
  const Vec2 now = in.pointerPosition();
  const bool moved = now != lastPointer_;
  lastPointer_ = now;
  if (!moved && !in.pointerDown()) return;
  if (!carrying) shown = false;
  const Vec3 p = InputUtils::WorldMousePosition(world());
  EventTriggerProxy* gate = Gate();
  const Button* gateControl = gate ? gate->control() : nullptr;
  if (gateControl && gateControl->WorldRect().Contains({p.x, p.y})) {
    if (!onGate) gateRow_ = cursorY;
    onGate = true;
  } else if (const int x = board.GridX(p.x), y = board.GridY(p.y);
             x >= 0 && x < Tileset::MAP_WIDTH && y >= 0 && y < Tileset::MAP_HEIGHT) {
    cursorX = x;
    cursorY = y;
    onGate = false;
  }
  // A click drops a tower carried by key where it is let go, as a release of the pointer would; a click on another
  // control (the restart control) is that control's.
  if (carrying && in.pointerDown() && (onGate || !world().events().IsPointerOverUI(now)))
    Drop(onGate ? CursorPoint() : Vec3{p.x, p.y, 0});
}

void KeyboardPlay::Arrows() {
  Input& in = world().input();
  const float dt = world().deltaTime();
  for (int i = 0; i < 4; ++i) {
    if (in.KeyDown(kArrows[i])) {
      MoveCursor(kArrowX[i], kArrowY[i]);
      repeat_[static_cast<size_t>(i)] = kRepeatDelay;
    } else if (in.KeyHeld(kArrows[i])) {
      float& left = repeat_[static_cast<size_t>(i)];
      left -= dt;
      if (left <= 0) {
        MoveCursor(kArrowX[i], kArrowY[i]);
        left += kRepeatInterval;
      }
    }
  }
}

void KeyboardPlay::UndoKeys(GameManager& gm) {
  Input& in = world().input();
  const bool ctrl = in.KeyHeld(Key::Ctrl), shift = in.KeyHeld(Key::Shift);
  const bool down = (!ctrl && (in.KeyDown(Key::Backspace) || in.KeyDown(Key::U))) ||
                    (ctrl && !shift && in.KeyDown(Key::Z));
  const bool up = in.KeyUp(Key::Backspace) || in.KeyUp(Key::U) || in.KeyUp(Key::Z);
  if (down && !undoHeld_) {
    redosWanted_ = 0;
    // The key is the restart control held down: a tap undoes the last turn, a hold every turn.
    Button* control = gm.parts().restartButton.get();
    if (control && control->interactable) {
      gm.history().checkHoldRestart();
      undoHeld_ = gm.history().restartDown();
    }
  }
  if (undoHeld_ && up) {
    undoHeld_ = false;
    // Still held down as a tap: the hold has not turned into the restart-all (which let go of it).
    if (gm.history().restartDown()) {
      gm.history().checkUpRestart();
      gm.history().Restart();
    }
  }
}

void KeyboardPlay::RedoKeys(GameManager& gm) {
  Input& in = world().input();
  const bool ctrl = in.KeyHeld(Key::Ctrl), shift = in.KeyHeld(Key::Shift);
  if (ctrl && (in.KeyDown(Key::Y) || (shift && in.KeyDown(Key::Z)))) {
    shown = shown || !gm.session().redoTowers().empty();
    redosWanted_ = std::min(redosWanted_ + 1, static_cast<int>(gm.session().redoTowers().size()));
  }
  // A redo pressed while the undone tower is still on its way back waits for the gate to open; one that cannot be
  // placed after all is forgotten.
  if (redosWanted_ <= 0 || carrying) return;
  if (gm.session().redoTowers().empty()) {
    redosWanted_ = 0;
    return;
  }
  if (!gm.history().CanRedo()) return;
  if (gm.history().Redo()) --redosWanted_;
  else redosWanted_ = 0;
}

void KeyboardPlay::Mute() {
  Sounds* player = Sounds::instance.get();
  if (!player) return;
  player->ToggleSound();
  // The options' sound switch shows the same stored setting.
  for (ToggleSFX* toggle : world().FindObjectsOfType<ToggleSFX>(true)) toggle->UpdateStyle();
}

void KeyboardPlay::HandleKeys() {
  Input& in = world().input();
  if (!in.KeyHeld(Key::Ctrl) && in.TakeKeyDown(Key::M)) Mute();
  GameManager* gm = gameManager.get();
  Tileset* board = gm ? gm->session().tileset().get() : nullptr;
  if (board != board_.get()) StartLevel(board);
  TowerSpawnerPro* spawner = Spawner();
  EventTriggerProxy* gate = Gate();
  // A tower taken by key can leave the keys another way: an undo takes it back, the level ends.
  if (carrying && !(spawner && spawner->steerPoint && gate && spawner->draggedTowerOwner.get() == gate &&
                    spawner->draggedTowerInstance)) {
    carrying = false;
    if (gate) gate->CancelDrag();
  }
  if (!gm || !board || !LevelPlayable()) {
    undoHeld_ = false;
    redosWanted_ = 0;
    return;
  }
  FollowPointer(*board);
  Arrows();
  if (carrying && spawner) spawner->SteerTo(CursorPoint());
  if (!in.KeyHeld(Key::Ctrl)) {
    const bool space = in.TakeKeyDown(Key::Space);
    const bool enter = in.TakeKeyDown(Key::Enter);
    if (space || enter) Press();
  }
  if (carrying && in.TakeKeyDown(Key::Escape)) ReturnToGate();
  UndoKeys(*gm);
  RedoKeys(*gm);
}

void KeyboardPlay::LateUpdate() {
  Node* c = cursor.get();
  if (!c) return;
  const bool show = shown && board_ && LevelPlayable();
  if (c->activeSelf() != show) c->SetActive(show);
  if (show) c->SetPosition(CursorPoint());
}

}  // namespace sf
