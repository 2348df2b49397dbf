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
    if (const SoundAsset* asset = bank.Find(source.asset)) {
      audio->SetClip(asset->clip);
      audio->SetVolume(asset->volume);
    } else {
      Debug::LogError(fmt::format("No sound '{}' for the sound source {}", source.asset, source.name));
    }
    player->*source.field = audio;
  }
  world.EndBatch();
  return player;
}

Sounds* MakeSoundPlayer(World& world, Node* parent) { return MakeSoundPlayer(world, SoundBank::Shared(), parent); }

namespace {

// Swaps the real clips in once the background synthesis is done, then removes itself.
class TakeFullClips : public Behaviour {
 public:
  void Update() override {
    const SoundBank* full = SoundBank::FullIfReady();
    if (!full) return;
    Sounds* player = GetComponent<Sounds>();
    for (const Sounds::Source& source : Sounds::Sources()) {
      AudioSource* audio = player ? (player->*source.field).get() : nullptr;
      const SoundAsset* asset = full->Find(source.asset);
      if (!audio || !asset) continue;
      const bool playing = audio->isPlaying();
      const float at = audio->time();
      audio->SetClip(asset->clip);
      if (playing) {
        audio->Play();
        audio->SetTime(at);
      }
    }
    world().Destroy(this);
  }
};

}  // namespace

Sounds* MakeGameSoundPlayer(World& world, Node* parent, bool silent) {
  if (!silent)
    if (const SoundBank* full = SoundBank::FullIfReady()) return MakeSoundPlayer(world, *full, parent);
  Sounds* player = MakeSoundPlayer(world, SoundBank::Shared(Synthesis::Silent), parent);
  if (!silent) player->node()->AddComponent<TakeFullClips>();
  return player;
}

}  // namespace sf
