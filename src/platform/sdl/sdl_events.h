// SDL events into the engine's input state. Kept apart from the window so the conversions (pixels from the bottom
// left, hi-DPI scaling, touch from normalised coordinates) can be tested with synthetic events.
#pragma once

#include <SDL.h>

#include <optional>

#include "platform/input.h"

namespace sf {

// Window coordinates (points, top-left origin) to drawable pixels (bottom-left origin).
struct PointerMapping {
  float scaleX = 1, scaleY = 1;  // drawable pixels per window point
  int drawableWidth = 0, drawableHeight = 0;
  Vec2 FromWindow(float x, float y) const { return {x * scaleX, drawableHeight - y * scaleY}; }
  // Touch events come normalised to 0..1 over the window.
  Vec2 FromNormalised(float x, float y) const { return {x * drawableWidth, (1 - y) * drawableHeight}; }
  static PointerMapping Of(SDL_Window* window, SDL_Renderer* renderer);
};

std::optional<Key> KeyFromSdl(SDL_Keycode key);

// Feeds the pointer, touch and key events to `input`; others are left to the caller. Returns true when used.
bool FeedEvent(const SDL_Event& event, Input& input, const PointerMapping& mapping);

}  // namespace sf
