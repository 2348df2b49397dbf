#include "enemies/worm.h"

#include "board/level_host.h"
#include "platform/debug.h"
#include "platform/node.h"

namespace sf {

void Worm::Start() {
  if (!isHead) return;
  head = this;
  for (const Ref<Worm>& s : segments)
    if (Worm* w = s.get()) w->head = this;
}

// A bomb may reach a piece before the worm's first frame has tied it to its head.
Worm* Worm::Head() {
  if (isHead) return this;
  Worm* h = head.get();
  return h ? h : this;
}

void Worm::OnBombed() {
  Debug::Log("Bombed! turn 0");
  Head()->Disable();
}

void Worm::OnUndoBombed() {
  Debug::Log("UndoBombed! turn 0");
  Head()->Enable();
}

void Worm::Disable() {
  if (disabledOnTurn != -1) return;
  disabledOnTurn = 0;
  if (isHead)
    for (const Ref<Worm>& s : segments)
      if (Worm* w = s.get(); w && w != this) w->Disable();
  if (LevelHost* gm = LevelHost::instance.get()) gm->spawnExplosion(node(), false);
  node()->SetActive(false);
}

void Worm::Enable() {
  if (disabledOnTurn == -1) return;
  disabledOnTurn = -1;
  if (isHead)
    for (const Ref<Worm>& s : segments)
      if (Worm* w = s.get(); w && w != this) w->Enable();
  if (LevelHost* gm = LevelHost::instance.get()) gm->spawnExplosion(node(), true);
  node()->SetActive(true);
}

}  // namespace sf
