/*
 * Turns a house's power into a warp gate: Awake finds the house, and PowerChange puts the gate on
 * the parent tile, hides the switch and has the tile's resource destroyed shortly after. The
 * activated flag lets this happen once.
 */
#include "placement/warp_switch.h"

#include "board/house_script.h"
#include "board/tile.h"
#include "board/level_host.h"
#include "placement/tweens.h"
#include "placement/warp_script.h"
#include "platform/animator.h"
#include "platform/node.h"
#include "platform/world.h"

namespace sf {

void WarpSwitch::Awake() {
  hs = GetComponent<HouseScript>();
  animator = GetComponent<Animator>();
  isStarted = false;
}

void WarpSwitch::Update() {
  // Without this flag every later Update would hide the switch again after something had shown it.
  if (isStarted) return;
  isStarted = true;
  node()->SetActive(false);
}

void WarpSwitch::PowerChange() {
  const HouseScript* house = hs.get();
  // An unpowered house leaves activated false, so a later change can still open the gate.
  if (activated || !house || !house->powered) return;
  activated = true;
  Node* tileNode = node()->parent();
  if (tileNode && !warpObject.empty() && world().templates().Has(warpObject)) {
    Node* gate = world().Instantiate(warpObject, tileNode, tileNode->position());
    if (gate) {
      gate->SetLocalPosition({0, 0, 0});
      if (auto* w = gate->GetComponent<WarpScript>()) w->warpZoneNumber = warpZoneNumber;
    }
  }
  node()->SetActive(false);
  if (Tile* tile = tileNode ? tileNode->GetComponent<Tile>() : nullptr) {
    // The delayed call is put on the tile because the switch has just been made inactive; the
    // reference is checked again when it runs.
    Ref<Tile> ref(tile);
    tile->Invoke([ref] {
      if (Tile* t = ref.get())
        if (Node* r = t->GetResource()) r->world().Destroy(r);
    }, 0.16f);
  }
}

void WarpSwitch::SpawnDust() {
  if (!dustFx.empty() && world().templates().Has(dustFx))
    if (Node* dust = world().Instantiate(dustFx, node(), node()->position())) {
      dust->SetLocalRotation({0, 0, 0});
      dust->SetLocalPosition({-0.01f, 0.05f, 0});
    }
  // Both axes peak at 1 + 0.2 x 0.75 = 1.15.
  anim::Tweens::Squeeze(node(), 0.75f, 1, 1, 1);
  if (LevelHost* host = LevelHost::instance.get()) host->ScreenShake(0.12f);
}

void WarpSwitch::SetWaitForSpawn(bool isWaiting) {
  if (Animator* a = animator.get()) a->SetBool("waitForSpawn", isWaiting);
}

}  // namespace sf
