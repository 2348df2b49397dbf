/*
 * Pointer events on the control only set and clear a flag; while it is set, Update polls the touch
 * pressure and hands a press of 3 or more to the manager's undo history.
 */
#include "flow/full_restart.h"

#include "flow/game_manager.h"
#include "platform/debug.h"
#include "platform/node.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace sf {

void FullRestart::Start() {
  if (hooked_) return;
  hooked_ = true;
  EventTrigger* trigger = GetComponent<EventTrigger>();
  if (!trigger) trigger = node()->AddComponent<EventTrigger>();
  // The handlers test this Ref on each event, so the trigger may outlive the component.
  Ref<FullRestart> self = this;
  // Pointer id 0 is the first finger; the mouse (-1) never makes a hard press.
  trigger->onPointerDown.push_back([self](const PointerEvent& e) {
    if (FullRestart* f = self.get(); f && e.pointerId == 0) f->touching = true;
  });
  auto release = [self](const PointerEvent& e) {
    if (FullRestart* f = self.get(); f && e.pointerId == 0) f->touching = false;
  };
  trigger->onPointerUp.push_back(release);
  trigger->onPointerExit.push_back(release);
}

void FullRestart::Update() {
  if (!touching) return;
  const Input& in = world().input();
  // Ends a touch whose up or exit never arrived, and keeps front() below off an empty list.
  if (in.touchCount() == 0) {
    touching = false;
    return;
  }
  if (in.touches().front().pressure < 3) return;
  GameManager* gm = gameManager ? gameManager.get() : GameManager::instance.get();
  if (!gm) return;
  if (gm->history().RestartAll()) Debug::Log("Returned all towers");
  else Debug::Log("Nothing to return");
}

}  // namespace sf
