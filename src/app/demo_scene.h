// The scene the game opens with until the game's own scenes exist: the board's floor drawn from the text sprites,
// one tile bobbing, and the reset-progress text of every language, so the drawing path can be seen end to end.
#pragma once

namespace sf {

class World;

inline constexpr const char* kDemoScene = "Demo";

// Registers the "Demo" scene with the world's scene manager.
void RegisterDemoScene(World& world);

}  // namespace sf
