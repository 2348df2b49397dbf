// The scenes outside the level sequence: the title the game starts with (its year line and the loader of the level
// the player continues with), the fake ending, the review scene and the real ending.
#pragma once

#include "content/play_templates.h"

namespace sf {

class World;

// Registers "TITLE", "FAKEEND", "RATEME" and "END". Each ending scene brings its copy of the manager, as every level
// scene does; the title makes the progress store the level flow takes over.
void RegisterStoryScenes(World& world, const PlaySettings& settings);

}  // namespace sf
