// ChangedAreas: the rectangles of a frame that differ from the frame before, worked out from the two draw lists and
// each item's bounds, so a renderer redraws, scales and presents those alone. No SDL here.
#pragma once

#include <optional>
#include <vector>

#include "platform/draw_list.h"

namespace sf {

// Whole pixels, top-left origin; w or h 0 is empty.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  bool Overlaps(const PixelRect& o) const {
    return !empty() && !o.empty() && x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
  }
  PixelRect Union(const PixelRect& o) const;
  PixelRect Clip(const PixelRect& o) const;
  long long area() const { return empty() ? 0 : static_cast<long long>(w) * h; }
  bool operator==(const PixelRect&) const = default;
};

struct DrawnItems {
  const DrawList* list = nullptr;
  const std::vector<PixelRect>* bounds = nullptr;  // per item: every pixel it may touch
};

// The areas of `frame` (a rectangle of whole pixels) where `next` may differ from `shown`: the bounds of items that
// appeared, went or changed, merged where they touch or where one rectangle for both costs little more. `growTo`
// (per item of `next`, may be null) marks items whose drawing may come out differently when only part of them is
// redrawn: an area that reaches one grows to take all of it. Nullopt when the two lists do not line up (an item
// moved in front of another, an item twice in a list): the whole frame is to be drawn.
std::optional<std::vector<PixelRect>> ChangedAreas(const DrawnItems& shown, const DrawnItems& next,
                                                   const std::vector<bool>* growTo, const PixelRect& frame);

}  // namespace sf
