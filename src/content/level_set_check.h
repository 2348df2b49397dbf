// The level set against the lists of its levels/progress.json: every listed level has a file and holds what its list
// promises (a strawberry, a warp gate or switch, an easter-egg stone), nothing of the kind stands in a level its list
// leaves out, every gate leads to a warp level that exists and that names the gate's level, every level up to the
// last one has a file, the final level's four stones have four easter levels to stand for, and every strawberry can be
// found before the strawberry gate that asks for all of them. Each level file is read as the game reads it; one that
// has errors of its own is left to its own check.
#pragma once

#include <filesystem>
#include <vector>

#include "platform/content_error.h"
#include "store/progress_settings.h"

namespace sf {

// The disagreements between `lists` (read from `progressFile`) and the level files beside it, in a stable order:
// the lists' entries first, then each level file's contents. Empty when the set agrees. `strawberryGateLevel` is the
// level whose win stops the game while a strawberry is missing (levels/game.json), or -1 for none.
std::vector<ContentError> CheckLevelSet(const std::filesystem::path& progressFile, const ProgressSettings& lists,
                                        int strawberryGateLevel = -1);

}  // namespace sf
