#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/audio_mixer.h"
#include "platform/debug.h"

namespace sf {

namespace {

constexpr int kRate = 44100;

// SDL's own audio device calls us for every buffer; the voices are mixed by our own mixer, which limits the sum
// instead of letting it clip. (No SDL_mixer: it would only open the device, and loads some 70 libraries to do so.)
class DeviceBackend final : public AudioBackend {
 public:
  DeviceBackend() : mixer_(kRate) {}
  ~DeviceBackend() override {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  // Opens the default device and starts it; false, with SDL's reason in `error`, when it does not open.
  bool Open(std::string* error) {
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;  // exactly this format: SDL converts for the device, so the mixer never has to
    want.channels = 2;
    want.samples = 1024;
    want.callback = &DeviceBackend::Fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
      *error = SDL_GetError();
      return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    running_ = true;
    return true;
  }

  std::unique_ptr<AudioVoice> CreateVoice() override;
  // The device's own clock moves the voices. While nothing plays the device is paused, so its thread sleeps too;
  // it pauses a moment after the last sound ends, once that sound's last buffers have played out.
  void Tick(float dt) override {
    if (device_ == 0) return;
    if (mixer_.AnyPlaying()) {
      silent_ = 0;
      if (!running_) SDL_PauseAudioDevice(device_, 0);
      running_ = true;
    } else if (running_ && (silent_ += dt) >= kPauseAfter) {
      SDL_PauseAudioDevice(device_, 1);
      running_ = false;
    }
  }
  void SetPaused(bool paused) override { mixer_.SetPaused(paused); }
  const char* name() const override { return "SDL"; }
  AudioMixer& mixer() { return mixer_; }

 private:
  static void Fill(void* self, Uint8* stream, int bytes) {
    static_cast<DeviceBackend*>(self)->mixer_.Mix(reinterpret_cast<float*>(stream),
                                                  static_cast<size_t>(bytes) / (2 * sizeof(float)));
  }
  static constexpr float kPauseAfter = 0.5f;  // seconds of silence
  AudioMixer mixer_;
  SDL_AudioDeviceID device_ = 0;
  bool running_ = false;
  float silent_ = 0;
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

std::unique_ptr<AudioVoice> DeviceBackend::CreateVoice() { return std::make_unique<MixerVoice>(mixer_); }

}  // namespace

std::unique_ptr<AudioBackend> MakeSdlAudioBackend() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Debug::LogWarning(std::string("No audio (") + SDL_GetError() + "); playing silently");
    return MakeNullAudioBackend();
  }
  auto backend = std::make_unique<DeviceBackend>();
  std::string error;
  if (!backend->Open(&error)) {
    Debug::LogWarning("No audio device (" + error + "); playing silently");
    // The audio system stays up until SDL_Quit: stopping it now waits up to a tenth of a second for SDL's device
    // watcher, which the game's first frame would wait for too. At exit the window is gone by then.
    return MakeNullAudioBackend();
  }
  return backend;
}

}  // namespace sf
