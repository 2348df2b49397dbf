// The tags and names the game finds scene objects by, each written once (here, below the board, so that every folder
// that finds objects can use them). What stands on a tile is a child of the tile, recognised by its tag (toggle rocks
// by their name); a level scene's settings object, tower container and board are found by tag when the level is
// prepared. A tower's pictures are its children "Body" and "Shadow".
#pragma once

namespace sf {

namespace tag {
// On a tile.
inline constexpr const char* kHouse = "House";
inline constexpr const char* kTower = "Tower";
inline constexpr const char* kBlocker = "Blocker";  // rocks, enemy crystals and toggle rocks while they block
inline constexpr const char* kCreep = "Creep";
inline constexpr const char* kWorm = "Worm";
inline constexpr const char* kStrawberry = "Strawberry";
inline constexpr const char* kEnergyField = "EnergyField";
inline constexpr const char* kWaterField = "WaterField";
// In a level scene.
inline constexpr const char* kLevelSettings = "LVLmanager";
inline constexpr const char* kTowersContainer = "TowersContainer";
inline constexpr const char* kTileset = "Tileset";
// In the manager's scene.
inline constexpr const char* kMainCamera = "MainCamera";
// In the fake ending: the tower a tap on which goes on to the next level.
inline constexpr const char* kTapTower = "TapTower";
inline constexpr const char* kMenuButtons = "BtnHolder";
inline constexpr const char* kOptionsWindow = "OptionsWindow";
inline constexpr const char* kLevelsWindow = "LevelsWindow";
}  // namespace tag

namespace object_name {
inline constexpr const char* kToggleRocks = "toggleRocks";
inline constexpr const char* kBody = "Body";
inline constexpr const char* kShadow = "Shadow";
inline constexpr const char* kPatternLabel = "patternLabel";  // a mine's label for the pattern it borrows
inline constexpr const char* kNextCrawl = "nextCrawl";  // a worm head's mark on the tile it crawls onto next
}  // namespace object_name

}  // namespace sf
