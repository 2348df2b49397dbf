/*
 * Marks the switch activated and logs once, on the first power after `finalscript` has `allDone`
 * set.
 */
#include "board/stoney_switch_script.h"

#include "platform/debug.h"

namespace sf {

void StoneySwitchScript::PowerUp() {
  const FinalLevelScript* f = finalscript.get();
  if (!f || !f->allDone || activated) return;
  activated = true;
  Debug::Log("odpal animacje tutaj final, nic wiecej, moze cofac ile chce itp.");
}

}  // namespace sf
