// What a gamepad's buttons and left stick mean to the game: the keys it already reads. The d-pad and the stick are
// the arrow keys, A is Space (take and place; press the focused control), B Escape (return the tower, close the
// window), X Backspace (undo; held, every turn), Y H (the hint), Start the menu, the shoulders the level select's
// pages. Kept apart from the devices (gamepad_input.h) and calling nothing in SDL, so `run`'s pad: actions go through
// the same translation in a program that does not load SDL.
#pragma once

#include <SDL_gamecontroller.h>

#include <optional>
#include <string_view>

#include "platform/input.h"

namespace sf {

// The key a gamepad button stands for, if any.
std::optional<Key> KeyForButton(SDL_GameControllerButton button);
// A button by the name `run`'s pad: actions use ("a", "start", "leftshoulder", "left" for the d-pad's, ...).
std::optional<SDL_GameControllerButton> ButtonFromName(std::string_view name);
// Every name, for messages.
const char* ButtonNameList();

// The keys the pads hold down, fed from their button and axis events.
class GamepadKeys {
 public:
  void Button(SDL_GameControllerButton button, bool down, Input& input);
  void Axis(SDL_GameControllerAxis axis, int value, Input& input);
  // Everything held let go (a pad pulled out must not go on undoing).
  void ReleaseAll(Input& input);

 private:
  // The arrow each stick axis holds down now (-1, 0, 1), so it is let go once the stick comes back.
  int stickX_ = 0, stickY_ = 0;
};

}  // namespace sf
