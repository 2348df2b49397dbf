/*
 * Supplies the world's frame time, by which Update advances the state time.
 */
#include "platform/animator.h"

#include "platform/world.h"

namespace sf {

float Animator::DeltaTime() const { return world().deltaTime(); }

}  // namespace sf
