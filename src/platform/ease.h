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

// Eased progress for t in [0, 1] of a tween lasting `duration` seconds. For the flash family `overshoot` is the number
// of flashes and `period` their decay (-1 .. 1); for out-elastic they are the amplitude and the period.
float Evaluate(Ease ease, float t, float duration = 1, float overshoot = 1.70158f, float period = 0);

}  // namespace sf
