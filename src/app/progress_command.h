// `sparkfield progress`: loads the progress store as the game does and prints how far the player is, or with --json
// the whole store as one JSON object.
#pragma once

#include "app/options.h"

namespace sf {

// The version of `progress --json`'s object (its "format" field): raised when a field changes meaning or goes away.
inline constexpr int kProgressJsonFormat = 1;

// With --export FILE it writes the progress to FILE instead (the save and its stamps, as the sync keeps them), with
// --import FILE it merges FILE in (such a file, or a plain save file) and saves; both print what they did.
// Returns the exit code: 0 when the store was loaded (a refused save file included), 1 when the game's settings
// cannot be read, 2 for a wrong command line.
int RunProgressCommand(const Options& options);

class SaveControl;
class World;
// The progress store of the data folder the options name, as the game would load it, for a command; nothing with
// an error message on standard error (the game's settings could not be read).
SaveControl* OpenProgressStore(World& world, const Options& options, bool readOnly, const char* command);

}  // namespace sf
