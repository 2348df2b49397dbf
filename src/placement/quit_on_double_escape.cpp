/*
 * Ends the app on a second Escape press while the first still counts; a routine started by the
 * first press clears that count after a delay.
 */
#include "placement/quit_on_double_escape.h"

#include <algorithm>

#include "platform/debug.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/world.h"

namespace sf {

void QuitOnDoubleEscape::Update() {
  if (androidOnly && !world().device().isAndroid()) return;
  if (!world().input().KeyDown(Key::Escape)) return;
  if (backCount > 0) {
    Debug::Log("Quitting");
    world().device().Quit();
    return;
  }
  Debug::Log("Starting countdown");
  ++backCount;
  StopAllRoutines();
  StartRoutine(ResetCount());
}

Routine QuitOnDoubleEscape::ResetCount() {
  // Delays outside 0.1 to 1 are pulled in, so 5 waits one second.
  co_await Wait(std::clamp(countResetDelay, 0.1f, 1.0f));
  Debug::Log("Resetting exit count");
  backCount = 0;
}

}  // namespace sf
