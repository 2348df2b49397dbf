/*
 * Matches the items of two draw lists by source and kind, then turns their differences into
 * clipped, merged rectangles. The bounds, and growTo when given, need an entry for each item of
 * their list. An empty result means nothing changed within the frame, while nullopt asks for all
 * of it.
 */
#include "platform/changed_areas.h"

#include <algorithm>
#include <map>

namespace sf {

PixelRect PixelRect::Union(const PixelRect& o) const {
  if (empty()) return o;
  if (o.empty()) return *this;
  const int left = std::min(x, o.x), top = std::min(y, o.y);
  const int right = std::max(x + w, o.x + o.w), bottom = std::max(y + h, o.y + o.h);
  return {left, top, right - left, bottom - top};
}

PixelRect PixelRect::Clip(const PixelRect& o) const {
  const int left = std::max(x, o.x), top = std::max(y, o.y);
  const int right = std::min(x + w, o.x + o.w), bottom = std::min(y + h, o.y + o.h);
  if (right <= left || bottom <= top) return {};
  return {left, top, right - left, bottom - top};
}

namespace {

// More separate areas than this cost more in per-area work than they save in pixels.
constexpr size_t kMostAreas = 12;

// Merges areas that overlap, or whose union is hardly larger than the two apart.
void Merge(std::vector<PixelRect>& areas) {
  // The scan starts over after each merge, since the union may now reach an area already passed;
  // each merge removes one area, so this ends.
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < areas.size() && !merged; ++i)
      for (size_t j = i + 1; j < areas.size() && !merged; ++j) {
        const PixelRect u = areas[i].Union(areas[j]);
        // Two 10x10 areas allow a union of up to 200 * 5 / 4 + 64 = 314 pixels: side by side with
        // a gap of 10 they merge (30x10), with a gap of 12 they stay apart (32x10).
        if (areas[i].Overlaps(areas[j]) || u.area() <= (areas[i].area() + areas[j].area()) * 5 / 4 + 64) {
          areas[i] = u;
          areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
        }
      }
  }
}

struct Key {
  uint32_t index, generation;
  DrawKind kind;
  auto operator<=>(const Key&) const = default;
};

Key KeyOf(const DrawItem& item) { return {item.source.index, item.source.generation, item.kind}; }

}  // namespace

std::optional<std::vector<PixelRect>> ChangedAreas(const DrawnItems& shown, const DrawnItems& next,
                                                   const std::vector<bool>* growTo, const PixelRect& frame) {
  const DrawList& a = *shown.list;
  const DrawList& b = *next.list;
  std::map<Key, size_t> before;
  for (size_t i = 0; i < a.size(); ++i)
    if (!before.emplace(KeyOf(a[i]), i).second) return std::nullopt;
  std::vector<PixelRect> areas;
  std::vector<bool> kept(a.size());
  size_t lastKept = 0;
  bool anyKept = false;
  std::map<Key, size_t> after;
  for (size_t i = 0; i < b.size(); ++i) {
    if (!after.emplace(KeyOf(b[i]), i).second) return std::nullopt;
    const auto it = before.find(KeyOf(b[i]));
    if (it == before.end()) {
      areas.push_back((*next.bounds)[i]);
      continue;
    }
    // Items in both lists keep their order, or what covers what may have changed anywhere.
    if (anyKept && it->second < lastKept) return std::nullopt;
    // With A, B shown and B, A next, B sets this to 1, and A's place 0 then falls below it.
    lastKept = it->second;
    anyKept = true;
    kept[it->second] = true;
    if (a[it->second] == b[i] && (*shown.bounds)[it->second] == (*next.bounds)[i]) continue;
    // Both places count: the old one to uncover what lay beneath, the new one to draw the item.
    areas.push_back((*shown.bounds)[it->second]);
    areas.push_back((*next.bounds)[i]);
  }
  for (size_t i = 0; i < a.size(); ++i)
    if (!kept[i]) areas.push_back((*shown.bounds)[i]);

  for (PixelRect& r : areas) r = r.Clip(frame);
  std::erase_if(areas, [](const PixelRect& r) { return r.empty(); });
  // Growing can make areas meet, and merging can make them reach further items, so both repeat
  // until nothing grows; clipping to the frame keeps this finite.
  for (bool grown = true; grown;) {
    Merge(areas);
    grown = false;
    if (growTo)
      for (PixelRect& r : areas)
        for (size_t i = 0; i < b.size(); ++i) {
          if (!(*growTo)[i]) continue;
          const PixelRect whole = (*next.bounds)[i].Clip(frame);
          if (!r.Overlaps(whole) || r.Union(whole) == r) continue;
          r = r.Union(whole);
          grown = true;
        }
  }
  if (areas.size() > kMostAreas) {
    // Starts empty, which Union passes over, so the corner at 0,0 is not pulled in.
    PixelRect all;
    for (const PixelRect& r : areas) all = all.Union(r);
    areas = {all};
  }
  return areas;
}

}  // namespace sf
