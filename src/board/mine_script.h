// MineScript: a mine passes power on along chains. It is a house, a tower and a mine on one object standing on a
// tile: the first power that reaches its tile from a tower powers it, and it spreads its own pattern at once.
#pragma once

#include <vector>

#include "platform/behaviour.h"
#include "platform/object.h"

namespace sf {

class HouseScript;
class TowerScript;

class MineScript : public Behaviour {
 public:
  Ref<HouseScript> houseScript;  // the mine's own house part: its `powered` flag is the mine's state
  Ref<TowerScript> towerScript;  // the mine's own tower part: its pattern
  std::vector<Ref<MineScript>> poweredBy;  // mines whose energy reached this one
  std::vector<Ref<MineScript>> powers;     // mines this one passed energy to

  // Before the first frame: takes its house and tower parts.
  void Start() override;

  // Power reached the mine's tile: from a tower (source), or without one from the quiet restore.
  void PowerChange(TowerScript* source, int power, int tilePower);
  // This mine already passes energy to `other`, directly or through other mines.
  bool Chained(const MineScript* other) const;

 private:
  void TakeParts();
  bool Chained(const MineScript* other, std::vector<const MineScript*>& seen) const;
};

}  // namespace sf
