/*
 * Runs the gate button: the tower it offers, its lid, and the drag from press to drop.
 * SetTowerPrefab loads a tower, and Unlock and Lock move the lid; both do nothing while no tower
 * is loaded, so loading comes first. A press goes through PickTower to the spawner. Its release
 * drops at once, except on phones, where PlaceTower sets `drop` and Update waits for a short
 * confirmation before it calls Drop. `drag` and `drop` record how far that sequence has come.
 */
#include "placement/event_trigger_proxy.h"

#include "audio/sounds.h"
#include "placement/flare_script.h"
#include "placement/input_utils.h"
#include "placement/placement_host.h"
#include "placement/tower_spawner_pro.h"
#include "placement/tweens.h"
#include "platform/debug.h"
#include "platform/device.h"
#include "platform/node.h"
#include "platform/render.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace sf {

Button* EventTriggerProxy::control() const { return GetComponent<Button>(); }

void EventTriggerProxy::Start() {
  for (Node* c : node()->children())
    if (c->GetComponent<FlareScript>()) {
      flareObject = c;
      break;
    }
  timeToShakeLeft = timeToShake;
  towerSpawnerPro = TowerSpawnerPro::instance.get();
  if (!towerSpawnerPro) Debug::LogError("TowerSpawnerPro missing!");
  if (!towerImage) Debug::LogError("Image missing!");
  if (!gateSpriteFilled) Debug::LogError("Gate filled missing!");
  if (SpriteRenderer* lid = gateSpriteFilled.get()) {
    gateSpritePos = lid->node()->position();
    // Lock puts the lid back by this local position, so it lands on the gate even if the gate has
    // moved since.
    lidRestLocal_ = lid->node()->localPosition();
  }
  // A second Start must not add the listeners again, or one press would be handled twice.
  if (registered_) return;
  registered_ = true;
  EventTrigger* trigger = GetComponent<EventTrigger>();
  if (!trigger) trigger = node()->AddComponent<EventTrigger>();
  Ref<EventTriggerProxy> self = this;
  trigger->onPointerDown.push_back([self](const PointerEvent& e) {
    if (EventTriggerProxy* p = self.get()) p->PickTower(e);
  });
  trigger->onPointerUp.push_back([self](const PointerEvent& e) {
    if (EventTriggerProxy* p = self.get()) p->PlaceTower(e);
  });
}

void EventTriggerProxy::Restart() {
  towerOrderId = 0;
  locked = true;
  towerPrefab.clear();
  // With nothing left on the timer, the picture shakes on the first frame the gate is open.
  timeToShakeLeft = 0;
  mix = 0;
  drag = drop = false;
  dropTime = 0;
  dropPos = {};
}

void EventTriggerProxy::SetPicture() {
  Image* img = towerImage.get();
  if (!img) return;
  // The shared instance covers a call made before Start has filled the reference.
  TowerSpawnerPro* spawner = towerSpawnerPro ? towerSpawnerPro.get() : TowerSpawnerPro::instance.get();
  if (spawner) img->sprite = spawner->BodySpriteOf(towerPrefab);
  img->SetEnabled(true);
}

// The template and order id change at once in every case. With `flash`, the picture and the
// control wait for the peak of the flash; without it they change immediately, and an empty
// template hides the one and disables the other.
void EventTriggerProxy::SetTowerPrefab(const std::string& prefab, int orderId, bool flash) {
  towerPrefab = prefab;
  towerOrderId = orderId;
  Debug::Log("Next tower " + std::to_string(orderId));
  Button* button = control();
  SpriteRenderer* lid = gateSpriteFilled.get();
  if (prefab.empty()) {
    if (Image* img = towerImage.get()) img->SetEnabled(false);
    if (button) button->interactable = false;
    if (lid) lid->SetEnabled(true);
    return;
  }
  if (!flash) {
    SetPicture();
    if (button) button->interactable = true;
    return;
  }
  TweenEngine& tw = world().tweens();
  Ref<EventTriggerProxy> self = this;
  Ref<SpriteRenderer> lidRef = lid;
  Sequence s = tw.Sequence();
  s.SetId("Flash");
  s.SetTarget(id());
  // The mix climbs to 1 in 0.02 s, the callback swaps the picture at that peak, and the flash
  // fades over the next 0.18 s.
  s.Append(MixTo(lid, 1, 0.02f, id()).SetEase(Ease::OutSine));
  s.AppendCallback([self, lidRef] {
    EventTriggerProxy* p = self.get();
    if (!p) return;
    p->SetPicture();
    if (Button* b = p->control()) b->interactable = true;
    if (SpriteRenderer* r = lidRef.get()) r->SetEnabled(true);
  });
  s.Append(MixTo(lid, 0, 0.18f, id()).SetEase(Ease::InSine));
}

// The tween starts from the current `mix`, and each step writes the same value to `mix` and to the
// lid. Both are held by Ref, so either may be destroyed while the tween runs.
Tween EventTriggerProxy::MixTo(SpriteRenderer* lid, float to, float seconds, ObjectId target) {
  Ref<EventTriggerProxy> self = this;
  Ref<SpriteRenderer> lidRef = lid;
  auto get = [self] { return self ? self->mix : 0.0f; };
  auto set = [self, lidRef](float v) {
    if (EventTriggerProxy* p = self.get()) p->mix = v;
    if (SpriteRenderer* r = lidRef.get()) r->flashMix = v;
  };
  return world().tweens().To(get, set, to, seconds, target);
}

void EventTriggerProxy::Unlock() {
  // A second call on an open gate must not play the sound or start the lid's animation again.
  if (towerPrefab.empty() || !locked) return;
  Debug::Log("Unlock");
  // Cleared before the lid is looked up, so the button opens even without a lid to animate.
  locked = false;
  // The cover sound is left out during the first 0.7 s of a level.
  if (PlacementHost* gm = PlacementHost::instance.get(); gm && gm->timeOnLevel > 0.7f) Sounds::PlayCover();
  SpriteRenderer* lid = gateSpriteFilled.get();
  if (!lid) return;
  TweenEngine& tw = world().tweens();
  Sequence flash = tw.Sequence();
  flash.SetId("PokrywaFlash");
  flash.SetTarget(lid->id());
  flash.Append(MixTo(lid, 1, 0.02f, lid->id()).SetEase(Ease::OutSine));
  flash.Append(MixTo(lid, 0, 0.18f, lid->id()).SetEase(Ease::InSine));

  Node* lidNode = lid->node();
  // The lid rests on the gate, which moves with the view's right edge when the screen changes shape.
  gateSpritePos = lidNode->position();
  Sequence move = tw.Sequence();
  move.SetId("PokrywaMove");
  move.SetTarget(lidNode->id());
  // The delay lets the flash finish first: 0.02 s up and 0.18 s down.
  move.SetDelay(0.2f);
  // Both heights count from the rest position: a lid resting at y 2 hops to 2.5, then falls to -3.
  move.Append(tw.MoveY(lidNode, gateSpritePos.y + 0.5f, 0.15f).SetEase(Ease::OutSine));
  move.Append(tw.MoveY(lidNode, gateSpritePos.y - 5, 0.8f).SetEase(Ease::InSine));
  // Inserted at 0, the turn, the drift and the fade run beside the hop and fall instead of after
  // them. The lid is fully faded at 0.5 s, before the 0.95 s of vertical movement ends.
  move.Insert(0, tw.Rotate(lidNode, {0, 0, -25}, 0.5f).SetEase(Ease::InOutSine));
  move.Insert(0, tw.MoveX(lidNode, gateSpritePos.x + 1.5f, 1.5f).SetEase(Ease::OutSine));
  move.Insert(0, tw.Fade(lid, 0, 0.5f).SetEase(Ease::InQuint));
}

void EventTriggerProxy::Lock() {
  if (towerPrefab.empty() || locked) return;
  locked = true;
  SpriteRenderer* lid = gateSpriteFilled.get();
  if (!lid) return;
  Node* lidNode = lid->node();
  lid->SetEnabled(true);
  lidNode->SetLocalScale({100, 100, 100});
  TweenEngine& tw = world().tweens();
  // Tweens still running from Unlock have to stop before the pose is restored, or they would go on
  // writing over it.
  tw.Kill(lidNode->id());
  tw.Kill(lid->id());
  tw.Kill("PokrywaFlash");
  tw.Kill("PokrywaMove");
  lidNode->SetLocalPosition(lidRestLocal_);
  gateSpritePos = lidNode->position();
  lidNode->SetRotation({0, 0, 0});
  // Unlock fades the lid out, so its opacity has to be put back as well.
  lid->color.a = 1;
  anim::Tweens::Squeeze(lidNode, 1, 0.5f, 100, 100);
}

void EventTriggerProxy::ReturnTower() {
  if (Image* img = towerImage.get()) img->SetEnabled(true);
  if (Button* b = control()) b->interactable = true;
}

void EventTriggerProxy::Reset() {
  ReturnTower();
  Lock();
}

void EventTriggerProxy::ShowFlare(bool show) {
  Node* flare = flareObject.get();
  if (flare && flare->activeSelf() != show) flare->SetActive(show);
}

// Only the first touch counts, and one that has ended or been cancelled is no touch. Off phones
// the answer is false.
bool EventTriggerProxy::ScreenTouched() const {
  const Input& in = world().input();
  if (!world().device().isPhone() || in.touchCount() == 0) return false;
  const TouchPhase p = in.touches().front().phase;
  return p == TouchPhase::Began || p == TouchPhase::Moved || p == TouchPhase::Stationary;
}

void EventTriggerProxy::Update() {
  Image* img = towerImage.get();
  // PickTower hides the picture, so the shake and the flare pause while the tower is being
  // carried.
  const bool open = !locked && img && img->enabled();
  if (open) {
    timeToShakeLeft -= world().deltaTime();
    if (timeToShakeLeft <= 0) {
      timeToShakeLeft = timeToShake;
      world().tweens().PunchRotation(img->node(), {0, 0, 13}, 1, 4, 0.5f);
    }
  }
  ShowFlare(open);

  if (!world().device().isPhone()) return;
  if (!drop) {
    // A finger can be gone without PlaceTower having run; this starts the same confirmation from
    // here.
    if (drag && !ScreenTouched()) {
      drag = false;
      drop = true;
      dropPos = InputUtils::WorldMousePosition(world());
    }
    return;
  }
  // For 0.2 s a new touch within 0.5 of the drop point takes the drag up again. A touch farther
  // away, or the end of that time, drops the tower.
  dropTime += world().deltaTime();
  if (dropTime < 0.2f) {
    if (!ScreenTouched()) return;
    if (Distance(InputUtils::WorldMousePosition(world()), dropPos) < 0.5f) {
      drop = false;
      dropTime = 0;
      drag = true;
      return;
    }
  }
  Drop();
}

void EventTriggerProxy::KeyPress() {
  const PointerEvent press{};
  if (EventTrigger* trigger = GetComponent<EventTrigger>()) trigger->OnPointerDown(press);
  else PickTower(press);
}

bool EventTriggerProxy::Drop() {
  // Cleared before the spawner is called, so whatever runs from there finds no drag in progress.
  CancelDrag();
  if (TowerSpawnerPro* spawner = towerSpawnerPro.get(); spawner && !towerPrefab.empty())
    return spawner->PlaceTower(this, towerPrefab);
  return false;
}

void EventTriggerProxy::CancelDrag() {
  drop = drag = false;
  dropTime = 0;
}

void EventTriggerProxy::PickTower(const PointerEvent&) {
  if (locked) {
    Debug::Log("Cant pick tower, locked");
    return;
  }
  Button* button = control();
  if (button && !button->interactable) {
    Debug::Log("Cant pick tower, button not enabled");
    return;
  }
  // A press during the confirmation never picks a second time: close to the drop point it resumes
  // the drag, farther away it is ignored.
  if (drop) {
    const float d = Distance(dropPos, InputUtils::WorldMousePosition(world()));
    Debug::Log("dst = " + fmt::format("{}", d));
    if (d < 0.5f) {
      drop = false;
      dropTime = 0;
      drag = true;
    }
    return;
  }
  if (drag) return;
  drag = true;
  if (PlacementHost* gm = PlacementHost::instance.get();
      gm && gm->actionsLocked()) {
    Debug::Log("naciskasz a wieze zakolejkowane wracaja");
    return;
  }
  Debug::Log("picked  tower " + towerPrefab);
  if (TowerSpawnerPro* spawner = towerSpawnerPro.get(); spawner && !towerPrefab.empty()) {
    spawner->PickTower(this, towerPrefab, towerOrderId);
    // The control stays off while its tower is carried; ReturnTower or a newly loaded tower turns
    // it on again.
    if (button) button->interactable = false;
  }
  if (Image* img = towerImage.get()) img->SetEnabled(false);
}

void EventTriggerProxy::PlaceTower(const PointerEvent&) {
  // The release of a refused press ends here, for example one made while the gate was locked.
  if (!drag) {
    Debug::Log("No draging but got drop?");
    return;
  }
  if (!world().device().isPhone()) {
    Drop();
    return;
  }
  // The confirmation time already stands at 0, because each place that clears `drop` clears
  // `dropTime` too.
  drag = false;
  drop = true;
  dropPos = InputUtils::WorldMousePosition(world());
}

}  // namespace sf
