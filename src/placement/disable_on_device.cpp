/*
 * Deactivates its own node on phones, once, when the component starts.
 */
#include "placement/disable_on_device.h"

#include "platform/device.h"
#include "platform/node.h"
#include "platform/world.h"

namespace sf {

void DisableOnDevice::Start() {
  if (world().device().isPhone()) node()->SetActive(false);
}

}  // namespace sf
