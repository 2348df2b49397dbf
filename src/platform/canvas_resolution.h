// CanvasResolution: the size a browser canvas is drawn at, as a share of the screen pixels it covers. The page
// scales the canvas up with CSS and `image-rendering: pixelated`; drawing it at a whole multiple of the art's own
// pixels (at most two of them to an art pixel) keeps the art's pixels even and the GPU's work small, however dense
// the screen. No browser here, so it can be tested anywhere.
#pragma once

namespace sf {

struct CanvasResolution {
  static constexpr int kMostPerArtPixel = 2;
  // Canvas pixels per screen pixel (at most 1) for a screen that shows `screenPerArt` of its pixels to an art pixel.
  static double Scale(double screenPerArt);
  // The scale after a frame drawn at `scale` showed `canvasPerArt` canvas pixels to an art pixel; the same scale
  // when it is close enough not to resize the canvas for.
  static double Next(double scale, double canvasPerArt);
};

}  // namespace sf
