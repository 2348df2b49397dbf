// Easing curves: Penner's families plus out-elastic and the flash family.
#pragma once

namespace sf {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuint, OutQuint, InOutQuint,
  InCirc, OutCirc, InOutCirc,
  OutElastic,
  Flash, InFlash, OutFlash, InOutFlash,
};

// Eased progress for t in [0, 1] of a tween lasting `duration` seconds; exactly 0 at t = 0 and exactly the end value at
// t = 1. For out-elastic `overshoot` is the amplitude and `period` the period in seconds (0: 0.3 of the duration).
// For the flash family `overshoot` is the number of flashes (rounded, at least 1; the default 1.70158 counts as 1):
// the value swings between 0 and 1 that many times and ends at 1 for an odd count, at 0 for an even one. `period`
// (-1 .. 1) weights them: 0 all full, above 0 they fade towards the end value, below 0 they grow from the start.
float Evaluate(Ease ease, float t, float duration = 1, float overshoot = 1.70158f, float period = 0);

}  // namespace sf
