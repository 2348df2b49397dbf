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
  // A second tap before the next level is in must not skip a level.
  if (!goingNext_) goingNext_ = LevelFlowLink::ContinueWithNextLevel();
}

}  // namespace sf
