/*
 * Flips the sound setting, then picks the button's pictures from the state that results.
 */
#include "audio/toggle_sfx.h"

#include "platform/debug.h"

namespace sf {

// With no player registered the state reads as on, so the on pictures show.
void ToggleSFX::UpdateStyle() {
  const bool soundOn = Sounds::IsSoundOn();
  if (Image* background = buttonBackground.get()) background->sprite = soundOn ? on : off;
  if (Button* b = button.get()) b->pressedSprite = soundOn ? onPressed : offPressed;
}

void ToggleSFX::Toggle() {
  Sounds* player = sounds ? sounds.get() : Sounds::instance.get();
  if (player) player->ToggleSound();
  else Debug::LogWarning("ToggleSFX: no sound player to switch");
  UpdateStyle();
}

}  // namespace sf
