/*
 * Translates between keys and names through one table, and turns touches into pointer input.
 * SetTouch keeps one entry per finger and lets the first entry in the list drive the pointer.
 * EndFrame clears what lasts a single frame, so it belongs after everything that reads the frame's
 * input.
 */
#include "platform/input.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace sf {

namespace {
// "back" is the phone's name for Escape.
constexpr std::array<std::pair<Key, const char*>, 22> kKeyNames = {{
    {Key::Escape, "escape"}, {Key::Enter, "enter"}, {Key::Space, "space"}, {Key::F11, "f11"},
    {Key::F12, "f12"}, {Key::Left, "left"}, {Key::Right, "right"}, {Key::Up, "up"},
    {Key::Down, "down"}, {Key::Backspace, "backspace"}, {Key::Ctrl, "ctrl"}, {Key::Shift, "shift"},
    {Key::U, "u"}, {Key::Y, "y"}, {Key::Z, "z"}, {Key::M, "m"}, {Key::Tab, "tab"}, {Key::H, "h"},
    {Key::Menu, "menu"}, {Key::PageLeft, "pageleft"}, {Key::PageRight, "pageright"},
    {Key::Escape, "back"},
}};
}  // namespace

// Matching is exact and case-sensitive; "escape" and "back" both give Key::Escape.
std::optional<Key> KeyFromName(std::string_view name) {
  for (const auto& [key, n] : kKeyNames)
    if (name == n) return key;
  return std::nullopt;
}

const char* KeyNameList() {
  // Built on the first call and never changed, so the returned pointer stays valid.
  static const std::string list = [] {
    std::string out;
    for (const auto& [key, n] : kKeyNames) out += (out.empty() ? "" : ", ") + std::string(n);
    return out;
  }();
  return list.c_str();
}

// The first entry wins, so Key::Escape gives "escape" because "back" stands last in the table.
const char* KeyName(Key key) {
  for (const auto& [k, n] : kKeyNames)
    if (k == key) return n;
  return "?";
}

void Input::SetTouch(const Touch& t) {
  auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& o) { return o.fingerId == t.fingerId; });
  // Worked out before push_back, which may invalidate the iterator.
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
  // Finished touches stay listed until here, so the frame can still see them end.
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& t : touches_)
    if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved) t.phase = TouchPhase::Stationary;
}

}  // namespace sf
