// The mix every sound device plays: voices of 16-bit mono clips summed into interleaved stereo float, through a
// limiter, so effects over the music's peaks are held just under full scale instead of clipping (and nothing is made
// quieter for it). No device here: a backend hands Mix the buffer its device asks for, from the device's thread.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio.h"

namespace sf {

// A peak limiter without look-ahead: the gain drops at once to keep a sample under the ceiling and recovers over
// `release` seconds, so loud moments are held under the ceiling and quiet ones pass unchanged.
class Limiter {
 public:
  static constexpr float kCeiling = 0.97f;
  explicit Limiter(int sampleRate, float releaseSeconds = 0.15f);
  // Limits interleaved frames of `channels` samples in place; a frame's channels share one gain.
  void Process(float* samples, size_t frames, int channels);
  float gain() const { return gain_; }

 private:
  float gain_ = 1;
  float recover_;  // per frame, towards 1
};

class AudioMixer {
 public:
  explicit AudioMixer(int sampleRate);

  // Voices, by the number Add gives; every call is safe while Mix runs on the device's thread.
  int Add();
  void Remove(int voice);
  void SetClip(int voice, std::shared_ptr<const AudioClip> clip);
  // From the start (or from `seconds` with PlayFrom). A clip whose samples are not made yet is asked for them and
  // plays silently, keeping its place, until they are there.
  void Play(int voice) { PlayFrom(voice, 0); }
  void PlayFrom(int voice, float seconds);
  void Stop(int voice);
  bool IsPlaying(int voice) const;
  // Some voice plays (muted ones too, which keep their place) and the mix is not paused.
  bool AnyPlaying() const;
  void SetLoop(int voice, bool loop);
  void SetGain(int voice, float gain);  // 0 for a muted voice
  float Time(int voice) const;
  void SetPaused(bool paused);

  // Fills `frames` interleaved stereo frames and moves every playing voice on by as much.
  void Mix(float* stereo, size_t frames);
  int sampleRate() const { return sampleRate_; }

 private:
  struct Voice {
    bool used = false, playing = false, loop = false;
    float gain = 1;
    double position = 0;  // in the clip's frames
    std::shared_ptr<const AudioClip> clip;
  };
  Voice* Find(int voice);
  const Voice* Find(int voice) const;

  const int sampleRate_;
  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  bool paused_ = false;
  Limiter limiter_;
  std::vector<float> mono_;
};

}  // namespace sf
