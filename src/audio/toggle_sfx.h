// The options' sound button: a tap switches all sound on or off, and the button shows which it is.
#pragma once

#include <string>

#include "audio/sounds.h"
#include "platform/behaviour.h"
#include "platform/ui.h"

namespace sf {

class ToggleSFX : public Behaviour {
 public:
  Ref<Sounds> sounds;  // the player to switch; the registered one when left empty
  std::string on, onPressed, off, offPressed;  // pictures
  Ref<Button> button;         // its pressed-state picture follows the state
  Ref<Image> buttonBackground;  // shows the state

  // Before its first frame: shows the current state.
  void Start() override { UpdateStyle(); }
  void UpdateStyle();
  // The button's tap handler.
  void Toggle();
};

}  // namespace sf
