// FullScreenTransition: the full-screen pass that covers the view for a warp jump and then fades away. The pass is
// a field of violet diamonds over everything, drawn from two values: "_Cutoff" grows them from the middle of the view
// outwards until they cover it (0 nothing, 1 all), "_Fade" is their strength (1 full, 0 gone).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/tween.h"

namespace sf {

class Image;

// The pass's look and its two parameters.
struct TransitionEffect {
  std::string sprite = "white";  // one diamond, stretched
  Color color{0.13f, 0.1f, 0.23f, 1};
  float cutoff = 0;  // "_Cutoff"
  float fade = 0;    // "_Fade"
};

class FullScreenTransition : public Behaviour {
 public:
  static constexpr float kCell = 0.6f;  // world units between diamonds
  static constexpr int kOrder = 400;    // over the white tint (300) and the intermission pictures (310)

  std::optional<TransitionEffect> TransitionMaterial;  // the scene's effect; no pass without one
  TransitionEffect usedMaterial;                       // the copy the tweens change
  float cutoffMix = 0;
  float fadeMix = 0;
  bool shouldFadeOut = false;
  float delay = 0.1f;

  // At creation: copies the material; the pass is off until TweenIn.
  void Awake() override;
  // The fixed step: a fade-out asked for since the last one starts here.
  void Update() override;
  // Every frame while enabled, after the camera has moved: lays the diamonds over the view.
  void LateUpdate() override;
  void OnEnable() override;
  void OnDisable() override;

  void TweenIn(float delayIn, float duration);
  void TweenOut();
  // Whether the pass covers any of the view now.
  bool Covering() const;
  // The node the pass's diamonds hang from (none before its first frame).
  Node* holder() const { return holder_.get(); }

 private:
  void FadeOut(float duration);
  // Tweens one of the two mixes to `to`, writing every step through `write` (into its parameter).
  Tween TweenMix(float FullScreenTransition::*mix, void (FullScreenTransition::*write)(float), float to,
                 float duration);
  void SetCutoff(float v);
  void SetFade(float v);
  Ref<Node> holder_;
  std::vector<Ref<Image>> tiles_;
};

}  // namespace sf
