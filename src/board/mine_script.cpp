#include "board/mine_script.h"

#include <algorithm>

#include "board/house_script.h"
#include "board/tower_script.h"
#include "platform/node.h"

namespace sf {

void MineScript::Start() { TakeParts(); }

// Power can reach a mine at board start-up, before its first frame.
void MineScript::TakeParts() {
  if (!houseScript) houseScript = GetComponent<HouseScript>();
  if (!towerScript) towerScript = GetComponent<TowerScript>();
}

void MineScript::PowerChange(TowerScript* source, int power, int tilePower) {
  TakeParts();
  HouseScript* house = houseScript.get();
  if (!source) {
    if (house) house->powered = tilePower != 0;
    return;
  }
  // A mine whose own pattern covers its own tile is not a chain to itself.
  if (MineScript* s = source->GetComponent<MineScript>(); s && s != this) {
    if (power < 0) {
      std::erase(poweredBy, Ref<MineScript>(s));
      std::erase(s->powers, Ref<MineScript>(this));
    } else if (power > 0) {
      if (Chained(s)) return;
      poweredBy.emplace_back(s);
      s->powers.emplace_back(this);
    }
  }
  if (!house || house->powered) return;
  house->powered = true;
  if (TowerScript* t = towerScript.get()) t->PowerUp();
}

bool MineScript::Chained(const MineScript* other) const {
  std::vector<const MineScript*> seen;
  return Chained(other, seen);
}

// The lists never form a loop, but a walk that remembers where it has been cannot hang if one ever did.
bool MineScript::Chained(const MineScript* other, std::vector<const MineScript*>& seen) const {
  if (std::find(seen.begin(), seen.end(), this) != seen.end()) return false;
  seen.push_back(this);
  for (const Ref<MineScript>& m : powers)
    if (m.get() == other) return true;
  for (const Ref<MineScript>& m : powers)
    if (const MineScript* p = m.get(); p && p->Chained(other, seen)) return true;
  return false;
}

}  // namespace sf
