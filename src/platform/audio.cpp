/*
 * Hands a clip's samples over between threads, keeps time for voices that make no sound, and gives
 * nodes their voice. Request starts the maker, which answers through SetSamples, and readers get
 * the samples once the ready flag is up. The null backend lists its voices by raw pointer and
 * moves them on in Tick; a voice takes itself off that list when destroyed, so the backend must
 * outlive its voices.
 */
#include "platform/audio.h"

#include <algorithm>
#include <cmath>

#include "platform/node.h"
#include "platform/world.h"

namespace sf {

AudioClip::AudioClip(std::string name, int sampleRate, size_t frames, Maker maker)
    : name_(std::move(name)), sampleRate_(sampleRate), frames_(frames), maker_(std::move(maker)) {}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int sampleRate, std::vector<int16_t> samples) {
  // The size is read before the next statement moves the vector away.
  auto clip = std::make_shared<AudioClip>(std::move(name), sampleRate, samples.size());
  clip->SetSamples(std::move(samples));
  return clip;
}

void AudioClip::Request() const {
  // The exchange lets one caller through even when several threads ask at once.
  if (ready_.load(std::memory_order_acquire) || requested_.exchange(true)) return;
  if (maker_) maker_(shared_from_this());
}

void AudioClip::SetSamples(std::vector<int16_t> pcm) const {
  std::lock_guard lock(mutex_);
  // A second handover is dropped, since readers may already hold a pointer into pcm_.
  if (ready_.load(std::memory_order_relaxed)) return;
  pcm.resize(frames_);
  pcm_ = std::move(pcm);
  // Set last: the release pairs with the acquire in samples(), so a thread that sees true also
  // sees the finished pcm_.
  ready_.store(true, std::memory_order_release);
  readyChanged_.notify_all();
}

const int16_t* AudioClip::WaitForSamples() const {
  Request();
  if (!maker_ && !ready_.load(std::memory_order_acquire)) return nullptr;  // nothing will ever make them
  std::unique_lock lock(mutex_);
  // The condition is tested before sleeping, so samples that arrived earlier cause no endless
  // wait.
  readyChanged_.wait(lock, [this] { return ready_.load(std::memory_order_relaxed); });
  return pcm_.data();
}

std::vector<int16_t> ToPcm16(std::span<const float> samples) {
  std::vector<int16_t> out(samples.size());
  // Scaling by 32767 keeps both ends symmetric: 1 gives 32767, -1 gives -32767, and 0.5 gives
  // 16383.5, rounded to 16384. Louder input is clamped first so the cast cannot overflow.
  for (size_t i = 0; i < samples.size(); ++i)
    out[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
  return out;
}

namespace {

class NullVoice;

class NullBackend final : public AudioBackend {
 public:
  std::unique_ptr<AudioVoice> CreateVoice() override;
  void Tick(float dt) override;
  void SetPaused(bool paused) override { paused_ = paused; }
  const char* name() const override { return "null"; }
  void Forget(NullVoice* v) { std::erase(voices_, v); }

 private:
  std::vector<NullVoice*> voices_;
  bool paused_ = false;
};

class NullVoice final : public AudioVoice {
 public:
  explicit NullVoice(NullBackend* owner) : owner_(owner) {}
  ~NullVoice() override { owner_->Forget(this); }
  void SetClip(std::shared_ptr<const AudioClip> clip) override {
    clip_ = std::move(clip);
    time_ = 0;
  }
  const AudioClip* clip() const override { return clip_.get(); }
  void Play() override {
    ++plays_;
    time_ = 0;
    // Without a clip the call is still counted, but nothing plays.
    playing_ = clip_ != nullptr;
  }
  void Stop() override {
    playing_ = false;
    time_ = 0;
  }
  bool isPlaying() const override { return playing_; }
  void SetLoop(bool l) override { loop_ = l; }
  bool loop() const override { return loop_; }
  void SetMute(bool m) override { mute_ = m; }
  bool mute() const override { return mute_; }
  void SetVolume(float v) override { volume_ = std::clamp(v, 0.0f, 1.0f); }
  float volume() const override { return volume_; }
  float time() const override { return time_; }
  void SetTime(float t) override { time_ = std::max(0.0f, t); }
  int playCount() const override { return plays_; }
  void Advance(float dt) {
    if (!clip_) return;
    VoiceClock clock{playing_, loop_, time_};
    clock.Advance(dt, clip_->length());
    playing_ = clock.playing;
    time_ = clock.time;
  }

 private:
  NullBackend* owner_;
  std::shared_ptr<const AudioClip> clip_;
  bool playing_ = false, loop_ = false, mute_ = false;
  float volume_ = 1, time_ = 0;
  int plays_ = 0;
};

std::unique_ptr<AudioVoice> NullBackend::CreateVoice() {
  auto v = std::make_unique<NullVoice>(this);
  voices_.push_back(v.get());
  return v;
}

void NullBackend::Tick(float dt) {
  if (paused_) return;
  for (NullVoice* v : voices_) v->Advance(dt);
}

}  // namespace

void VoiceClock::Advance(float dt, float length) {
  if (!playing) return;
  time += dt;
  if (time < length) return;
  // A looping clip of zero length takes the other branch and stops, which keeps fmod from dividing
  // by zero.
  if (loop && length > 0) {
    // The overshoot is kept: a 2 s loop at 1.9 s moved on by 0.3 s lands at 0.2 s.
    time = std::fmod(time, length);
  } else {
    playing = false;
    time = 0;
  }
}

std::unique_ptr<AudioBackend> MakeNullAudioBackend() { return std::make_unique<NullBackend>(); }

AudioVoice& AudioSource::voice() const {
  if (!voice_) voice_ = world().audio().CreateVoice();
  return *voice_;
}

void AudioSource::OnDestroy() {
  // Tests the pointer instead of calling voice(), which would create a voice just to stop it.
  if (voice_) voice_->Stop();
}

}  // namespace sf
