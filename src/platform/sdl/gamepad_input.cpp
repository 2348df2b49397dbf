/*
 * Opens the controllers SDL reports and hands their button and axis events to one GamepadKeys,
 * which presses and releases keys on the Input. The map pads_ owns the open handles, keyed by
 * instance id, and a removal event finds its handle there. Start has to succeed before SDL sends
 * any of these events.
 */
#include "platform/sdl/gamepad_input.h"

#include <string>

#include "platform/debug.h"

namespace sf {

// The pads are closed before the subsystem they belong to, which is quit only if Start brought it
// up.
GamepadInput::~GamepadInput() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool GamepadInput::Start() {
  // SDL counts subsystem starts and the destructor quits once, so a second call must not start it
  // again.
  if (started_) return true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Debug::LogWarning(std::string("No gamepads: ") + SDL_GetError());
    return false;
  }
  started_ = true;
  return true;
}

bool GamepadInput::Handle(const SDL_Event& e, Input& input) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      // `which` is the device index here, an instance id everywhere else.
      SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
      if (!pad) {
        Debug::LogWarning(std::string("Cannot open the gamepad: ") + SDL_GetError());
        return true;
      }
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
      if (pads_.count(id)) {
        SDL_GameControllerClose(pad);  // already open: SDL closes it once per open
        return true;
      }
      pads_[id] = pad;
      const char* name = SDL_GameControllerName(pad);
      Debug::Log(std::string("Gamepad connected: ") + (name ? name : "unnamed"));
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      const auto it = pads_.find(e.cdevice.which);
      if (it == pads_.end()) return true;
      SDL_GameControllerClose(it->second);
      pads_.erase(it);
      Debug::Log("Gamepad disconnected");
      // All pads share keys_, so pulling one out also lets go what another pad holds.
      keys_.ReleaseAll(input);
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      keys_.Button(static_cast<SDL_GameControllerButton>(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN, input);
      return true;
    case SDL_CONTROLLERAXISMOTION:
      keys_.Axis(static_cast<SDL_GameControllerAxis>(e.caxis.axis), e.caxis.value, input);
      return true;
    default: return false;
  }
}

}  // namespace sf
