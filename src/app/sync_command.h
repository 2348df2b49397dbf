// `sparkfield sync`: one sync round of a data folder's progress with a WebDAV server or a synced folder, printed as
// JSON (what was read, merged and written, and the answers' codes).
#pragma once

#include "app/options.h"

namespace sf {

// 0 synced, 1 failed (the reason on standard error, the local progress as it was), 2 a wrong command line.
int RunSyncCommand(const Options& options);

}  // namespace sf
