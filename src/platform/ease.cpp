#include "platform/ease.h"

#include <algorithm>
#include <cmath>

namespace sf {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = kPi / 2;
constexpr float kDefaultOvershoot = 1.70158f;

float InQuadShape(float s) { return s * s; }
float OutQuadShape(float s) { return s * (2 - s); }
float InOutQuadShape(float s) { return s < 0.5f ? 2 * s * s : 1 - 2 * (1 - s) * (1 - s); }

float InPow(float t, int n) {
  float r = 1;
  for (int i = 0; i < n; ++i) r *= t;
  return r;
}
float OutPow(float t, int n) { return 1 - InPow(1 - t, n); }
float InOutPow(float t, int n) {
  return t < 0.5f ? InPow(2 * t, n) / 2 : 1 - InPow(2 * (1 - t), n) / 2;
}

float OutElastic(float t, float duration, float amplitude, float period) {
  if (duration <= 0) duration = 1;
  if (period == 0) period = duration * 0.3f;
  float shift;
  if (amplitude < 1) {
    amplitude = 1;
    shift = period / 4;
  } else {
    shift = period / (2 * kPi) * std::asin(1 / amplitude);
  }
  const float seconds = t * duration;
  return amplitude * std::pow(2.0f, -10 * t) * std::sin((seconds - shift) * (2 * kPi) / period) + 1;
}

// The flash family: the value swings between 0 and 1 `count` times, one flash per equal slice of the time. The turning
// points between flashes are pulled in by `period`: above 0 the flashes fade towards the end value, below 0 they grow
// from the start value. The first point is always 0 and the last always the count's end (1 odd, 0 even).
float Flash(Ease ease, float t, float overshoot, float period) {
  const int count = std::fabs(overshoot - kDefaultOvershoot) < 1e-6f
                        ? 1
                        : std::max(1, static_cast<int>(std::lround(overshoot)));
  period = std::clamp(period, -1.0f, 1.0f);
  const float end = count % 2 ? 1.0f : 0.0f;
  const auto point = [&](int k) -> float {
    if (k <= 0) return 0;
    if (k >= count) return end;
    const float nominal = k % 2 ? 1.0f : 0.0f;
    const float x = static_cast<float>(k) / static_cast<float>(count);
    if (period > 0) return end + (nominal - end) * (1 - period * x);
    if (period < 0) return nominal * (1 + period * (1 - x));
    return nominal;
  };
  const float scaled = t * static_cast<float>(count);
  const int k = std::min(count - 1, static_cast<int>(scaled));  // 0-based flash index
  const float s = scaled - static_cast<float>(k);
  float shaped = s;
  switch (ease) {
    case Ease::InFlash: shaped = InQuadShape(s); break;
    case Ease::OutFlash: shaped = OutQuadShape(s); break;
    case Ease::InOutFlash: shaped = InOutQuadShape(s); break;
    default: break;
  }
  const float from = point(k), to = point(k + 1);
  return from + (to - from) * shaped;
}

bool IsFlash(Ease e) { return e == Ease::Flash || e == Ease::InFlash || e == Ease::OutFlash || e == Ease::InOutFlash; }

}  // namespace

float Evaluate(Ease ease, float t, float duration, float overshoot, float period) {
  // Exact end points, so a finished tween lands on its value to the bit.
  if (t <= 0) return 0;
  if (t >= 1) {
    if (IsFlash(ease)) return Flash(ease, 1, overshoot, period);
    return 1;
  }
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kHalfPi);
    case Ease::OutSine: return std::sin(t * kHalfPi);
    case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1);
    case Ease::InQuad: return InPow(t, 2);
    case Ease::OutQuad: return OutPow(t, 2);
    case Ease::InOutQuad: return InOutPow(t, 2);
    case Ease::InCubic: return InPow(t, 3);
    case Ease::OutCubic: return OutPow(t, 3);
    case Ease::InOutCubic: return InOutPow(t, 3);
    case Ease::InQuint: return InPow(t, 5);
    case Ease::OutQuint: return OutPow(t, 5);
    case Ease::InOutQuint: return InOutPow(t, 5);
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                      : (std::sqrt(1 - (2 * t - 2) * (2 * t - 2)) + 1) / 2;
    case Ease::OutElastic: return OutElastic(t, duration, overshoot, period);
    case Ease::Flash:
    case Ease::InFlash:
    case Ease::OutFlash:
    case Ease::InOutFlash: return Flash(ease, t, overshoot, period);
  }
  return t;
}

}  // namespace sf
