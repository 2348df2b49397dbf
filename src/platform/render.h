// Sprite renderers: what a node draws. Pictures are named; the art side (content/) supplies them by name.
#pragma once

#include <string>

#include "platform/behaviour.h"
#include "platform/math.h"

namespace sf {

// Draw layers, back to front. Their names (DrawLayerName) are the scenes' own: the effects layer is "Efects".
enum class DrawLayer { Default, Buildings, Hooks, Effects, GUI, overEverything };
// The layer for a name such as "GUI"; Default for unknown names.
DrawLayer DrawLayerFromName(const std::string& name);
const char* DrawLayerName(DrawLayer layer);

class SpriteRenderer : public Behaviour {
 public:
  BehaviourKind kind() const override { return BehaviourKind::Sprite; }
  std::string sprite;  // picture name; empty draws nothing
  Color color = Color::White();
  bool flipX = false, flipY = false;
  DrawLayer layer = DrawLayer::Default;
  int order = 0;
  // The flash overlay ("_FlashColor" blended in by "_FlashMix": 0 plain, 1 flash colour).
  Color flashColor = Color::White();
  float flashMix = 0;
  // Ambient decoration: its changes alone are drawn at the rate pixel art animates at, not every frame.
  bool ambient = false;
};

}  // namespace sf
