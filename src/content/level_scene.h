// Level scenes: turns a level description into its scene's nodes (the settings object, the board and its 20 tiles
// with their children in order, the teleporters), and makes a scene of every level file in a folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/content_error.h"

namespace sf {

struct LevelDescription;
struct TowerKinds;
class World;

// Makes the level's nodes in the current scene. The board templates must be registered.
void BuildLevelScene(World& world, const LevelDescription& level, const TowerKinds& kinds);

struct LevelScenes {
  std::vector<std::string> scenes;   // registered, in file name order
  std::vector<ContentError> errors;  // of the files that were refused
};

// Registers a scene for every "*.lvl" file in `dir`, named after the file ("LVL0.lvl" makes "LVL0"). A file with any
// error registers nothing; its errors are returned.
LevelScenes RegisterLevelScenes(World& world, const std::filesystem::path& dir, const TowerKinds& kinds);

}  // namespace sf
