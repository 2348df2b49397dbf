#include "platform/input.h"

#include <algorithm>

namespace sf {

void Input::SetTouch(const Touch& t) {
  auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& o) { return o.fingerId == t.fingerId; });
  const bool first = touches_.empty() || (it == touches_.begin());
  if (it == touches_.end()) {
    touches_.push_back(t);
  } else {
    *it = t;
  }
  if (!first) return;
  if (t.phase == TouchPhase::Began) PressPointer(t.position);
  else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) ReleasePointer(t.position);
  else MovePointer(t.position);
}

void Input::EndFrame() {
  down_ = up_ = false;
  keysDown_.clear();
  keysUp_.clear();
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& t : touches_)
    if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved) t.phase = TouchPhase::Stationary;
}

}  // namespace sf
