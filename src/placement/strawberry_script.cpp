#include "placement/strawberry_script.h"

#include "audio/sounds.h"
#include "platform/animator.h"
#include "platform/node.h"
#include "platform/render.h"
#include "platform/world.h"

namespace sf {

void StrawberryScript::Start() { TakeParts(); }

void StrawberryScript::TakeParts() {
  if (!_animator) _animator = GetComponent<Animator>();
  if (!_sr) _sr = GetComponent<SpriteRenderer>();
}

void StrawberryScript::KillMe() {
  if (gotMe) return;
  TakeParts();
  if (SpriteRenderer* r = _sr.get()) r->layer = DrawLayer::Hooks;
  Invoke([this] { DoneAnim(); }, 1);
  gotMe = true;
  Sounds::PlayStrawberry();
}

void StrawberryScript::DoneAnim() {
  if (SpriteRenderer* r = _sr.get()) {
    r->SetEnabled(true);
    r->layer = DrawLayer::Efects;
  }
  if (Animator* a = _animator.get()) a->SetBool("got", true);
  world().Destroy(node(), 1.7f);
}

}  // namespace sf
