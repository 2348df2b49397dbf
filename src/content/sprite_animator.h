// Plays animation sets: after the rules' Update, reads a node's Animator (parameters, triggers, the state it was
// told to Play) and writes the frame to show into a SpriteRenderer. The rules never touch sprite frames themselves.
#pragma once

#include <memory>
#include <string>

#include "content/animation_set.h"
#include "platform/behaviour.h"
#include "platform/object.h"

namespace sf {

class Animator;
class SpriteRenderer;
class World;

class SpriteAnimator : public Behaviour {
 public:
  std::shared_ptr<const AnimationLibrary> library;
  // The set to play; empty: the Animator's `animationSet`, else the driven renderer's sprite when first seen.
  std::string setName;

  // Runs after Update, routines and tweens, so the frame shown is the one for this frame's parameters.
  void LateUpdate() override { Tick(DeltaTime()); }

  // One step of `dt` seconds (scaled by the Animator's speed). Public so tools can drive it without a frame loop.
  void Tick(float dt);

  const AnimationSet* set() const { return set_; }
  const std::string& clip() const { return clip_; }
  float clipTime() const { return time_; }

 private:
  float DeltaTime() const;
  bool Resolve();
  std::string PickByRules(const Animator& a) const;
  void StartClip(const std::string& clip);

  Ref<Animator> animator_;
  Ref<SpriteRenderer> renderer_;
  const AnimationSet* set_ = nullptr;
  bool resolved_ = false;
  int playCount_ = -1;
  std::string clip_;
  float time_ = 0;
  std::string oneShot_;   // a trigger's clip while it plays
  std::string then_;      // the clip to hold once it has played
  std::string heldClip_;  // held after a trigger's clip, as long as the rules keep picking `heldPick_`
  std::string heldPick_;
};

// Gives every Animator in the world that has none a SpriteAnimator playing from `library`, each frame (new objects
// start playing in the frame after they are made, showing their template's picture until then).
void AttachSpriteAnimators(World& world, std::shared_ptr<const AnimationLibrary> library);

}  // namespace sf
