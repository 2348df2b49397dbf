/*
 * Fires the animator's "explode" trigger, looking the animator up on first use if none was
 * assigned.
 */
#include "board/enemy_crystal.h"

#include "platform/animator.h"

namespace sf {

void EnemyCrystal::SpawnFX() {
  if (!animator) animator = GetComponent<Animator>();
  if (Animator* a = animator.get()) a->SetTrigger("explode");
}

}  // namespace sf
