#include "presentation/rate_me_script.h"

#include "platform/debug.h"
#include "platform/world.h"
#include "presentation/fake_end_script.h"
#include "presentation/level_flow_link.h"

namespace sf {

void RateMeScript::Start() {
  NukeSceneCamera(world(), "Main Camera");
  Debug::Log("Not ios, no review!");
}

void RateMeScript::GoNext() {
  if (goingNext_) return;
  LevelFlowLink* flow = LevelFlowLink::Live();
  if (!flow) {
    Debug::Log("GoNext: there is no level flow");
    return;
  }
  goingNext_ = true;
  flow->ContinueWithLevel(flow->CurrentLevel() + 1);
}

}  // namespace sf
