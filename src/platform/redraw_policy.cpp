#include "platform/redraw_policy.h"

namespace sf {

namespace {

// Walks two lists side by side over the items that show, calling `differ(a, b)` for every pair that is not equal;
// false as soon as it does, or when one list shows more items than the other.
template <typename Differ>
bool SideBySide(const DrawList& shown, const DrawList& next, Differ differ) {
  size_t i = 0, j = 0;
  for (;;) {
    while (i < shown.size() && DrawsNothing(shown[i])) ++i;
    while (j < next.size() && DrawsNothing(next[j])) ++j;
    if (i == shown.size() || j == next.size()) return i == shown.size() && j == next.size();
    if (!(shown[i] == next[j]) && !differ(shown[i], next[j])) return false;
    ++i;
    ++j;
  }
}

}  // namespace

bool DrawsNothing(const DrawItem& item) {
  // A picture at an alpha that rounds to nothing leaves every pixel under it as it was; text and sliders are not
  // looked at (a text's shadow has a colour of its own).
  return (item.kind == DrawKind::Sprite || item.kind == DrawKind::Image) && item.color.a < 0.5f / 255;
}

bool SameOnScreen(const DrawList& shown, const DrawList& next) {
  if (shown == next) return true;
  return SideBySide(shown, next, [](const DrawItem&, const DrawItem&) { return false; });
}

bool OnlyAmbientChanges(const DrawList& shown, const DrawList& next) {
  return SideBySide(shown, next, [](const DrawItem& a, const DrawItem& b) {
    return a.ambient && b.ambient && a.source == b.source;
  });
}

bool OnlyFadesAndAmbientChanges(const DrawList& shown, const DrawList& next) {
  return SideBySide(shown, next, [](const DrawItem& a, const DrawItem& b) {
    if (a.ambient && b.ambient && a.source == b.source) return true;
    DrawItem faded = b;
    faded.color.a = a.color.a;
    faded.shadowColor.a = a.shadowColor.a;
    return faded == a;
  });
}

bool RedrawPolicy::ShouldDraw(const Frame& frame) const {
  if (!any_ || frame.mustDraw || frame.viewChanged) return true;
  if (SameOnScreen(shown_, *frame.list)) return false;
  if (frame.input) return true;
  if (OnlyAmbientChanges(shown_, *frame.list)) return frame.now - shownAt_ >= 1 / kAmbientRate - 1e-4;
  // Three quarters of the fade's frame time: a loop stepping at the screen's rate draws every other frame, whatever
  // its jitter.
  if (OnlyFadesAndAmbientChanges(shown_, *frame.list)) return frame.now - shownAt_ >= 0.75 / kFadeRate;
  return true;
}

bool RedrawPolicy::Still(const Frame& frame) const {
  if (!any_ || frame.mustDraw || frame.viewChanged || frame.input) return false;
  return OnlyAmbientChanges(shown_, *frame.list);
}

double RedrawPolicy::NextAmbientIn(double now) const {
  const double left = shownAt_ + 1 / kAmbientRate - now;
  return left > 0 ? left : 0;
}

void RedrawPolicy::Drawn(DrawList list, double now) {
  shown_ = std::move(list);
  shownAt_ = now;
  any_ = true;
}

}  // namespace sf
