// Reading pixels back from drawn frames, for the renderer tests.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>

namespace sf::test {

struct Pixel {
  int r = 0, g = 0, b = 0, a = 0;
  bool Near(Pixel o, int tolerance = 3) const {
    return std::abs(r - o.r) <= tolerance && std::abs(g - o.g) <= tolerance && std::abs(b - o.b) <= tolerance;
  }
};

inline std::ostream& operator<<(std::ostream& os, Pixel p) {
  return os << "rgb(" << p.r << ", " << p.g << ", " << p.b << ")";
}

// The surface must be SDL_PIXELFORMAT_RGBA32.
inline Pixel PixelAt(SDL_Surface* s, int x, int y) {
  const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
  const uint8_t* p = row + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

}  // namespace sf::test
