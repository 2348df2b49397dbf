/*
 * Translates a gamepad's buttons and left stick into presses and releases on the game's Input. A
 * button goes through the fixed mapping in KeyForButton and leaves no state here, while each stick
 * axis remembers the arrow it holds in stickX_ or stickY_. ReleaseAll lets go of both kinds. The
 * name table serves the lookup by text, the printed list and ReleaseAll.
 */
#include "platform/sdl/gamepad_keys.h"

#include <array>
#include <string>
#include <utility>

namespace sf {

namespace {

// ReleaseAll walks this table to let keys go, so a button that gains a key in KeyForButton has to
// be listed here as well. Back has a name but no key.
constexpr std::array<std::pair<SDL_GameControllerButton, const char*>, 12> kButtonNames = {{
    {SDL_CONTROLLER_BUTTON_A, "a"},
    {SDL_CONTROLLER_BUTTON_B, "b"},
    {SDL_CONTROLLER_BUTTON_X, "x"},
    {SDL_CONTROLLER_BUTTON_Y, "y"},
    {SDL_CONTROLLER_BUTTON_START, "start"},
    {SDL_CONTROLLER_BUTTON_BACK, "back"},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "leftshoulder"},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "rightshoulder"},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "left"},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "right"},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, "up"},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "down"},
}};

// The stick counts as pushed past half way, and as back once under a third: a stick resting near the threshold does
// not flicker the cursor.
constexpr int kPushed = 16384, kReleased = 10923;

}  // namespace

std::optional<Key> KeyForButton(SDL_GameControllerButton button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return Key::Space;
    case SDL_CONTROLLER_BUTTON_B: return Key::Escape;
    case SDL_CONTROLLER_BUTTON_X: return Key::Backspace;
    case SDL_CONTROLLER_BUTTON_Y: return Key::H;
    case SDL_CONTROLLER_BUTTON_START: return Key::Menu;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return Key::PageLeft;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return Key::PageRight;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::Right;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::Down;
    default: return std::nullopt;  // Back, Guide, the stick clicks: nothing the game needs
  }
}

std::optional<SDL_GameControllerButton> ButtonFromName(std::string_view name) {
  for (const auto& [button, n] : kButtonNames)
    if (name == n) return button;
  return std::nullopt;
}

const char* ButtonNameList() {
  static const std::string list = [] {
    std::string out;
    for (const auto& [button, n] : kButtonNames) out += (out.empty() ? "" : ", ") + std::string(n);
    return out;
  }();
  return list.c_str();
}

void GamepadKeys::Button(SDL_GameControllerButton button, bool down, Input& input) {
  const auto key = KeyForButton(button);
  if (!key) return;
  if (down) input.PressKey(*key);
  else input.ReleaseKey(*key);
}

void GamepadKeys::Axis(SDL_GameControllerAxis axis, int value, Input& input) {
  if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return;
  int& held = axis == SDL_CONTROLLER_AXIS_LEFTX ? stickX_ : stickY_;
  const Key negative = axis == SDL_CONTROLLER_AXIS_LEFTX ? Key::Left : Key::Up;  // SDL's y grows downwards
  const Key positive = axis == SDL_CONTROLLER_AXIS_LEFTX ? Key::Right : Key::Down;
  int now = held;
  // Between the two limits the held state stands: a stick pushed to 20000 and eased to 12000 still
  // holds its arrow, and only below 10923 is it let go.
  if (value >= kPushed) now = 1;
  else if (value <= -kPushed) now = -1;
  else if (value > -kReleased && value < kReleased) now = 0;
  if (now == held) return;
  // A flick from one side to the other within one event releases the old arrow before pressing the
  // new one, so opposite arrows are not left held together.
  if (held != 0) input.ReleaseKey(held > 0 ? positive : negative);
  if (now != 0) input.PressKey(now > 0 ? positive : negative);
  held = now;
}

void GamepadKeys::ReleaseAll(Input& input) {
  if (stickX_ != 0) input.ReleaseKey(stickX_ > 0 ? Key::Right : Key::Left);
  if (stickY_ != 0) input.ReleaseKey(stickY_ > 0 ? Key::Down : Key::Up);
  stickX_ = stickY_ = 0;
  // Buttons that are down are not recorded, so the key of each named button is released whether or
  // not it was held.
  for (const auto& [button, n] : kButtonNames)
    if (const auto key = KeyForButton(button)) input.ReleaseKey(*key);
}

}  // namespace sf
