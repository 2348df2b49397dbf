// The ambience every level scene carries: specks of the ground coming alive over the board (GroundSpawner), cloud
// shadows drifting over the ground (CloudMove), and clusters of small crystals in the ground beside the board
// (RandomCrystalCluster, each crystal glinting at its own pace and time). None of it touches the rules, takes a
// press or hides a piece: the motes are a few faint pixels, the shadows and crystals lie under the board's tiles. All
// of it is ambient decoration, which the window redraws at the rate pixel art animates at.
#pragma once

namespace sf {

class Node;
class TemplateRegistry;
class World;

namespace ambience_template {
inline constexpr const char* kGroundMote = "groundMote";
inline constexpr const char* kCrystal = "crystalBit";
}  // namespace ambience_template

// Registers the ground particle and the crystal.
void RegisterAmbienceTemplates(TemplateRegistry& registry);
// Makes the level's ambience under a new root object "Ambience".
Node* BuildAmbience(World& world);

}  // namespace sf
