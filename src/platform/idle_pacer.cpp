#include "platform/idle_pacer.h"

#include <algorithm>

#include "platform/redraw_policy.h"

namespace sf {

double IdlePacer::Sleep(const Frame& frame) {
  if (!frame.still) {
    stillFrames_ = 0;
    return 0;
  }
  // The first still frame may be the one in which something came to rest: its listeners run in the next.
  if (++stillFrames_ < 2) return 0;
  return std::max(0.0, std::min({frame.nextChange, frame.nextAmbient, 1 / RedrawPolicy::kAmbientRate}));
}

}  // namespace sf
