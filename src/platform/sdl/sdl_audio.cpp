#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "platform/debug.h"

namespace sf {

namespace {

// A clip in the device's format, ready for the mixer.
struct Converted {
  std::shared_ptr<const AudioClip> clip;  // held so the cache key (its address) stays unique
  std::vector<Uint8> pcm;
  Mix_Chunk* chunk = nullptr;  // over pcm; the mixer does not own the bytes
};

class MixerVoice;

class MixerBackend final : public AudioBackend {
 public:
  MixerBackend(int frequency, Uint16 format, int channels) : frequency_(frequency), format_(format), channels_(channels) {
    frameBytes_ = SDL_AUDIO_BITSIZE(format) / 8 * channels;
  }
  ~MixerBackend() override {
    Mix_HaltChannel(-1);
    for (auto& [key, c] : converted_) Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  std::unique_ptr<AudioVoice> CreateVoice() override;
  void Tick(float dt) override;
  void SetPaused(bool paused) override {
    if (paused == paused_) return;
    paused_ = paused;
    if (paused) Mix_Pause(-1);
    else Mix_Resume(-1);
  }
  const char* name() const override { return "SDL_mixer"; }

  const Converted* Convert(const std::shared_ptr<const AudioClip>& clip);
  int AcquireChannel();
  void Release(MixerVoice* voice, int channel);
  int frameBytes() const { return frameBytes_; }
  int frequency() const { return frequency_; }
  bool paused() const { return paused_; }

 private:
  int frequency_;
  Uint16 format_;
  int channels_;
  int frameBytes_;
  bool paused_ = false;
  std::vector<bool> channelUsed_;
  std::vector<MixerVoice*> voices_;
  std::map<const AudioClip*, Converted> converted_;
  friend class MixerVoice;
};

class MixerVoice final : public AudioVoice {
 public:
  MixerVoice(MixerBackend* owner, int channel) : owner_(owner), channel_(channel) {}
  ~MixerVoice() override {
    Halt();
    owner_->Release(this, channel_);
  }

  void SetClip(std::shared_ptr<const AudioClip> clip) override {
    Stop();
    clip_ = std::move(clip);
    converted_ = clip_ ? owner_->Convert(clip_) : nullptr;
  }
  const AudioClip* clip() const override { return clip_.get(); }
  void Play() override {
    ++plays_;
    time_ = 0;
    StartAt(0);
  }
  void Stop() override {
    Halt();
    playing_ = false;
    time_ = 0;
  }
  bool isPlaying() const override { return playing_; }
  void SetLoop(bool loop) override {
    if (loop == loop_) return;
    loop_ = loop;
    // The mixer fixes a chunk's loops when it starts; carry on from here with the new setting.
    if (playing_) StartAt(time_);
  }
  bool loop() const override { return loop_; }
  void SetMute(bool mute) override {
    mute_ = mute;
    ApplyVolume();
  }
  bool mute() const override { return mute_; }
  void SetVolume(float volume) override {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
  }
  float volume() const override { return volume_; }
  float time() const override { return time_; }
  void SetTime(float seconds) override {
    time_ = std::clamp(seconds, 0.0f, clip_ ? clip_->length() : 0.0f);
    if (playing_) StartAt(time_);
  }
  int playCount() const override { return plays_; }

  // Keeps the play position (the mixer does not report one) and notices the clip's end.
  void Advance(float dt) {
    if (!playing_ || !clip_) return;
    const float len = clip_->length();
    time_ += dt;
    if (Mix_Playing(channel_) == 0) {
      if (loop_ && len > 0 && converted_ && converted_->chunk) {
        // A play that began part-way ends at the clip's end; the loop then carries on from the start.
        Mix_PlayChannel(channel_, converted_->chunk, -1);
        FreeTail();
        time_ = std::fmod(time_, len);
      } else {
        playing_ = false;
        time_ = 0;
      }
    } else if (loop_ && len > 0) {
      time_ = std::fmod(time_, len);
    } else {
      time_ = std::min(time_, len);
    }
  }

 private:
  void StartAt(float seconds) {
    Halt();
    playing_ = false;
    if (!converted_ || !converted_->chunk) return;
    const size_t frames = converted_->pcm.size() / owner_->frameBytes();
    const size_t skip = std::min(frames, static_cast<size_t>(seconds * owner_->frequency()));
    Mix_Chunk* chunk = converted_->chunk;
    int loops = loop_ ? -1 : 0;
    if (skip > 0) {
      if (skip >= frames) return;
      tail_ = Mix_QuickLoad_RAW(const_cast<Uint8*>(converted_->pcm.data()) + skip * owner_->frameBytes(),
                                static_cast<Uint32>((frames - skip) * owner_->frameBytes()));
      if (!tail_) return;
      chunk = tail_;
      loops = 0;  // Advance restarts a looping voice from the top once the tail is done
    }
    ApplyVolume();
    if (Mix_PlayChannel(channel_, chunk, loops) < 0) {
      Debug::LogWarning(std::string("Cannot play ") + clip_->name + ": " + Mix_GetError());
      FreeTail();
      return;
    }
    if (owner_->paused()) Mix_Pause(channel_);
    playing_ = true;
  }
  void Halt() {
    Mix_HaltChannel(channel_);
    FreeTail();
  }
  void FreeTail() {
    if (tail_) Mix_FreeChunk(tail_);
    tail_ = nullptr;
  }
  void ApplyVolume() { Mix_Volume(channel_, mute_ ? 0 : static_cast<int>(std::lround(volume_ * MIX_MAX_VOLUME))); }

  MixerBackend* owner_;
  int channel_;
  std::shared_ptr<const AudioClip> clip_;
  const Converted* converted_ = nullptr;
  Mix_Chunk* tail_ = nullptr;  // a play that starts part-way through the clip
  bool playing_ = false, loop_ = false, mute_ = false;
  float volume_ = 1, time_ = 0;
  int plays_ = 0;
};

const Converted* MixerBackend::Convert(const std::shared_ptr<const AudioClip>& clip) {
  if (auto it = converted_.find(clip.get()); it != converted_.end()) return &it->second;
  Converted c;
  c.clip = clip;
  if (!clip->samples.empty() && clip->sampleRate > 0) {
    SDL_AudioCVT cvt;
    const size_t bytes = clip->samples.size() * sizeof(float);
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, clip->sampleRate, format_, static_cast<Uint8>(channels_),
                          frequency_) < 0) {
      Debug::LogWarning("Cannot convert the clip " + clip->name + ": " + SDL_GetError());
    } else {
      c.pcm.resize(bytes * static_cast<size_t>(std::max(1, cvt.len_mult)));
      std::memcpy(c.pcm.data(), clip->samples.data(), bytes);
      cvt.buf = c.pcm.data();
      cvt.len = static_cast<int>(bytes);
      if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        Debug::LogWarning("Cannot convert the clip " + clip->name + ": " + SDL_GetError());
        c.pcm.clear();
      } else {
        c.pcm.resize(cvt.needed ? static_cast<size_t>(cvt.len_cvt) : bytes);
      }
    }
    if (!c.pcm.empty()) c.chunk = Mix_QuickLoad_RAW(c.pcm.data(), static_cast<Uint32>(c.pcm.size()));
  }
  return &converted_.emplace(clip.get(), std::move(c)).first->second;
}

int MixerBackend::AcquireChannel() {
  for (size_t i = 0; i < channelUsed_.size(); ++i)
    if (!channelUsed_[i]) {
      channelUsed_[i] = true;
      return static_cast<int>(i);
    }
  channelUsed_.push_back(true);
  Mix_AllocateChannels(static_cast<int>(channelUsed_.size()));
  return static_cast<int>(channelUsed_.size()) - 1;
}

void MixerBackend::Release(MixerVoice* voice, int channel) {
  std::erase(voices_, voice);
  if (channel >= 0 && static_cast<size_t>(channel) < channelUsed_.size()) channelUsed_[channel] = false;
}

std::unique_ptr<AudioVoice> MixerBackend::CreateVoice() {
  auto v = std::make_unique<MixerVoice>(this, AcquireChannel());
  voices_.push_back(v.get());
  return v;
}

void MixerBackend::Tick(float dt) {
  if (paused_) return;
  for (MixerVoice* v : voices_) v->Advance(dt);
}

}  // namespace

std::unique_ptr<AudioBackend> MakeSdlAudioBackend() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Debug::LogWarning(std::string("No audio (") + SDL_GetError() + "); playing silently");
    return MakeNullAudioBackend();
  }
  if (Mix_OpenAudio(44100, AUDIO_F32SYS, 2, 1024) != 0) {
    Debug::LogWarning(std::string("No audio device (") + Mix_GetError() + "); playing silently");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return MakeNullAudioBackend();
  }
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  // Voices are added as the game makes them; none are reserved up front.
  Mix_AllocateChannels(0);
  return std::make_unique<MixerBackend>(frequency, format, channels);
}

}  // namespace sf
