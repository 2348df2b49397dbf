// Audio voices behind an interface: a clip is PCM in memory; a voice plays one clip at a time. The null backend keeps
// time without a sound device (headless runs and tests) and never needs a clip's samples; the mixing of the device
// backends is in audio_mixer.h, the SDL one in sdl/.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "platform/behaviour.h"

namespace sf {

// A sound as 16-bit mono PCM, the one format every backend plays it in. Its length is known from the start; its
// samples may come later (the game makes its sounds on first use), and a voice plays it silently until they are there,
// keeping its place, so the sound joins in where it would be.
class AudioClip : public std::enable_shared_from_this<AudioClip> {
 public:
  // Makes the samples of `clip` (on any thread) and hands them over with SetSamples.
  using Maker = std::function<void(std::shared_ptr<const AudioClip> clip)>;

  AudioClip(std::string name, int sampleRate, size_t frames, Maker maker = {});
  // A clip whose samples are at hand.
  static std::shared_ptr<AudioClip> FromSamples(std::string name, int sampleRate, std::vector<int16_t> samples);

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  size_t frames() const { return frames_; }
  float length() const { return sampleRate_ > 0 ? static_cast<float>(frames_) / sampleRate_ : 0; }

  // The samples, or null while they are still being made. Safe on any thread.
  const int16_t* samples() const { return ready_.load(std::memory_order_acquire) ? pcm_.data() : nullptr; }
  // Asks for the samples: the first call starts the maker; later ones do nothing.
  void Request() const;
  // Hands the samples over (once; they are cut or padded to frames()). Safe on any thread.
  void SetSamples(std::vector<int16_t> pcm) const;
  // Requests the samples and waits until they are there (tools and tests).
  const int16_t* WaitForSamples() const;

 private:
  std::string name_;
  int sampleRate_;
  size_t frames_;
  Maker maker_;
  mutable std::vector<int16_t> pcm_;
  mutable std::atomic<bool> ready_{false};
  mutable std::atomic<bool> requested_{false};
  mutable std::mutex mutex_;
  mutable std::condition_variable readyChanged_;
};

// Float samples (-1..1) as 16-bit PCM, rounded and limited to the format's range.
std::vector<int16_t> ToPcm16(std::span<const float> samples);

class AudioVoice {
 public:
  virtual ~AudioVoice() = default;
  virtual void SetClip(std::shared_ptr<const AudioClip> clip) = 0;
  virtual const AudioClip* clip() const = 0;
  virtual void Play() = 0;
  virtual void Stop() = 0;
  virtual bool isPlaying() const = 0;
  virtual void SetLoop(bool loop) = 0;
  virtual bool loop() const = 0;
  virtual void SetMute(bool mute) = 0;
  virtual bool mute() const = 0;
  virtual void SetVolume(float volume) = 0;
  virtual float volume() const = 0;
  // Play position in seconds.
  virtual float time() const = 0;
  virtual void SetTime(float seconds) = 0;
  // How many times Play was called (tests check that a cue reached its voice).
  virtual int playCount() const = 0;
};

// Where a voice is in its clip, kept by the frame clock: all there is of the null backend's voices, and what the
// browser's voices keep while the page plays the sound itself.
struct VoiceClock {
  bool playing = false, loop = false;
  float time = 0;  // seconds
  // Moves on by `dt`; a clip of `length` seconds stops at its end unless it loops.
  void Advance(float dt, float length);
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual std::unique_ptr<AudioVoice> CreateVoice() = 0;
  // Advances voices by dt seconds of real time (the null backend's clock); called once per frame.
  virtual void Tick(float dt) = 0;
  // Pauses or resumes every voice (the window lost or regained focus).
  virtual void SetPaused(bool paused) = 0;
  virtual const char* name() const = 0;
};

std::unique_ptr<AudioBackend> MakeNullAudioBackend();

// A voice on a node (the game's audio sources). The voice is made on first use, so a template can set the clip,
// loop and volume while it builds the node, before Awake has run.
class AudioSource : public Behaviour {
 public:
  void Awake() override { voice(); }
  AudioVoice& voice() const;
  void SetClip(std::shared_ptr<const AudioClip> clip) { voice().SetClip(std::move(clip)); }
  void Play() { voice().Play(); }
  void Stop() { voice().Stop(); }
  bool isPlaying() const { return voice().isPlaying(); }
  bool loop() const { return voice().loop(); }
  void SetLoop(bool l) { voice().SetLoop(l); }
  bool mute() const { return voice().mute(); }
  void SetMute(bool m) { voice().SetMute(m); }
  float volume() const { return voice().volume(); }
  void SetVolume(float v) { voice().SetVolume(v); }
  float time() const { return voice().time(); }
  void SetTime(float t) { voice().SetTime(t); }
  void OnDestroy() override;

 private:
  mutable std::unique_ptr<AudioVoice> voice_;
};

}  // namespace sf
