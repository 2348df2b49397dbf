/*
 * Builds the node tree the sound cues play through: the player's node, with a child holding an
 * audio source for each row of the cue table, and the player's fields pointed at those sources.
 */
#include "audio/sound_player.h"

#include "platform/debug.h"
#include "platform/node.h"
#include "platform/world.h"

namespace sf {

Sounds* MakeSoundPlayer(World& world, const SoundBank& bank, Node* parent) {
  // One batch, so the player's Awake (which mutes and loops its sources) sees every source already set up.
  world.BeginBatch();
  Node* root = world.CreateNode("Sounds", parent);
  Sounds* player = root->AddComponent<Sounds>();
  for (const Sounds::Source& source : Sounds::Sources()) {
    Node* child = world.CreateNode(source.name, root);
    AudioSource* audio = child->AddComponent<AudioSource>();
    // The source is made either way, so a missing sound costs only its clip and volume.
    if (const SoundAsset* asset = bank.Find(source.asset)) {
      audio->SetClip(asset->clip);
      audio->SetVolume(asset->volume);
    } else {
      Debug::LogError(fmt::format("No sound '{}' for the sound source {}", source.asset, source.name));
    }
    // The row's member pointer picks the field, so a new row needs no change here.
    player->*source.field = audio;
  }
  world.EndBatch();
  return player;
}

Sounds* MakeSoundPlayer(World& world, Node* parent) { return MakeSoundPlayer(world, SoundBank::Shared(), parent); }

Sounds* MakeGameSoundPlayer(World& world, Node* parent) { return MakeSoundPlayer(world, SoundBank::Shared(), parent); }

}  // namespace sf
