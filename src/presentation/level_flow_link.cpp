/*
 * Adds one to the current level and hands it to the live level flow, if any.
 */
#include "presentation/level_flow_link.h"

#include "platform/debug.h"

namespace sf {

bool LevelFlowLink::ContinueWithNextLevel() {
  LevelFlowLink* flow = Live();
  if (!flow) {
    Debug::Log("GoNext: there is no level flow");
    return false;
  }
  flow->ContinueWithLevel(flow->CurrentLevel() + 1);
  return true;
}

}  // namespace sf
