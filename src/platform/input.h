// Input state of the current frame: the pointer (mouse or first touch), touches and keys. Backends feed it between
// frames; the world clears the per-frame flags after each frame. Screen coordinates are pixels from the bottom left.
#pragma once

#include <optional>
#include <set>
#include <string_view>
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

// The last three are a gamepad's own: Start (the menu) and the shoulder buttons (the level select's pages).
enum class Key {
  Escape, Enter, Space, F11, F12, Left, Right, Up, Down, Backspace, Ctrl, Shift, U, Y, Z, M, Tab, H,
  Menu, PageLeft, PageRight
};

// Key names as scripts write them ("left", "space", "ctrl", "y", ...), lower case; and back.
std::optional<Key> KeyFromName(std::string_view name);
const char* KeyName(Key key);
// Every name, for messages: "escape, enter, ...".
const char* KeyNameList();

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
  bool KeyUp(Key k) const { return keysUp_.count(k) > 0; }      // released this frame
  // Takes a key press of this frame for one reader: later readers in the frame no longer see it pressed.
  bool TakeKeyDown(Key k) { return keysDown_.erase(k) > 0; }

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
  void ReleaseKey(Key k) {
    if (keysHeld_.erase(k)) keysUp_.insert(k);
  }
  // A modifier's state as the system reports it with every key, so a modifier pressed while another window had the
  // keyboard still counts; no press or release is reported for it.
  void SetHeld(Key k, bool held) {
    if (held) keysHeld_.insert(k);
    else keysHeld_.erase(k);
  }
  // Every held key let go, as when the window loses the keyboard.
  void ReleaseAllKeys() {
    for (Key k : std::set<Key>(keysHeld_)) ReleaseKey(k);
  }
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
  std::set<Key> keysDown_, keysHeld_, keysUp_;
};

}  // namespace sf
