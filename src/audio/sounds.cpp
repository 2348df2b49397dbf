/*
 * Plays the game's music and effects through one registered player. The static cues look that
 * player up on each call and pick a source by member pointer, so they need no player of their own.
 * One table ties fields to node names and sound files, and also drives muting. The music fade is
 * split in two: a static call arms it, and the player's frame update carries it out.
 */
#include "audio/sounds.h"

#include <array>

#include "platform/prefs.h"
#include "platform/world.h"
#include "store/prefs.h"

namespace sf {

namespace {

// Held inside a function so that it is constructed on first use, whichever code asks first. It
// belongs to no player, so a clock once set outlives them.
std::function<float()>& LevelClock() {
  static std::function<float()> clock;
  return clock;
}

// A source left out of this table would be neither created nor muted. The array size must match
// the rows, because a spare entry would hold a null member pointer.
constexpr std::array<Sounds::Source, 18> kSources{{
    {&Sounds::music, "music", "music"},
    {&Sounds::winLvl, "winLvl", "win_lvl"},
    {&Sounds::startLvl, "startLvl", "start_lvl"},
    {&Sounds::finalWin, "finalWin", "final_win"},
    {&Sounds::btnClick, "btnClick", "btn_click"},
    {&Sounds::destroy, "destroy", "destroy"},
    {&Sounds::towerBuilt, "towerBuilt", "tower_built"},
    {&Sounds::takeTower, "takeTower", "take_tower"},
    {&Sounds::deny, "deny", "deny"},
    {&Sounds::bubble, "bubble", "bubble"},
    {&Sounds::powerUp, "powerUp", "power_up"},
    {&Sounds::waterUp, "waterUp", "water_up"},
    {&Sounds::spikes, "spikes", "spikes"},
    {&Sounds::cover, "cover", "cover"},
    {&Sounds::rocket, "rocket", "rocket"},
    {&Sounds::shift, "shift", "shift"},
    {&Sounds::strawberry, "strawberry", "strawberry"},
    {&Sounds::endingbaby, "endingbaby", "endingbaby"},
}};

// The registered player's source, or null when there is no player or it has no such source.
AudioSource* Registered(Ref<AudioSource> Sounds::*field) {
  Sounds* player = Sounds::instance.get();
  return player ? (player->*field).get() : nullptr;
}

void Play(Ref<AudioSource> Sounds::*field) {
  if (AudioSource* source = Registered(field)) source->Play();
}

// A repeated cue lets the running sound finish instead of starting it over.
void PlayUnlessPlaying(Ref<AudioSource> Sounds::*field) {
  if (AudioSource* source = Registered(field); source && !source->isPlaying()) source->Play();
}

void Restart(Ref<AudioSource> Sounds::*field) {
  if (AudioSource* source = Registered(field)) {
    source->Stop();
    source->Play();
  }
}

}  // namespace

std::span<const Sounds::Source> Sounds::Sources() { return kSources; }

// Any stored volume above zero counts as on, and ToggleSound then stores it as exactly 1.
void Sounds::Awake() {
  ToggleSound(game::Prefs::GetMasterVolume() > 0);
  if (music) music->SetLoop(true);
  instance.Claim(this);
}

void Sounds::OnDestroy() {
  instance.Release(this);
}

// The timer passes 0.8 on the 54th update (54 * 0.015 = 0.81), which ends the fade.
void Sounds::Update() {
  if (!restoringMusic) return;
  timerRestoreMusic += RESTORE_STEP;
  if (music) music->SetVolume(timerRestoreMusic / RESTORE_LENGTH);
  if (timerRestoreMusic >= RESTORE_LENGTH) restoringMusic = false;
}

void Sounds::ToggleSound(bool enabled) {
  soundOn = enabled;
  for (const Source& source : kSources)
    if (AudioSource* s = (this->*source.field).get()) s->SetMute(!enabled);
  const float volume = enabled ? 1.0f : 0.0f;
  // Compared before the new value is stored, or the two would always match. A missing key reads as
  // -1, which equals neither 0 nor 1, so the first run saves as well.
  const bool changed = !World::current() ||
                       World::current()->prefs().GetFloat(game::Prefs::MASTER_VOLUME_KEY, -1) != volume;
  game::Prefs::SetMasterVolume(volume);
  // Written at once: a phone app is often killed rather than closed, and the switch should survive that.
  if (changed) game::Prefs::Save();
}

void Sounds::ToggleSound() { ToggleSound(!soundOn); }

void Sounds::PlayMusic() { PlayUnlessPlaying(&Sounds::music); }

void Sounds::RestartMusic() {
  if (AudioSource* source = Registered(&Sounds::music)) {
    source->Stop();
    source->SetTime(0);
    source->Play();
    source->SetVolume(1);
  }
}

void Sounds::VolumeMusic(float volume) {
  if (AudioSource* source = Registered(&Sounds::music)) source->SetVolume(volume);
}

// Music already at volume 0.8 or above is left alone. Otherwise the fade starts near silence
// whatever the volume was: the first update sets 0.015 / 0.8, about 0.019.
void Sounds::RestoreMusic() {
  Sounds* player = instance.get();
  if (!player || !player->music || player->music->volume() >= RESTORE_LENGTH) return;
  player->timerRestoreMusic = 0;
  player->restoringMusic = true;
}

void Sounds::PlayEndingBaby() { PlayUnlessPlaying(&Sounds::endingbaby); }
void Sounds::PlayStartLevel() { Play(&Sounds::startLvl); }
void Sounds::PlayWinLevel() { Play(&Sounds::winLvl); }

void Sounds::PlayButtonClick() {
  const auto& clock = LevelClock();
  // A time of exactly 0.5 is still silent. An empty clock skips the test.
  if (clock && !(clock() > CLICK_AFTER)) return;
  Play(&Sounds::btnClick);
}

void Sounds::PlayTowerBuild() { Play(&Sounds::towerBuilt); }
void Sounds::PlayTowerTake() { Play(&Sounds::takeTower); }
void Sounds::PlayDeny() { Play(&Sounds::deny); }
void Sounds::PlayDestroy() { Play(&Sounds::destroy); }
void Sounds::PlayPowerUp() { Restart(&Sounds::powerUp); }
void Sounds::PlayWaterUp() { Restart(&Sounds::waterUp); }
void Sounds::PlaySpikes() { PlayUnlessPlaying(&Sounds::spikes); }
void Sounds::PlayCover() { Play(&Sounds::cover); }
void Sounds::PlayBubble() { Play(&Sounds::bubble); }
void Sounds::PlayRocket() { Play(&Sounds::rocket); }
void Sounds::PlayShift() { Play(&Sounds::shift); }
void Sounds::PlayStrawberry() { Play(&Sounds::strawberry); }
void Sounds::PlayFinal() { Play(&Sounds::finalWin); }

bool Sounds::IsSoundOn() {
  const Sounds* player = instance.get();
  return !player || player->soundOn;
}

void Sounds::SetLevelClock(std::function<float()> timeOnLevel) { LevelClock() = std::move(timeOnLevel); }

}  // namespace sf
