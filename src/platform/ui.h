// UI elements in world space: images, buttons, text labels and sliders, with pointer handlers. The event system
// (event_system.h) raycasts them and delivers pointer down, up, exit and click.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/render.h"

namespace sf {

struct PointerEvent {
  Vec2 screenPosition;
  int pointerId = -1;  // -1 the mouse, else the touch's finger id
  float pressure = 1;
};

// Implemented by behaviours that react to the pointer; the event goes to the nearest handler at or above the element
// hit by the raycast.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerEnter(const PointerEvent&) {}
  virtual void OnPointerExit(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
};

class UIElement : public Behaviour {
 public:
  Vec2 size{1, 1};        // world units, before the node's scale
  Vec2 pivot{0.5f, 0.5f};  // 0..1 of the size
  bool raycastTarget = true;
  DrawLayer layer = DrawLayer::GUI;
  int order = 0;
  // Ambient decoration: its changes alone are drawn at the rate pixel art animates at, not every frame.
  bool ambient = false;
  // The element's rectangle in world space (axis-aligned; rotation is ignored for hit tests).
  Rect WorldRect() const;
};

class Image : public UIElement {
 public:
  BehaviourKind kind() const override { return BehaviourKind::Image; }
  std::string sprite;
  Color color = Color::White();
  float fillAmount = 1;  // horizontal fill from the left, 0..1
  Color flashColor = Color::White();
  float flashMix = 0;
};

class Button : public Image, public PointerHandler {
 public:
  BehaviourKind kind() const override { return BehaviourKind::Button; }
  bool interactable = true;
  std::string pressedSprite;   // shown while held down; empty keeps the picture
  std::string disabledSprite;  // shown while not interactable; empty keeps the picture
  // Whoever moves the keyboard focus sets this, so that the control can be drawn as focused.
  bool focused = false;
  std::vector<std::function<void()>> onClick;
  bool pressed() const { return pressed_; }
  // The picture to draw now.
  const std::string& CurrentSprite() const {
    if (!interactable && !disabledSprite.empty()) return disabledSprite;
    return pressed_ && !pressedSprite.empty() ? pressedSprite : sprite;
  }

  void OnPointerDown(const PointerEvent&) override;
  void OnPointerUp(const PointerEvent&) override;
  void OnPointerExit(const PointerEvent&) override;
  void OnPointerClick(const PointerEvent&) override;
  void OnDisable() override { pressed_ = false; }
  // The keyboard's press and release of the focused control: a press holds it down as a pointer would, and only
  // the release of a press the control took clicks (`click` false lets go without clicking).
  void KeyPress();
  void KeyRelease(bool click);
  // Runs the click handlers when the control takes clicks now.
  void Click();

 private:
  bool pressed_ = false;
};

enum class TextAlign { Left, Center, Right };

class Text : public UIElement {
 public:
  BehaviourKind kind() const override { return BehaviourKind::Text; }
  Text() { raycastTarget = false; }
  const std::string& text() const { return text_; }
  void SetText(std::string t) {
    text_ = std::move(t);
    ++layoutVersion_;
  }
  // Asks the renderer to lay the text out again (after a font or language change).
  void RebuildLayout() { ++layoutVersion_; }
  int layoutVersion() const { return layoutVersion_; }
  float fontSize = 0.3f;  // line height in world units
  Color color = Color::White();
  TextAlign align = TextAlign::Center;
  // Right-to-left text (Arabic): its pieces are laid out from right to left and Left and Right alignment are
  // mirrored, Left being where its lines start (see DisplayText).
  bool rightToLeft = false;
  // A drop shadow under the glyphs, `shadowOffset` world units away (none while its alpha is 0); its alpha is
  // multiplied by the text's own.
  Color shadowColor{0, 0, 0, 0};
  Vec2 shadowOffset{0.04f, -0.04f};

 private:
  std::string text_;
  int layoutVersion_ = 0;
};

class Slider : public UIElement {
 public:
  BehaviourKind kind() const override { return BehaviourKind::Slider; }
  float minValue = 0, maxValue = 1;
  float value() const { return value_; }
  void SetValue(float v) { value_ = v < minValue ? minValue : (v > maxValue ? maxValue : v); }
  float normalizedValue() const { return maxValue > minValue ? (value_ - minValue) / (maxValue - minValue) : 0; }
  std::string backgroundSprite, fillSprite;
  Color fillColor = Color::White();

 private:
  float value_ = 0;
};

// Pointer callbacks attached to a node from outside (a button's extra press and release listeners). It is no UI
// element of its own: it hears the events of the element it sits on.
class EventTrigger : public Behaviour, public PointerHandler {
 public:
  using Callback = std::function<void(const PointerEvent&)>;
  std::vector<Callback> onPointerDown, onPointerUp, onPointerEnter, onPointerExit, onPointerClick;

  void OnPointerDown(const PointerEvent& e) override { Run(onPointerDown, e); }
  void OnPointerUp(const PointerEvent& e) override { Run(onPointerUp, e); }
  void OnPointerEnter(const PointerEvent& e) override { Run(onPointerEnter, e); }
  void OnPointerExit(const PointerEvent& e) override { Run(onPointerExit, e); }
  void OnPointerClick(const PointerEvent& e) override { Run(onPointerClick, e); }

 private:
  static void Run(const std::vector<Callback>& list, const PointerEvent& e) {
    const auto copy = list;  // a callback may add or remove callbacks
    for (const auto& cb : copy) cb(e);
  }
};

// Groups UI elements for drawing and marks where the UI raycaster sits (the game asks whether there is one).
class Canvas : public Behaviour {
 public:
  DrawLayer layer = DrawLayer::GUI;
  bool raycaster = true;
};

}  // namespace sf
