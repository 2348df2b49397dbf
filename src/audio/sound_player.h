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
// With the game's own sounds without waiting for them: while the full bank is still being made in the background
// (SoundBank::StartBackgroundSynthesis), the sources start with silent clips of the same lengths and take the real
// ones the frame they are ready, playing on from where they were. `silent` keeps the silent clips for good.
Sounds* MakeGameSoundPlayer(World& world, Node* parent, bool silent);

}  // namespace sf
