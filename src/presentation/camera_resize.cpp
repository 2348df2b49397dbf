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

// The interface's column, in the units of its holder: the gate's foot (its centre 1.91 under the holder, half its
// 1.2 height) to the restart control's top (2.24 over it, half its 1.0), and the column's middle across.
constexpr float kColumnFoot = -2.51f, kColumnTop = 2.74f, kColumnX = 1.28f;
// On a tall view the column's middle is this far left of the board's right side, and the left panel's holder this
// far under the board's foot (the menu tab then sits just under the board, the bar sliding out beneath it).
constexpr float kColumnFromRight = 0.6f;
constexpr float kPanelUnderBoard = 2.15f;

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
  tall = d.screenHeight > d.screenWidth && FitTall(cam, *canvas, *panel);
  if (tall) {
    ++fitCount_;
    return;
  }
  // Across, the view is centred on the world's middle.
  rest = {0, 0};
  node()->SetPosition({0, 0, node()->position().z});
  if (Node* m = menus.get()) {
    m->SetLocalScale({1, 1, 1});
    m->SetLocalPosition({0, 0, m->localPosition().z});
  }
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

bool CameraResize::FitTall(Camera* cam, Node& canvas, Node& panel) {
  const Device& d = world().device();
  const float sw = static_cast<float>(d.screenWidth), sh = static_cast<float>(d.screenHeight);
  // The safe area's insets in pixels (bottom-left origin); none when the whole screen is safe.
  float left = 0, right = 0, bottom = 0, top = 0;
  if (d.safeArea.w > 0 && d.safeArea.h > 0) {
    left = std::max(0.0f, d.safeArea.x);
    bottom = std::max(0.0f, d.safeArea.y);
    right = std::max(0.0f, sw - (d.safeArea.x + d.safeArea.w));
    top = std::max(0.0f, sh - (d.safeArea.y + d.safeArea.h));
  }
  const float safeW = std::max(1.0f, sw - left - right), safeH = std::max(1.0f, sh - bottom - top);

  // What must show inside the safe area: the board with its margin, and under it the column.
  const Rect& b = kBoardArea;
  const float contentLeft = b.x - kTallMargin, contentRight = b.x + b.w + kTallMargin;
  const float contentTop = b.y + b.h + kTallMargin;
  const float columnTop = b.y - kTallGap;
  const float holderY = columnTop - kColumnTop;
  const float contentBottom = holderY + kColumnFoot - kTallMargin;
  const float needW = contentRight - contentLeft, needH = contentTop - contentBottom;

  // The half-height that fits both, and the camera placed so the safe area's middle is the content's middle.
  const float v = std::max({orthoSize, needW * sh / (2 * safeW), needH * sh / (2 * safeH)});
  // Nearly square, the column under the board costs more height than the layout across costs width.
  const float aspect = sw / sh;
  if (v >= HalfHeightFor(aspect, orthoSize, width, height)) return false;
  if (cam) cam->orthographicSize = v;
  const float pixelsPerUnit = sh / (2 * v);
  const float cx = (contentLeft + contentRight) / 2 - (left - right) / 2 / pixelsPerUnit;
  const float cy = (contentTop + contentBottom) / 2 - (bottom - top) / 2 / pixelsPerUnit;
  rest = {cx, cy};
  node()->SetPosition({cx, cy, node()->position().z});

  const float gateX = b.x + b.w - kColumnFromRight;
  canvas.SetPosition({Hundredths(gateX - kColumnX), Hundredths(holderY), canvas.position().z});
  safeArea = d.safeArea.x > 0;
  const float safeLeft = cx - aspect * v + left / pixelsPerUnit;
  panel.SetPosition({safeLeft + kPanelInset, b.y - kPanelUnderBoard, canvas.position().z});
  widX = 2 * aspect * v;
  if (Node* m = menus.get()) {
    const float k = std::min(1.0f, safeW / pixelsPerUnit / kMenusWidth);
    m->SetLocalScale({k, k, 1});
    // Centred in the safe area, which the canvas (the camera's middle) need not be.
    const Vec3 at = m->localPosition();
    m->SetLocalPosition({(left - right) / 2 / pixelsPerUnit, (bottom - top) / 2 / pixelsPerUnit, at.z});
  }
  return true;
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
