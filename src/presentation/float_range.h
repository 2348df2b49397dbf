// FloatRange: a pair of floats kept with a scene (a range of seconds, of distances), and the limits a level editor
// offers for one. The limits have no effect while the game runs.
#pragma once

namespace sf {

struct FloatRange {
  float min = 0, max = 0;
};

struct FloatRangeAttribute {
  float min = 0, max = 0;
  constexpr FloatRangeAttribute(float lo, float hi) : min(lo), max(hi) {}
};

}  // namespace sf
