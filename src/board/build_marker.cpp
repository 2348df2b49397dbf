/*
 * Turns the build preview's calls into parameters on two animators, one for whether the tile takes
 * the tower and one, on the will-power node, for what the tower would do to it. The StartWill
 * calls switch that node on before they write, because WillPower yields the animator just while it
 * is active and enabled. The matching cancel calls switch the node off again.
 */
#include "board/build_marker.h"

#include "platform/animator.h"
#include "platform/node.h"

namespace sf {

void BuildMarker::Init() {
  // Looks up just the references that are still empty, so assigned animators are kept and repeated
  // calls change nothing.
  if (!canBuildAnimator) canBuildAnimator = GetComponent<Animator>();
  if (!willPowerAnimator)
    if (Node* m = willPowerMarker.get()) willPowerAnimator = m->GetComponent<Animator>();
}

void BuildMarker::SetState(int state) {
  if (Animator* a = canBuildAnimator.get()) a->SetInteger("state", state);
}

Animator* BuildMarker::WillPower() const {
  Animator* a = willPowerAnimator.get();
  return a && a->isActiveAndEnabled() ? a : nullptr;
}

void BuildMarker::StartBuild(bool canBuild, bool warp) {
  Init();
  SetState(canBuild ? CAN_BUILD_ALLOW : CAN_BUILD_OFF);
  if (canBuild && warp)
    if (Animator* a = canBuildAnimator.get()) a->SetBool("warp", true);
}

void BuildMarker::OverBuild(bool canBuild) {
  Init();
  SetState(canBuild ? CAN_BUILD_PLACE : CAN_BUILD_DISALLOW);
}

// Steps back from PLACE or DISALLOW to ALLOW or OFF, without raising the warp flag again.
void BuildMarker::CancelOverBuild(bool canBuild) {
  Init();
  StartBuild(canBuild, false);
}

void BuildMarker::ShowHint(bool on) {
  Init();
  if (Animator* a = canBuildAnimator.get()) a->SetBool("hint", on);
}

void BuildMarker::ShowTarget(bool on) {
  Init();
  if (Animator* a = canBuildAnimator.get()) a->SetBool("target", on);
}

void BuildMarker::CancelBuild() {
  Init();
  SetState(CAN_BUILD_OFF);
}

void BuildMarker::StartWillPowerUp(bool blocked, int power) {
  Init();
  if (Node* m = willPowerMarker.get()) m->SetActive(true);
  if (Animator* a = WillPower()) {
    a->SetBool("blocked", blocked);
    // A blocked tile gets power 0 whatever the tower would have given.
    a->SetInteger("power", blocked ? 0 : power);
  }
}

void BuildMarker::CancelWillPowerUp() {
  if (Node* m = willPowerMarker.get()) m->SetActive(false);
}

void BuildMarker::StartWillShift(int shiftX, int shiftY, bool canBuild) {
  Init();
  if (Node* m = willPowerMarker.get()) m->SetActive(true);
  if (Animator* a = WillPower()) {
    a->SetBool("blocked", !canBuild);
    // The x axis is tested first, so a shift of (1, -1) gives CAN_SHIFT_RIGHT. A shift that is not
    // one step along either axis leaves the parameter as it was.
    if (shiftX == -1) a->SetInteger("shift", CAN_SHIFT_LEFT);
    else if (shiftX == 1) a->SetInteger("shift", CAN_SHIFT_RIGHT);
    else if (shiftY == -1) a->SetInteger("shift", CAN_SHIFT_DOWN);
    else if (shiftY == 1) a->SetInteger("shift", CAN_SHIFT_UP);
  }
}

// The arrow and the blast are cleared even on a marker another display has already hidden: the animator keeps its
// values while hidden, and a stale arrow would show on the tile the next time any tower powers it.
void BuildMarker::CancelWillShift() {
  Init();
  if (Animator* a = willPowerAnimator.get()) a->SetInteger("shift", 0);
  if (Node* m = willPowerMarker.get()) m->SetActive(false);
}

void BuildMarker::StartWillBomb(bool canBuild, bool clears) {
  Init();
  if (Node* m = willPowerMarker.get()) m->SetActive(true);
  if (Animator* a = WillPower()) {
    a->SetBool("blocked", !canBuild);
    a->SetBool("clears", clears);
    a->SetBool("bombed", true);
  }
}

void BuildMarker::CancelWillBomb() {
  Init();
  // Uses the reference itself, since WillPower gives null on a hidden marker and the flags would
  // then stay set.
  if (Animator* a = willPowerAnimator.get()) {
    a->SetBool("bombed", false);
    a->SetBool("clears", false);
  }
  if (Node* m = willPowerMarker.get()) m->SetActive(false);
}

}  // namespace sf
