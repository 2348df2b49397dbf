#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/ease.h"

namespace sf {
namespace {

struct EasePoint {
  Ease ease;
  float t;
  float expected;
  float overshoot = 1.70158f;
  float period = 0;
};

// End points of every curve (exact), plus a few inner points that pin down each family's shape and the flash counts.
TEST(Ease, EndPointsAndShapes) {
  const EasePoint points[] = {
      {Ease::Linear, 0, 0}, {Ease::Linear, 1, 1}, {Ease::Linear, 0.25f, 0.25f},
      {Ease::InSine, 0, 0}, {Ease::InSine, 1, 1}, {Ease::InSine, 0.5f, 1 - std::cos(0.25f * 3.14159265f)},
      {Ease::OutSine, 0, 0}, {Ease::OutSine, 1, 1}, {Ease::OutSine, 0.5f, std::sin(0.25f * 3.14159265f)},
      {Ease::InOutSine, 0, 0}, {Ease::InOutSine, 1, 1}, {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InQuad, 0, 0}, {Ease::InQuad, 1, 1}, {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0, 0}, {Ease::OutQuad, 1, 1}, {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0, 0}, {Ease::InOutQuad, 1, 1}, {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InCubic, 0, 0}, {Ease::InCubic, 1, 1}, {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0, 0}, {Ease::OutCubic, 1, 1}, {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0, 0}, {Ease::InOutCubic, 1, 1}, {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InQuint, 0, 0}, {Ease::InQuint, 1, 1}, {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::OutQuint, 0, 0}, {Ease::OutQuint, 1, 1}, {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InOutQuint, 0, 0}, {Ease::InOutQuint, 1, 1}, {Ease::InOutQuint, 0.75f, 0.984375f},
      {Ease::InCirc, 0, 0}, {Ease::InCirc, 1, 1}, {Ease::InCirc, 0.6f, 0.2f},
      {Ease::OutCirc, 0, 0}, {Ease::OutCirc, 1, 1}, {Ease::OutCirc, 0.4f, 0.8f},
      {Ease::InOutCirc, 0, 0}, {Ease::InOutCirc, 1, 1}, {Ease::InOutCirc, 0.5f, 0.5f},
      {Ease::OutElastic, 0, 0}, {Ease::OutElastic, 1, 1},
      // Flashes: the default overshoot is one flash, so a plain flash ends on its target.
      {Ease::Flash, 0, 0}, {Ease::Flash, 1, 1}, {Ease::Flash, 0.5f, 0.5f},
      {Ease::InFlash, 0, 0}, {Ease::InFlash, 1, 1}, {Ease::InFlash, 0.5f, 0.25f},
      {Ease::OutFlash, 0, 0}, {Ease::OutFlash, 1, 1}, {Ease::OutFlash, 0.5f, 0.75f},
      {Ease::InOutFlash, 0, 0}, {Ease::InOutFlash, 1, 1}, {Ease::InOutFlash, 0.5f, 0.5f},
      // Two flashes: up, back down, ending at 0; three end at 1; counts are rounded.
      {Ease::Flash, 0.5f, 1, 2}, {Ease::Flash, 1, 0, 2}, {Ease::Flash, 0.25f, 0.5f, 2},
      {Ease::OutFlash, 1, 0, 2}, {Ease::InOutFlash, 1, 0, 2}, {Ease::InFlash, 1, 0, 2},
      {Ease::Flash, 1, 1, 3}, {Ease::Flash, 2.0f / 3, 0, 3}, {Ease::Flash, 1, 0, 3.6f},
      {Ease::Flash, 1, 1, 0},  // at least one flash
      // Weighted flashes keep their end points; the turning point in between is pulled in.
      {Ease::Flash, 0, 0, 3, 1}, {Ease::Flash, 1, 1, 3, 1}, {Ease::Flash, 1, 1, 3, -1}, {Ease::Flash, 1, 0, 2, 0.5f},
      {Ease::Flash, 2.0f / 3, 2.0f / 3, 3, 1}, {Ease::Flash, 1.0f / 3, 1.0f / 3, 3, -1},
  };
  for (const EasePoint& p : points) {
    SCOPED_TRACE(::testing::Message() << "ease " << static_cast<int>(p.ease) << " t=" << p.t << " overshoot="
                                      << p.overshoot << " period=" << p.period);
    const float v = Evaluate(p.ease, p.t, 1, p.overshoot, p.period);
    if (p.t == 0 || p.t == 1) EXPECT_EQ(v, p.expected);
    else EXPECT_NEAR(v, p.expected, 1e-5f);
  }
}

TEST(Ease, OutElasticOvershootsAndSettles) {
  float peak = 0;
  for (int i = 1; i < 100; ++i) peak = std::max(peak, Evaluate(Ease::OutElastic, i / 100.0f, 0.6f));
  EXPECT_GT(peak, 1.05f);
  EXPECT_NEAR(Evaluate(Ease::OutElastic, 0.95f, 0.6f), 1, 0.01f);
  // Period 0 means 0.3 of the duration: the same curve for any duration when the period scales with it.
  EXPECT_NEAR(Evaluate(Ease::OutElastic, 0.3f, 2, 1, 0), Evaluate(Ease::OutElastic, 0.3f, 1, 1, 0.3f), 1e-5f);
}

}  // namespace
}  // namespace sf
