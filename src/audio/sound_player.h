// Makes the sound player's node: one child per sound source with its clip and volume from a sound bank, and the
// Sounds behaviour that plays them.
#pragma once

#include "audio/sound_bank.h"
#include "audio/sounds.h"

namespace sf {

class Node;
class World;

// Under `parent` (the scene root when null). A sound the bank lacks is logged and its source stays silent. The caller
// decides whether the node is kept across scene loads.
Sounds* MakeSoundPlayer(World& world, const SoundBank& bank, Node* parent = nullptr);
// With the game's own sounds (SoundBank::Shared()).
Sounds* MakeSoundPlayer(World& world, Node* parent = nullptr);
// The same for the game's scenes. Nothing waits for the sounds: each is made the first time it plays.
Sounds* MakeGameSoundPlayer(World& world, Node* parent);

}  // namespace sf
