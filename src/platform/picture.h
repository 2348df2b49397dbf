// Pictures as RGBA pixels, looked up by name. The art side (content/) owns them; the renderers only read them, so
// the engine layer never needs to know where pictures come from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math.h"

namespace sf {

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom
  Vec2 pivot{0.5f, 0.5f};     // 0..1 from the bottom left
  float pixelsPerUnit = 20;
  // The picture's size in world units at scale 1.
  Vec2 worldSize() const { return {width / pixelsPerUnit, height / pixelsPerUnit}; }
};

class PictureSource {
 public:
  virtual ~PictureSource() = default;
  // The picture for a name as the scene uses it ("tile", "tile:1" for a later frame); nullptr when unknown.
  virtual const Picture* FindPicture(const std::string& name) const = 0;
  // The finest pixels per world unit among the pictures: the resolution the art is drawn at before it is scaled up
  // to the screen (0: unknown, the pictures are drawn straight at the screen's resolution).
  virtual float artPixelsPerUnit() const { return 0; }
};

}  // namespace sf
