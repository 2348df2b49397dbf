#include "presentation/camera_resize.h"

#include <algorithm>
#include <cmath>

#include "platform/camera.h"
#include "platform/device.h"
#include "platform/node.h"
#include "platform/world.h"

namespace sf {

namespace {

// Rounds to hundredths, a half going to the even hundredth (the layout's numbers were made that way).
float Hundredths(double v) { return static_cast<float>(std::nearbyint(v * 100) / 100); }

// A notch on the left moves the left panel by the world width of this many screen pixels.
constexpr float kNotchPixels = 55;

}  // namespace

float CameraResize::HalfHeightFor(float aspect, float orthoSize, float width, float height) {
  if (aspect <= 0 || height <= 0) return orthoSize;
  return std::max(orthoSize, width / height * orthoSize / aspect);
}

Vec2 CameraResize::CanvasPosition(int screenWidth, int screenHeight, float halfHeight) {
  const double aspect = static_cast<double>(screenWidth) / static_cast<double>(screenHeight);
  const double x = aspect * halfHeight - 2;
  const int k = screenHeight / 600;
  const double y = std::ceil(k / 200.0 * 100) / 100;
  return {Hundredths(x) + 0.02f, Hundredths(y)};
}

void CameraResize::LateUpdate() {
  const Device& d = world().device();
  if (d.screenWidth != fittedWidth_ || d.screenHeight != fittedHeight_ || !(d.safeArea == fittedSafe_)) Fit();
}

void CameraResize::Fit() {
  const Device& d = world().device();
  fittedWidth_ = d.screenWidth;
  fittedHeight_ = d.screenHeight;
  fittedSafe_ = d.safeArea;
  Node* canvas = guiCanvas.get();
  Node* panel = leftPanel.get();
  if (d.screenWidth <= 0 || d.screenHeight <= 0 || !canvas || !panel) return;
  Camera* cam = GetComponent<Camera>();
  const float aspect = static_cast<float>(d.screenWidth) / static_cast<float>(d.screenHeight);
  const float v = HalfHeightFor(aspect, orthoSize, width, height);
  if (cam) cam->orthographicSize = v;
  const float pixelsPerUnit = d.screenHeight / (2 * v);
  const Vec3 eye = node()->position();

  // The canvas hangs from the right edge. A safe area that ends short of the right edge (a phone turned with its
  // notch to the right) moves it left by as much, so the gate is never under the notch.
  Vec2 at = CanvasPosition(d.screenWidth, d.screenHeight, v);
  const float rightInset = d.screenWidth - (d.safeArea.x + d.safeArea.w);
  if (d.safeArea.w > 0 && rightInset > 0.5f) at.x -= rightInset / pixelsPerUnit;
  canvas->SetPosition({eye.x + at.x, eye.y + at.y, canvas->position().z});

  safeArea = d.safeArea.x > 0;
  const float notch = safeArea ? kNotchPixels / pixelsPerUnit : 0;
  const Vec3 c = canvas->position();
  panel->SetPosition({eye.x + notch + kPanelInset - aspect * v, c.y + 1, c.z});

  widX = 2 * aspect * v;
  ++fitCount_;
}

Rect CameraResize::VisibleRect() const {
  const Device& d = world().device();
  const Camera* cam = GetComponent<Camera>();
  const float v = cam ? cam->orthographicSize : orthoSize;
  const float aspect = d.screenHeight > 0 ? static_cast<float>(d.screenWidth) / d.screenHeight : 1;
  const Vec3 eye = node()->position();
  return {eye.x - aspect * v, eye.y - v, 2 * aspect * v, 2 * v};
}

Rect CameraResize::SafeRect() const {
  const Device& d = world().device();
  const Rect all = VisibleRect();
  if (d.screenWidth <= 0 || d.screenHeight <= 0 || d.safeArea.w <= 0 || d.safeArea.h <= 0) return all;
  const float sx = all.w / d.screenWidth, sy = all.h / d.screenHeight;
  return {all.x + d.safeArea.x * sx, all.y + d.safeArea.y * sy, d.safeArea.w * sx, d.safeArea.h * sy};
}

}  // namespace sf
