/*
 * Runs one coroutine that switches the listed sprites between flashed and normal. `blinking_`
 * allows a single run at a time: enable sets it, and disable or the end of the last blink clears
 * it.
 */
#include "placement/flash_sprite_script.h"

#include "platform/debug.h"

namespace sf {

void FlashSpriteScript::Start() {
  if (enableOnStart) enable();
}

void FlashSpriteScript::enable() {
  if (sprites.empty() || blinking_) return;
  baseColor_ = sprites.front() ? sprites.front()->color : Color::White();
  Debug::Log("Enable FlashSprites");
  blinking_ = true;
  routine_ = StartRoutine(Blink());
}

void FlashSpriteScript::disable() {
  if (!blinking_) return;
  Debug::Log("Disable FlashSprites");
  StopRoutine(routine_);
  routine_ = {};
  blinking_ = false;
  // The routine may have been stopped in mid-flash, so the sprites are put back here.
  SetFlashed(false);
}

void FlashSpriteScript::SetFlashed(bool flashed) {
  for (const auto& ref : sprites) {
    SpriteRenderer* s = ref.get();
    if (!s) continue;
    if (useDisable) s->SetEnabled(!flashed);
    else s->color = flashed ? flashColor : baseColor_;
  }
}

Routine FlashSpriteScript::Blink() {
  // A negative `times` never ends the loop.
  for (int i = 0; times < 0 || i < times; ++i) {
    Debug::Log("FlashSprites on");
    SetFlashed(true);
    // The sprites stay flashed for `offDuration` and normal for `onDuration`.
    co_await Wait(offDuration);
    Debug::Log("FlashSprites off");
    SetFlashed(false);
    co_await Wait(onDuration);
  }
  Debug::Log("FlashSprites exiting");
  blinking_ = false;
}

}  // namespace sf
