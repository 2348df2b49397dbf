// The browser canvas' resolution: a whole number of canvas pixels to an art pixel (one or two), never more pixels
// than the screen has, and settled after one resize.
#include <gtest/gtest.h>

#include "platform/canvas_resolution.h"

namespace sf {
namespace {

TEST(CanvasResolution, AWholeNumberOfCanvasPixelsToAnArtPixelAndNoMoreThanTheScreen) {
  const struct {
    double screenPerArt, scale;
  } cases[] = {
      {4.7, 2 / 4.7},  // a phone: two canvas pixels to an art pixel
      {2.0, 1.0},      // already two
      {1.41, 1 / 1.41},  // a small window: the art's own pixels
      {0.8, 1.0},      // fewer screen pixels than art pixels: the screen's own
      {0, 1.0},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(CanvasResolution::Scale(c.screenPerArt), c.scale, 1e-9) << c.screenPerArt;
    EXPECT_LE(CanvasResolution::Scale(c.screenPerArt), 1.0);
  }
  // A canvas drawn at the screen's pixels on a phone shrinks once, then stays.
  const double first = CanvasResolution::Next(1, 4.7);
  EXPECT_NEAR(first, 2 / 4.7, 1e-9);
  EXPECT_EQ(CanvasResolution::Next(first, 4.7 * first + 1e-4), first) << "rounding the canvas' size changes nothing";
}

}  // namespace
}  // namespace sf
