/*
 * Keeps one queue box's slot, tower and picture in step. Init ties it to a controller and places
 * it; SetPrefab records the tower and picks a picture by the controller's kind number; MoveToSlot
 * replaces the running tween with a new trip. The slot number changes when a trip is ordered, not
 * when it ends, so SlotId already names the destination.
 */
#include "placement/tower_box.h"

#include "placement/box_controller.h"
#include "platform/debug.h"
#include "platform/node.h"
#include "platform/render.h"
#include "platform/world.h"

namespace sf {

void TowerBox::Init(BoxController* owner, int slotId) {
  controller = owner;
  slotId_ = slotId;
  tweenId = "TowerBoxTween" + std::to_string(slotId);
  if (owner) node()->SetPosition(owner->GetSlotPosition(slotId));
}

void TowerBox::SetPrefab(int orderId, const std::string& towerTemplate) {
  id = orderId;
  prefab = towerTemplate;
  if (towerTemplate.empty()) {
    SetType(-1);
    if (tween) tween.Kill();
    tween = {};
    return;
  }
  SetType(controller ? controller->KindOf(towerTemplate) : -1);
}

void TowerBox::SetType(int type) {
  SpriteRenderer* r = GetComponent<SpriteRenderer>();
  if (!r) return;
  // The kind is the index, so the order here must follow the kind numbers.
  const std::string* pictures[] = {&towerArc_0,        &towerUp_1,         &towerSide_2,
                                   &towerHorizontal_3, &towerVertical_4,   &towerBomb_5};
  if (type >= 0 && type <= 5) {
    r->SetEnabled(true);
    r->sprite = *pictures[type];
  } else {
    r->SetEnabled(false);
  }
}

void TowerBox::MoveToSlot(int slotId, float delay, OnDone onDone) {
  const int old = slotId_;
  slotId_ = slotId;
  if (slotId < 0 || slotId > 5) {
    Debug::Log("Not moving to " + std::to_string(slotId));
    return;
  }
  if (tween) tween.Kill();
  BoxController* owner = controller.get();
  TweenEngine& tw = world().tweens();
  const int step = slotId >= old ? 1 : -1;
  Sequence s = tw.Sequence();
  s.SetId(tweenId);
  s.SetDelay(delay);
  s.SetTarget(node()->id());
  if (slotId != old && owner) {
    // From slot 4 to slot 1 the legs end at 3, 2 and 1, taking 1.05 s after the delay; the last
    // one alone eases out.
    for (int k = old + step;; k += step) {
      const bool last = k == slotId;
      s.Append(tw.Move(node(), owner->GetSlotPosition(k), 0.35f).SetEase(last ? Ease::OutFlash : Ease::Linear));
      if (last) break;
    }
  }
  Ref<TowerBox> self = this;
  s.OnComplete([self, onDone] {
    TowerBox* box = self.get();
    if (!box) return;
    // Cleared before onDone, so a new move ordered there keeps its tween.
    box->tween = {};
    if (onDone) onDone(box);
  });
  tween = s;
}

}  // namespace sf
