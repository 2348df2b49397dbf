// Steps a bare world through whole frames of 1/60 s, as the game's frame loop would.
#pragma once

#include "platform/world.h"

namespace sf::test {

constexpr float kFrameTime = 1.0f / 60;

// At least `seconds` of frames (rounded to the nearest frame).
inline void StepSeconds(World& world, float seconds) {
  for (int i = 0; i < static_cast<int>(seconds / kFrameTime + 0.5f); ++i) world.Step(kFrameTime);
}

}  // namespace sf::test
