/*
 * Switches the exhaust on and the shadow off, skipping whichever is not set.
 */
#include "board/rocket_script.h"

#include "platform/node.h"

namespace sf {

void RocketScript::Power() {
  if (Node* e = exhaust.get()) e->SetActive(true);
  if (Node* s = shadow.get()) s->SetActive(false);
}

}  // namespace sf
