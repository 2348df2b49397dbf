// FullScreenTransition: the full-screen pass that covers the view for a warp jump and then fades away. It sits on
// the level flow's camera, which survives the scene change, so the jump's cover lasts into the warp level.
// "_Cutoff" covers the screen as it rises from 0 to 1; "_Fade" removes the effect as it falls from 1 to 0.
#pragma once

#include <optional>

#include "platform/screen_pass.h"
#include "platform/tween.h"

namespace sf {

class FullScreenTransition : public ScreenPass {
 public:
  std::optional<ImageEffect> TransitionMaterial;  // the scene's effect; no pass without one
  ImageEffect usedMaterial;                       // the private copy the tweens change
  float cutoffMix = 0;
  float fadeMix = 0;
  bool shouldFadeOut = false;
  float delay = 0.1f;  // set on every fade-out request; not otherwise used

  // At creation: copies the effect; the pass stays off until TweenIn.
  void Awake() override;
  // The regular step: a fade-out asked for since the last one starts here (however often it was asked).
  void Update() override;

  // Covers the view: after `delayIn` seconds "_Cutoff" rises to 1 over `duration` (in-out-sine).
  void TweenIn(float delayIn, float duration);
  // Asks for the fade-out (1 s, in-cubic) at the next step; the pass switches itself off when it is done.
  void TweenOut();

  const ImageEffect* PassEffect() const override { return TransitionMaterial ? &usedMaterial : nullptr; }
  // Whether the pass covers any of the view now.
  bool Covering() const;

 private:
  void FadeOut(float duration);
  // Tweens one of the two mixes to `to`, writing every step into it and into the effect's `parameter`.
  Tween TweenMix(float FullScreenTransition::*mix, const char* parameter, float to, float duration);
};

}  // namespace sf
