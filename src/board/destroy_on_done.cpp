/*
 * Ages an object by the frame time and, once past its lifetime, stops its animator and destroys
 * it.
 */
#include "board/destroy_on_done.h"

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
  world().Destroy(node());
}

}  // namespace sf
