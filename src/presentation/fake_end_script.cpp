/*
 * Runs the fake ending as a chain of timed calls: Start schedules changeText, which schedules
 * ShowPaintedLVL. Update watches for presses beside that chain and does not wait for its last
 * step. A press on a tower reaches GoNext, whose flag lets one successful request through.
 */
#include "presentation/fake_end_script.h"

#include "audio/sounds.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/debug.h"
#include "platform/node.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "presentation/level_flow_link.h"
#include "presentation/tags.h"

namespace sf {

void NukeSceneCamera(World& world, const char* name) {
  if (Node* camera = world.Find(name)) {
    Debug::Log("Nuking root");
    world.Destroy(camera);
  }
}

void FakeEndScript::Start() {
  NukeSceneCamera(world(), "Main Camera");
  // The Ref gives null once this object is destroyed, so a late call does nothing.
  Ref<FakeEndScript> self = this;
  Invoke("changeText", [self] { if (FakeEndScript* f = self.get()) f->changeText(); }, 0.5f);
}

void FakeEndScript::changeText() {
  Debug::Log("Showing end text");
  if (Sounds::IsSoundOn())
    if (AudioSource* s = finalWin.get()) s->Play();
  if (Image* bg = endbg.get()) world().tweens().Fade(bg, 0, 2);
  if (Animator* a = star.get()) a->Play(a->state());
  Ref<FakeEndScript> self = this;
  Invoke("ShowPaintedLVL", [self] { if (FakeEndScript* f = self.get()) f->ShowPaintedLVL(); }, 5.5f);
}

void FakeEndScript::ShowPaintedLVL() {
  if (Sounds::IsSoundOn())
    if (AudioSource* s = light.get()) s->Play();
  Debug::Log("Going to painted lvl");
  if (Node* n = starandbg.get()) n->SetActive(false);
}

void FakeEndScript::Update() {
  if (!world().input().pointerDown()) return;
  Camera* cam = world().mainCamera();
  if (!cam) return;
  const Vec3 p = cam->ScreenToWorldPoint(world().input().pointerPosition());
  for (Collider2D* hit : Physics2D::OverlapPointAll(world(), p.xy())) {
    // The walk ends at the first collider without the tower tag, so towers listed after it are not
    // reached.
    if (!hit->node()->CompareTag(tag::kTapTower)) break;
    GoNext();
  }
}

// A false result leaves the flag clear, so a later tap can try again.
void FakeEndScript::GoNext() {
  // Two towers under one tap, or a second tap before the next level is in, must not skip a level.
  if (!goingNext_) goingNext_ = LevelFlowLink::ContinueWithNextLevel();
}

}  // namespace sf
