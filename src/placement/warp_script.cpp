/*
 * Runs a gate's jump in two steps: JumpWarp starts the visible effects at once, and a timed call
 * then loads the level and lifts the transition.
 */
#include "placement/warp_script.h"

#include "board/level_host.h"
#include "platform/animator.h"
#include "platform/node.h"
#include "platform/particle_system.h"
#include "platform/render.h"
#include "presentation/full_screen_transition.h"

namespace sf {

namespace {
// The pass hangs from the manager's camera.
FullScreenTransition* Transition() {
  // Passing true lets the search find a transition that is inactive.
  LevelHost* host = LevelHost::instance.get();
  return host ? host->GetComponentInChildren<FullScreenTransition>(true) : nullptr;
}
}  // namespace

void WarpScript::Start() {
  if (!sr) sr = GetComponent<SpriteRenderer>();
}

void WarpScript::JumpWarp() {
  if (auto* a = GetComponent<Animator>()) a->SetBool("active", true);
  if (LevelHost* host = LevelHost::instance.get()) host->setLockRestartFor(2);
  if (ParticleSystem* p = parts.get()) p->Play();
  // Looked up here as well, in case the jump comes before Start has run.
  if (!sr) sr = GetComponent<SpriteRenderer>();
  if (SpriteRenderer* r = sr.get()) r->layer = DrawLayer::GUI;
  if (FullScreenTransition* t = Transition()) t->TweenIn(1, 1.5f);
  // The callback carries a copy of the number and finds the transition afresh, so it keeps no
  // pointer across the wait.
  const int zone = warpZoneNumber;
  Invoke(
      [zone] {
        LevelHost::JumpWarp(zone);
        if (FullScreenTransition* t = Transition()) t->TweenOut();
      },
      kJumpTime);
}

}  // namespace sf
