// BuildMarker: the small marker on every tile that the build preview drives while a tower is dragged: whether the
// tile can take the tower, and what the tower would do to it. It only sets animation parameters.
#pragma once

#include "platform/behaviour.h"
#include "platform/object.h"

namespace sf {

class Animator;
class Node;

class BuildMarker : public Behaviour {
 public:
  // Values of the parameter "state" of canBuildAnimator.
  static constexpr int CAN_BUILD_OFF = 0;
  static constexpr int CAN_BUILD_ALLOW = 1;
  static constexpr int CAN_BUILD_DISALLOW = 2;
  static constexpr int CAN_BUILD_PLACE = 3;
  // Values of the parameter "shift" of willPowerAnimator.
  static constexpr int CAN_SHIFT_UP = 4;
  static constexpr int CAN_SHIFT_DOWN = 5;
  static constexpr int CAN_SHIFT_LEFT = 6;
  static constexpr int CAN_SHIFT_RIGHT = 7;

  Ref<Node> willPowerMarker;  // shows the effect of the dragged tower on this tile
  Ref<Animator> canBuildAnimator;
  Ref<Animator> willPowerAnimator;

  void Init();
  void StartBuild(bool canBuild, bool warp = false);
  void OverBuild(bool canBuild);
  void CancelOverBuild(bool canBuild);
  void CancelBuild();
  void StartWillPowerUp(bool blocked, int power);
  void CancelWillPowerUp();
  void StartWillShift(int shiftX, int shiftY, bool canBuild);
  void CancelWillShift();
  // The blast would reach this tile; `clears` when it would clear something there (a target with nothing to clear
  // shows greyed).
  void StartWillBomb(bool canBuild, bool clears = true);
  void CancelWillBomb();
  // The hint: lights the marker (the flag "hint") while no tower is dragged over it.
  void ShowHint(bool on);
  // An automatic tower will fly to this tile: marks it (the flag "target") while no drag shows anything on it.
  void ShowTarget(bool on);

 private:
  Animator* WillPower() const;  // the will-power animator while it is active and enabled
  void SetState(int state);
};

}  // namespace sf
