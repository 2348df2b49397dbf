#include "board/stoney.h"

#include "board/level_host.h"
#include "platform/animator.h"
#include "platform/node.h"

namespace sf {

void Stoney::PowerUp() {
  if (activated) return;
  activated = true;
  LevelHost::GotEaster();
  if (auto* a = GetComponent<Animator>()) a->SetBool("lit", true);
}

}  // namespace sf
