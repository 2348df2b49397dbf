/*
 * Swaps one random clip into the animator's "Idle1" slot at start, or logs an error and changes
 * nothing.
 */
#include "presentation/random_animation.h"

#include "platform/animator.h"
#include "platform/debug.h"
#include "platform/world.h"

namespace sf {

void RandomAnimation::Start() {
  Animator* a = GetComponent<Animator>();
  if (!a) {
    Debug::LogError("Missing animator for random animation");
    return;
  }
  if (animations.empty()) {
    Debug::LogError("No animations for random animation");
    return;
  }
  // The maximum is excluded, so three clips give picks 0 to 2.
  const int pick = world().random().Range(0, static_cast<int>(animations.size()));
  a->OverrideClip("Idle1", animations[static_cast<size_t>(pick)]);
}

}  // namespace sf
