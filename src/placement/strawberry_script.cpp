/*
 * Removes the strawberry at start if the current level already has one recorded, and otherwise
 * runs the level clock towards its breaking. Collection takes two steps: KillMe changes the draw
 * layer and, one second later, DoneAnim sets the animator's flag and destroys the node after a
 * further 1.7 s.
 */
#include "placement/strawberry_script.h"

#include "audio/sounds.h"
#include "board/level_host.h"
#include "platform/animator.h"
#include "platform/node.h"
#include "platform/render.h"
#include "platform/world.h"
#include "store/save_control.h"
#include "store/services_manager.h"

namespace sf {

void StrawberryScript::Start() {
  const LevelHost* gm = LevelHost::instance.get();
  if (gm && SaveControl::Recorded(&SaveControl::strawberryGot, gm->currentLvl) > 0) {
    world().Destroy(node());
    return;
  }
  TakeParts();
}

void StrawberryScript::TakeParts() {
  if (!_animator) _animator = GetComponent<Animator>();
  if (!_sr) _sr = GetComponent<SpriteRenderer>();
}

void StrawberryScript::Update() {
  if (isBroken) return;
  const LevelHost* gm = LevelHost::instance.get();
  if (!gm || gm->timeOnLevel <= kBreakAfter) return;
  if (Animator* a = _animator.get()) a->SetBool("broken", true);
  isBroken = true;
  ServicesManager::CrazyStrawberryAchievement();
}

void StrawberryScript::KillMe() {
  // A second call must not schedule DoneAnim or play the sound again.
  if (gotMe) return;
  // Looks the parts up here too, in case Start has not run; those already found are kept.
  TakeParts();
  if (SpriteRenderer* r = _sr.get()) r->layer = DrawLayer::Hooks;
  Invoke([this] { DoneAnim(); }, 1);
  gotMe = true;
  Sounds::PlayStrawberry();
}

void StrawberryScript::DoneAnim() {
  if (SpriteRenderer* r = _sr.get()) {
    r->SetEnabled(true);
    r->layer = DrawLayer::Effects;
  }
  if (Animator* a = _animator.get()) a->SetBool("got", true);
  world().Destroy(node(), 1.7f);
}

}  // namespace sf
