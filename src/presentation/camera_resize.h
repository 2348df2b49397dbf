// CameraResize: fits the one camera to the screen's shape so that the 9 x 6 play area always shows whole, and
// places the interface by the edges of what is visible: the canvas (the gate, the belt, the restart control) a fixed
// distance inside the right edge, the left panel (the menus) just inside the left edge, moved clear of a notch.
// Other parts read `widX`, the visible width, and `safeArea`.
//
// On a tall view (a phone held upright, a window clearly taller than wide) the board goes to the top of the view, as wide
// as the view allows, and the interface hangs under it: the gate, the belt and the restart control in a column
// under the board's right half, the left panel (the menu tab) under its left half. The camera then rests off the
// world's middle, at `rest`, which a screen shake comes back to.
//
// The fitting runs when the camera is made and again whenever the screen's size or safe area changes (a desktop
// window is resized, a phone turns), so the interface never sits where the screen used to end.
#pragma once

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/object.h"

namespace sf {

class Camera;
class Node;

class CameraResize : public Behaviour {
 public:
  float orthoSize = 3;  // the smallest half-height of the view, world units
  float width = 9;      // the play area that must stay visible
  float height = 6;
  float widX = 0;  // result: the visible width of the view in world units
  Ref<Node> guiCanvas;
  Ref<Node> notchMask;  // the notch's mask; the fitting neither moves nor switches it
  Ref<Node> leftPanel;
  // The windows (level select, options, questions): on a view narrower than they are wide they are drawn smaller,
  // to fit the safe area's width.
  Ref<Node> menus;
  static constexpr float kMenusWidth = 8.6f;
  // Set when the screen's safe area starts right of the left edge (a notch on the left).
  bool safeArea = false;
  // Set while the view is laid out tall: the board on top, the interface under it.
  bool tall = false;

  // The canvas sits this far left of the view's right edge (before rounding), so a control whose right edge is at
  // most kCanvasInset - margin right of the canvas stays inside the view on every screen.
  static constexpr float kCanvasInset = 2 - 0.02f;
  // The left panel sits this far right of the view's left edge (plus the notch).
  static constexpr float kPanelInset = 0.2f;
  // The board's rectangle in the world (a tall view is fitted round it), the space kept round it and between it and
  // the interface under it.
  static constexpr Rect kBoardArea{-2.9f, -2.5f, 6.0f, 4.8f};
  static constexpr float kTallMargin = 0.3f, kTallGap = 0.25f;

  // Where the camera rests between shakes.
  Vec2 rest{0, 0};

  // At creation: the first fit.
  void Awake() override { Fit(); }
  // Every frame, after everything else has moved: fits again when the screen has changed since the last fit.
  void LateUpdate() override;

  // Fits the camera, places the canvas and the left panel and sets `widX` for the screen as it is now.
  void Fit();
  // How many times the view has been fitted (parts that size themselves to the view refit when it changes).
  int fitCount() const { return fitCount_; }
  // The visible rectangle of the world right now, and the part of it the safe area leaves (what no notch covers).
  Rect VisibleRect() const;
  Rect SafeRect() const;

  // The canvas position for a screen (before the camera's own position is added): x at the right edge less
  // kCanvasInset, y a hundredth or two above the middle, both rounded to hundredths as the layout was made.
  static Vec2 CanvasPosition(int screenWidth, int screenHeight, float halfHeight);
  // The camera's half-height that keeps a width x height area visible at this aspect, never below orthoSize.
  static float HalfHeightFor(float aspect, float orthoSize, float width, float height);

 private:
  // Lays the view out tall when that draws the board larger than the layout across would; false (and nothing
  // changed) when not.
  bool FitTall(Camera* cam, Node& canvas, Node& panel);

  int fittedWidth_ = -1, fittedHeight_ = -1;
  Rect fittedSafe_;
  int fitCount_ = 0;
};

}  // namespace sf
