/*
 * Drives two effect parameters with tweens on a private copy of the effect. TweenIn resets the
 * copy and raises the cover; TweenOut only sets a flag, which the next Update clears before it
 * starts FadeOut. The pass must be enabled for Update to run, and it is disabled again when the
 * fade completes.
 */
#include "presentation/full_screen_transition.h"

#include "platform/world.h"

namespace sf {

namespace {
constexpr const char* kCutoff = "_Cutoff";
constexpr const char* kFade = "_Fade";
}  // namespace

void FullScreenTransition::Awake() {
  if (TransitionMaterial) usedMaterial = *TransitionMaterial;
  SetEnabled(false);
}

Tween FullScreenTransition::TweenMix(float FullScreenTransition::*mix, const char* parameter, float to,
                                     float duration) {
  Ref<FullScreenTransition> self = this;
  return world().tweens().To([self, mix] { return self ? self.get()->*mix : 0.0f; },
                             [self, mix, parameter](float v) {
                               if (FullScreenTransition* t = self.get()) {
                                 t->*mix = v;
                                 t->usedMaterial.SetFloat(parameter, v);
                               }
                             },
                             to, duration, id());
}

void FullScreenTransition::TweenIn(float delayIn, float duration) {
  cutoffMix = 0;
  usedMaterial.SetFloat(kCutoff, 0);
  // A finished fade-out leaves this at 0, which would hide the new cover.
  usedMaterial.SetFloat(kFade, 1);
  SetEnabled(true);
  TweenMix(&FullScreenTransition::cutoffMix, kCutoff, 1, duration).SetDelay(delayIn).SetEase(Ease::InOutSine);
}

void FullScreenTransition::TweenOut() {
  delay = 0.1f;
  shouldFadeOut = true;
  // The fade-out starts at the next step, which a disabled behaviour does not get.
  SetEnabled(true);
}

void FullScreenTransition::Update() {
  if (!shouldFadeOut) return;
  shouldFadeOut = false;
  FadeOut(1);
}

void FullScreenTransition::FadeOut(float duration) {
  SetEnabled(true);
  // The fields only: the effect keeps the cover it reached.
  cutoffMix = 1;
  // TweenIn sets only the effect's fade, so the field the tween reads is put at 1 here.
  fadeMix = 1;
  Ref<FullScreenTransition> self = this;
  TweenMix(&FullScreenTransition::fadeMix, kFade, 0, duration).SetEase(Ease::InCubic).OnComplete([self] {
    if (FullScreenTransition* t = self.get()) t->SetEnabled(false);
  });
}

// False during TweenIn's delay, when the pass is on but the cutoff is still 0.
bool FullScreenTransition::Covering() const {
  return enabled() && TransitionMaterial && usedMaterial.GetFloat(kCutoff) > 0 && usedMaterial.GetFloat(kFade) > 0;
}

}  // namespace sf
