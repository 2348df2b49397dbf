#include "board/stoney.h"

#include "board/level_host.h"
#include "platform/animator.h"
#include "platform/debug.h"
#include "platform/node.h"

namespace sf {

void Stoney::PowerUp() {
  if (activated) return;
  activated = true;
  LevelHost::GotEaster();
  if (auto* a = GetComponent<Animator>()) a->SetBool("lit", true);
}

void StoneySwitchScript::PowerUp() {
  const FinalLevelScript* f = finalscript.get();
  if (!f || !f->allDone || activated) return;
  activated = true;
  Debug::Log("odpal animacje tutaj final, nic wiecej, moze cofac ile chce itp.");
}

}  // namespace sf
