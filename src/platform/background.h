// Work that need not hold up the frames. Where the platform has threads (the desktop), such work runs on threads of
// its own; in the browser, which the game is built for without threads, it waits in a queue that the backend works
// through between frames, one job after a frame that left time over (RunWaitingJob).
#pragma once

#include <functional>

namespace sf {

#ifdef __EMSCRIPTEN__
inline constexpr bool kJobsHaveThreads = false;
#else
inline constexpr bool kJobsHaveThreads = true;
#endif

// Queues `job` for between two frames (where there are no threads; elsewhere it waits until RunWaitingJob is called).
void QueueBetweenFrames(std::function<void()> job);
// Runs the oldest job waiting; false when none waits.
bool RunWaitingJob();

}  // namespace sf
