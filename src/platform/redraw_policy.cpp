#include "platform/redraw_policy.h"

namespace sf {

bool OnlyAmbientChanges(const DrawList& shown, const DrawList& next) {
  if (shown.size() != next.size()) return false;
  for (size_t i = 0; i < next.size(); ++i) {
    const DrawItem& a = shown[i];
    const DrawItem& b = next[i];
    if (a == b) continue;
    if (!a.ambient || !b.ambient || !(a.source == b.source)) return false;
  }
  return true;
}

bool RedrawPolicy::ShouldDraw(const Frame& frame) const {
  if (!any_ || frame.mustDraw || frame.viewChanged) return true;
  if (*frame.list == shown_) return false;
  if (frame.input || !OnlyAmbientChanges(shown_, *frame.list)) return true;
  return frame.now - shownAt_ >= 1 / kAmbientRate - 1e-4;
}

bool RedrawPolicy::Still(const Frame& frame) const {
  if (!any_ || frame.mustDraw || frame.viewChanged || frame.input) return false;
  return *frame.list == shown_ || OnlyAmbientChanges(shown_, *frame.list);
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
