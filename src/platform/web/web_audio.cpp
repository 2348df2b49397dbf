#include "platform/web/web_audio.h"

#include <algorithm>
#include <map>
#include <vector>

#include "platform/web/web_page.h"

namespace sf {

namespace {

class WebVoice;

class WebAudioBackend final : public AudioBackend {
 public:
  ~WebAudioBackend() override {
    for (auto& [clip, entry] : clips_) sf_audio_forget_clip(entry.id);
  }
  std::unique_ptr<AudioVoice> CreateVoice() override;
  void Tick(float dt) override;
  void SetPaused(bool paused) override {
    if (paused == paused_) return;
    paused_ = paused;
    sf_audio_pause(paused ? 1 : 0);
  }
  const char* name() const override { return "WebAudio"; }

  bool audible() const { return audible_ && !paused_; }
  // The clip's audio buffer on the page, made from its samples the first time it sounds.
  int ClipId(const std::shared_ptr<const AudioClip>& clip) {
    auto it = clips_.find(clip.get());
    if (it == clips_.end()) {
      Entry e{clip, nextClip_++};
      sf_audio_clip(e.id, clip->samples(), static_cast<int>(clip->frames()), clip->sampleRate());
      it = clips_.emplace(clip.get(), std::move(e)).first;
    }
    return it->second.id;
  }
  int NewVoiceId() { return nextVoice_++; }
  void Forget(WebVoice* v) { std::erase(voices_, v); }

 private:
  struct Entry {
    std::shared_ptr<const AudioClip> clip;  // held so the key (its address) stays unique
    int id = 0;
  };
  std::vector<WebVoice*> voices_;
  std::map<const AudioClip*, Entry> clips_;
  int nextVoice_ = 1, nextClip_ = 1;
  bool paused_ = false, audible_ = false;
};

class WebVoice final : public AudioVoice {
 public:
  explicit WebVoice(WebAudioBackend* owner) : owner_(owner), id_(owner->NewVoiceId()) {}
  ~WebVoice() override {
    sf_audio_forget_voice(id_);
    owner_->Forget(this);
  }
  void SetClip(std::shared_ptr<const AudioClip> clip) override {
    Stop();
    clip_ = std::move(clip);
  }
  const AudioClip* clip() const override { return clip_.get(); }
  void Play() override {
    ++plays_;
    clock_.time = 0;
    clock_.playing = clip_ != nullptr;
    sounding_ = false;
    if (clip_) clip_->Request();  // a sound not made yet is made now, and joins in where the voice has got to
    Sound();
  }
  void Stop() override {
    clock_.playing = false;
    clock_.time = 0;
    sounding_ = false;
    sf_audio_stop(id_);
  }
  bool isPlaying() const override { return clock_.playing; }
  void SetLoop(bool loop) override {
    clock_.loop = loop;
    Apply();
  }
  bool loop() const override { return clock_.loop; }
  void SetMute(bool mute) override {
    mute_ = mute;
    Apply();
  }
  bool mute() const override { return mute_; }
  void SetVolume(float volume) override {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    Apply();
  }
  float volume() const override { return volume_; }
  float time() const override { return clock_.time; }
  void SetTime(float seconds) override {
    clock_.time = std::clamp(seconds, 0.0f, clip_ ? clip_->length() : 0.0f);
    if (sounding_) {
      sounding_ = false;
      Sound();
    }
  }
  int playCount() const override { return plays_; }

  void Advance(float dt) {
    if (!clip_) return;
    clock_.Advance(dt, clip_->length());
    if (!clock_.playing) sounding_ = false;  // the page's source has ended by itself
  }
  // Starts the page's sound from where the voice is, once sound can be heard and the clip's samples are made.
  void Sound() {
    if (sounding_ || !clock_.playing || !clip_ || !clip_->samples() || !owner_->audible()) return;
    sf_audio_start(id_, owner_->ClipId(clip_), clock_.time, clock_.loop ? 1 : 0, gain());
    sounding_ = true;
  }

 private:
  double gain() const { return mute_ ? 0.0 : volume_; }
  void Apply() { sf_audio_set(id_, clock_.loop ? 1 : 0, gain()); }

  WebAudioBackend* owner_;
  int id_;
  std::shared_ptr<const AudioClip> clip_;
  VoiceClock clock_;
  bool sounding_ = false;  // the page plays this voice's sound
  bool mute_ = false;
  float volume_ = 1;
  int plays_ = 0;
};

std::unique_ptr<AudioVoice> WebAudioBackend::CreateVoice() {
  auto v = std::make_unique<WebVoice>(this);
  voices_.push_back(v.get());
  return v;
}

void WebAudioBackend::Tick(float dt) {
  audible_ = sf_audio_running() != 0;
  if (paused_) return;
  // What plays silently (before the first touch, or while its sound is being made) joins in where it has got to.
  for (WebVoice* v : voices_) v->Sound();
  for (WebVoice* v : voices_) v->Advance(dt);
}

}  // namespace

std::unique_ptr<AudioBackend> MakeWebAudioBackend() { return std::make_unique<WebAudioBackend>(); }

}  // namespace sf
