#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "platform/audio_mixer.h"
#include "platform/debug.h"

namespace sf {

namespace {

constexpr int kRate = 44100;

// SDL_mixer opens the device and calls us for every buffer; the voices are mixed by our own mixer, which limits the
// sum instead of letting it clip.
class MixerBackend final : public AudioBackend {
 public:
  MixerBackend() : mixer_(kRate) { Mix_HookMusic(&MixerBackend::Fill, this); }
  ~MixerBackend() override {
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  std::unique_ptr<AudioVoice> CreateVoice() override;
  void Tick(float) override {}  // the device's own clock moves the voices
  void SetPaused(bool paused) override { mixer_.SetPaused(paused); }
  const char* name() const override { return "SDL_mixer"; }
  AudioMixer& mixer() { return mixer_; }

 private:
  static void Fill(void* self, Uint8* stream, int bytes) {
    static_cast<MixerBackend*>(self)->mixer_.Mix(reinterpret_cast<float*>(stream),
                                                 static_cast<size_t>(bytes) / (2 * sizeof(float)));
  }
  AudioMixer mixer_;
};

class MixerVoice final : public AudioVoice {
 public:
  explicit MixerVoice(AudioMixer& mixer) : mixer_(mixer), id_(mixer.Add()) {}
  ~MixerVoice() override { mixer_.Remove(id_); }

  void SetClip(std::shared_ptr<const AudioClip> clip) override {
    clip_ = clip;
    mixer_.SetClip(id_, std::move(clip));
  }
  const AudioClip* clip() const override { return clip_.get(); }
  void Play() override {
    ++plays_;
    mixer_.Play(id_);
  }
  void Stop() override { mixer_.Stop(id_); }
  bool isPlaying() const override { return mixer_.IsPlaying(id_); }
  void SetLoop(bool loop) override {
    loop_ = loop;
    mixer_.SetLoop(id_, loop);
  }
  bool loop() const override { return loop_; }
  void SetMute(bool mute) override {
    mute_ = mute;
    ApplyGain();
  }
  bool mute() const override { return mute_; }
  void SetVolume(float volume) override {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyGain();
  }
  float volume() const override { return volume_; }
  float time() const override { return mixer_.Time(id_); }
  void SetTime(float seconds) override {
    if (mixer_.IsPlaying(id_)) mixer_.PlayFrom(id_, seconds);
  }
  int playCount() const override { return plays_; }

 private:
  void ApplyGain() { mixer_.SetGain(id_, mute_ ? 0 : volume_); }
  AudioMixer& mixer_;
  int id_;
  std::shared_ptr<const AudioClip> clip_;
  bool loop_ = false, mute_ = false;
  float volume_ = 1;
  int plays_ = 0;
};

std::unique_ptr<AudioVoice> MixerBackend::CreateVoice() { return std::make_unique<MixerVoice>(mixer_); }

}  // namespace

std::unique_ptr<AudioBackend> MakeSdlAudioBackend() {
  // A failed open can take a tenth of a second to wind down (SDL's device watcher stops), so the game opens the
  // device on a thread of its own while the window opens.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Debug::LogWarning(std::string("No audio (") + SDL_GetError() + "); playing silently");
    return MakeNullAudioBackend();
  }
  // Exactly this format: SDL converts for the device, so the mixer never has to.
  if (Mix_OpenAudioDevice(kRate, AUDIO_F32SYS, 2, 1024, nullptr, 0) != 0) {
    Debug::LogWarning(std::string("No audio device (") + Mix_GetError() + "); playing silently");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return MakeNullAudioBackend();
  }
  Mix_AllocateChannels(0);  // nothing is played through SDL_mixer's own channels
  return std::make_unique<MixerBackend>();
}

}  // namespace sf
