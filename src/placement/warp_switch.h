// WarpSwitch: a house-like object on a tile; once fully powered it opens a warp gate on that tile. It only hears power
// changes until its first frame, when it hides itself.
#pragma once

#include <string>

#include "board/tile_power_listener.h"
#include "platform/behaviour.h"
#include "platform/object.h"

namespace sf {

class Animator;
class HouseScript;

class WarpSwitch : public Behaviour, public TilePowerListener {
 public:
  bool activated = false;      // the switch has opened its gate
  std::string warpObject;      // the warp gate template
  int warpZoneNumber = 0;      // passed on to the gate
  std::string dustFx;          // the dust of SpawnDust
  Ref<Animator> animator;
  Ref<HouseScript> hs;         // the house on the same object: the switch is powered when it is
  bool isStarted = false;

  // Before the first frame: takes its house and animator.
  void Awake() override;
  // The first frame: hides the switch.
  void Update() override;

  void PowerChange() override;
  void SetWaitForSpawn(bool isWaiting);
  // The moment the gate comes up: a puff of dust at the switch's foot, a squeeze and a shake of the screen.
  void SpawnDust();
};

}  // namespace sf
