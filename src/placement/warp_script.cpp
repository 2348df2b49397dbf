#include "placement/warp_script.h"

#include "flow/game_manager.h"
#include "platform/animator.h"
#include "platform/node.h"
#include "platform/particle_system.h"
#include "platform/render.h"
#include "presentation/full_screen_transition.h"

namespace sf {

namespace {
FullScreenTransition* Transition() {
  GameManager* gm = GameManager::instance.get();
  return gm ? gm->GetComponentInChildren<FullScreenTransition>(true) : nullptr;
}
}  // namespace

void WarpScript::Start() {
  if (!sr) sr = GetComponent<SpriteRenderer>();
}

void WarpScript::JumpWarp() {
  if (auto* a = GetComponent<Animator>()) a->SetBool("active", true);
  if (GameManager* gm = GameManager::instance.get()) gm->setLockRestartFor(2);
  if (ParticleSystem* p = parts.get()) p->Play();
  if (!sr) sr = GetComponent<SpriteRenderer>();
  if (SpriteRenderer* r = sr.get()) r->layer = DrawLayer::GUI;
  if (FullScreenTransition* t = Transition()) t->TweenIn(1, 1.5f);
  const int zone = warpZoneNumber;
  Invoke(
      [zone] {
        GameManager::JumpWarp(zone);
        if (FullScreenTransition* t = Transition()) t->TweenOut();
      },
      kJumpTime);
}

}  // namespace sf
