/*
 * Lights an easter-egg stone, either at Start from the saved record or on first power, which also
 * reports the egg to the level host; `activated` stops further power from repeating that.
 */
#include "board/stoney.h"

#include "board/level_host.h"
#include "platform/animator.h"
#include "platform/node.h"
#include "store/save_control.h"

namespace sf {

bool Stoney::EggFound(int level) { return level >= 0 && SaveControl::Recorded(&SaveControl::easterGot, level) > 0; }

void Stoney::Start() {
  const LevelHost* host = LevelHost::instance.get();
  if (host && EggFound(host->currentLvl)) ShowLit();
}

void Stoney::PowerUp() {
  if (activated) return;
  activated = true;
  LevelHost::GotEaster();
  ShowLit();
}

void Stoney::ShowLit() {
  if (auto* a = GetComponent<Animator>()) a->SetBool("lit", true);
}

}  // namespace sf
