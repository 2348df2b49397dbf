/*
 * Compares the tower's shift with zero each frame and turns on exactly one of the two pictures;
 * without a tower, the normal one shows.
 */
#include "board/check_shift_resource_change.h"

#include <cstdlib>

#include "board/tower_script.h"
#include "platform/node.h"

namespace sf {

void CheckShiftResourceChange::Update() {
  const TowerScript* t = ts.get();
  // Summing absolute values keeps opposite shifts from cancelling: (1, -1) gives 2, not 0.
  const bool shift = t && std::abs(t->shiftX) + std::abs(t->shiftY) > 0;
  if (Node* s = shiftResource.get()) s->SetActive(shift);
  if (Node* n = normalResource.get()) n->SetActive(!shift);
}

}  // namespace sf
