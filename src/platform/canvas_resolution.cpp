/*
 * Picks a whole number of canvas pixels per art pixel, then the scale that gives it: 3 screen
 * pixels become 2, a scale of 2/3.
 */
#include "platform/canvas_resolution.h"

#include <algorithm>
#include <cmath>

namespace sf {

double CanvasResolution::Scale(double screenPerArt) {
  if (!(screenPerArt > 0)) return 1;
  const double whole = std::clamp(std::floor(screenPerArt + 1e-3), 1.0, static_cast<double>(kMostPerArtPixel));
  return std::min(1.0, whole / screenPerArt);
}

double CanvasResolution::Next(double scale, double canvasPerArt) {
  if (!(scale > 0) || !(canvasPerArt > 0)) return 1;
  // Dividing by the current scale gives back screen pixels per art pixel.
  const double wanted = Scale(canvasPerArt / scale);
  return std::fabs(wanted - scale) < 2e-3 ? scale : wanted;
}

}  // namespace sf
