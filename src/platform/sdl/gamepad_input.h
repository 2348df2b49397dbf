// Gamepads through SDL's GameController API (its mapping database knows most pads): each one plugged in, at start or
// later, is opened, and its events become the keys the game reads (gamepad_keys.h).
#pragma once

#include <SDL.h>

#include <map>

#include "platform/input.h"
#include "platform/sdl/gamepad_keys.h"

namespace sf {

class GamepadInput {
 public:
  GamepadInput() = default;
  ~GamepadInput();
  GamepadInput(const GamepadInput&) = delete;
  GamepadInput& operator=(const GamepadInput&) = delete;

  // Starts SDL's game controller system (false when it cannot; the game plays on without pads). The pads already
  // plugged in arrive as device-added events.
  bool Start();
  // Takes the controller events: a pad plugged in or pulled out, its buttons and its left stick. True when the event
  // was one.
  bool Handle(const SDL_Event& event, Input& input);
  int padCount() const { return static_cast<int>(pads_.size()); }

 private:
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
  GamepadKeys keys_;
  bool started_ = false;
};

}  // namespace sf
