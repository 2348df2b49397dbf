// The frame's draw list: everything visible in the world, flattened and sorted back to front, with no SDL in sight,
// so the drawing order and what each item carries can be tested without a window.
#pragma once

#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/particle_system.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace sf {

class World;

enum class DrawKind {
  Sprite,  // a SpriteRenderer: the picture at its own size and pivot
  Image,   // an Image or Button: the picture stretched over the element's rectangle (a plain rectangle without one)
  Text,    // a Text label laid out in the element's rectangle
  Slider,  // a Slider: background over the rectangle, fill over its left part
  Particles,  // a ParticleSystem: its particles, each its picture (frame) at its own place, turn, scale and colour
};

struct DrawItem {
  DrawKind kind = DrawKind::Sprite;
  ObjectId source;  // the behaviour that asked for it
  DrawLayer layer = DrawLayer::Default;
  int order = 0;

  Vec3 position;       // world position of the node (the pivot)
  float rotation = 0;  // world z rotation, degrees counter-clockwise
  Vec2 scale{1, 1};    // world scale; a flip shows as a negative component
  Color color = Color::White();
  Color flashColor = Color::White();
  float flashMix = 0;
  std::string picture;  // sprite name (Slider: its background)
  bool ambient = false;  // decoration whose changes may wait for the ambient frame rate (redraw_policy.h)

  // UI elements.
  Vec2 size{1, 1};
  Vec2 pivot{0.5f, 0.5f};
  float fillAmount = 1;  // Image: horizontal fill; Slider: the normalised value

  // Slider.
  std::string fillPicture;
  Color fillColor = Color::White();

  // Text.
  std::string text;
  float fontSize = 0;
  TextAlign align = TextAlign::Center;
  int layoutVersion = 0;
  bool rightToLeft = false;
  Color shadowColor{0, 0, 0, 0};
  Vec2 shadowOffset;

  // Particles (picture: the system's sprite; a frame k > 0 draws "sprite:k").
  std::vector<ParticleQuad> particles;

  bool operator==(const DrawItem&) const = default;
};

using DrawList = std::vector<DrawItem>;

// Every active and enabled SpriteRenderer (with a picture), Image, Button, Text (with text), Slider and
// ParticleSystem (with particles in flight), sorted by draw layer, then order, then tree order (depth first,
// behaviours in the order they were added).
DrawList BuildDrawList(const World& world);

}  // namespace sf
