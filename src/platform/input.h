// Input state of the current frame: the pointer (mouse or first touch), touches and keys. Backends feed it between
// frames; the world clears the per-frame flags after each frame. Screen coordinates are pixels from the bottom left.
#pragma once

#include <set>
#include <vector>

#include "platform/math.h"

namespace sf {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;
  TouchPhase phase = TouchPhase::Began;
  float pressure = 1;
  float maximumPossiblePressure = 1;
};

enum class Key { Escape, Enter, Space, F11, F12, Left, Right, Up, Down, Backspace, H };

class Input {
 public:
  Vec2 pointerPosition() const { return pointer_; }
  bool pointerDown() const { return down_; }  // pressed this frame
  bool pointerUp() const { return up_; }      // released this frame
  bool pointerHeld() const { return held_; }
  const std::vector<Touch>& touches() const { return touches_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  bool touchSupported() const { return touchSupported_; }
  bool KeyDown(Key k) const { return keysDown_.count(k) > 0; }  // pressed this frame
  bool KeyHeld(Key k) const { return keysHeld_.count(k) > 0; }

  // Fed by backends and test scripts.
  void MovePointer(Vec2 screen) { pointer_ = screen; }
  void PressPointer(Vec2 screen) {
    pointer_ = screen;
    down_ = true;
    held_ = true;
  }
  void ReleasePointer(Vec2 screen) {
    pointer_ = screen;
    up_ = true;
    held_ = false;
  }
  void PressKey(Key k) {
    keysDown_.insert(k);
    keysHeld_.insert(k);
  }
  void ReleaseKey(Key k) { keysHeld_.erase(k); }
  // Sets or updates a touch; the first touch also drives the pointer. Ended touches vanish after the frame.
  void SetTouch(const Touch& t);
  void SetTouchSupported(bool on) { touchSupported_ = on; }

  // Called by the world at the end of every frame.
  void EndFrame();

 private:
  Vec2 pointer_;
  bool down_ = false, up_ = false, held_ = false;
  bool touchSupported_ = false;
  std::vector<Touch> touches_;
  std::set<Key> keysDown_, keysHeld_;
};

}  // namespace sf
