// The "Gallery" scene: every sprite and every animation set laid out in a labelled grid, the sets playing through
// all their rules, so the art can be looked at in one screenshot (--headless --frames N --screenshot F).
#pragma once

#include <memory>
#include <string>

namespace sf {

class AnimationLibrary;
class SpriteLibrary;
class World;

inline constexpr const char* kGalleryScene = "Gallery";

// Registers the scene under `sceneName`, and `sceneName` + "Board": a level laid out with the art as the game places
// it, its effects replaying. Only sprites and sets whose names start with `prefix` are shown in the grid (all when
// empty). Both libraries must outlive the world.
void RegisterGalleryScene(World& world, const SpriteLibrary& sprites, std::shared_ptr<const AnimationLibrary> animations,
                          const std::string& sceneName = kGalleryScene, const std::string& prefix = "");

}  // namespace sf
