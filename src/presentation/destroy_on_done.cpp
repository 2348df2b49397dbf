#include "presentation/destroy_on_done.h"

#include "board/powered_flash_effect_script.h"
#include "board/tile.h"
#include "platform/animator.h"
#include "platform/node.h"
#include "platform/world.h"

namespace sf {

void DestroyOnDone::Update() {
  if (done_) return;
  timer += world().deltaTime();
  if (timer <= time) return;
  done_ = true;
  if (Animator* a = GetComponent<Animator>()) a->SetEnabled(false);
  // A tile keeps its live flash so that further changes replay it; it must not keep one that is gone.
  if (auto* flash = GetComponent<PoweredFlashEffectScript>())
    if (Tile* t = flash->tileParent.get(); t && t->resourceFlash.get() == node()) t->resourceFlash.reset();
  world().Destroy(node());
}

}  // namespace sf
