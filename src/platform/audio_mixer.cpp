/*
 * Sums the playing voices into one mono block, with one mutex guarding the voices against calls
 * made while the device's thread mixes. A voice is a slot in a vector, addressed by the number Add
 * returns; slots are reused but never erased, so a number stays good until Remove. Calls with a
 * number not in use do nothing, or return false or 0. Mix steps through each clip at the clip's
 * own rate, copies the sum to both channels and runs the limiter last.
 */
#include "platform/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace sf {

// Each frame closes the same share of the gap between the gain and 1. With 0.15 s at 48000 Hz the
// share is about 1/7200, so 0.15 s closes some 63% of it.
Limiter::Limiter(int sampleRate, float releaseSeconds)
    : recover_(1 - std::exp(-1.0f / (std::max(1e-3f, releaseSeconds) * static_cast<float>(std::max(1, sampleRate))))) {}

void Limiter::Process(float* samples, size_t frames, int channels) {
  for (size_t f = 0; f < frames; ++f) {
    float* frame = samples + f * static_cast<size_t>(channels);
    float peak = 0;
    for (int c = 0; c < channels; ++c) peak = std::max(peak, std::fabs(frame[c]));
    // Recovery comes before the peak test, so it cannot lift this frame back over the ceiling. A
    // peak of 1.94 at gain 1 gives 0.97 / 1.94 = 0.5.
    gain_ += (1 - gain_) * recover_;
    if (peak * gain_ > kCeiling) gain_ = kCeiling / peak;
    for (int c = 0; c < channels; ++c) frame[c] *= gain_;
  }
}

AudioMixer::AudioMixer(int sampleRate) : sampleRate_(sampleRate), limiter_(sampleRate) {}

// The caller must hold mutex_, and the pointer is good only until voices_ grows.
AudioMixer::Voice* AudioMixer::Find(int voice) {
  return voice >= 0 && static_cast<size_t>(voice) < voices_.size() && voices_[voice].used ? &voices_[voice] : nullptr;
}
const AudioMixer::Voice* AudioMixer::Find(int voice) const { return const_cast<AudioMixer*>(this)->Find(voice); }

int AudioMixer::Add() {
  std::lock_guard lock(mutex_);
  for (size_t i = 0; i < voices_.size(); ++i)
    if (!voices_[i].used) {
      voices_[i] = Voice{};
      voices_[i].used = true;
      return static_cast<int>(i);
    }
  voices_.push_back(Voice{});
  voices_.back().used = true;
  return static_cast<int>(voices_.size()) - 1;
}

void AudioMixer::Remove(int voice) {
  std::shared_ptr<const AudioClip> last;  // let go of outside the lock
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(voice)) {
    last = std::move(v->clip);
    *v = Voice{};
  }
}

void AudioMixer::SetClip(int voice, std::shared_ptr<const AudioClip> clip) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(voice)) {
    // The old clip moves into the parameter, which outlives the lock, so it is let go of after the
    // mutex is free.
    v->clip.swap(clip);
    v->playing = false;
    v->position = 0;
  }
}

void AudioMixer::PlayFrom(int voice, float seconds) {
  std::shared_ptr<const AudioClip> clip;
  {
    std::lock_guard lock(mutex_);
    Voice* v = Find(voice);
    if (!v || !v->clip) return;
    clip = v->clip;
    const double frames = static_cast<double>(clip->frames());
    v->position = std::clamp(static_cast<double>(seconds) * clip->sampleRate(), 0.0, frames);
    // A start at or past the end leaves the voice stopped, even a looping one.
    v->playing = v->position < frames;
  }
  clip->Request();  // outside the lock: it may start making the samples
}

void AudioMixer::Stop(int voice) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(voice)) {
    v->playing = false;
    v->position = 0;
  }
}

bool AudioMixer::IsPlaying(int voice) const {
  std::lock_guard lock(mutex_);
  const Voice* v = Find(voice);
  return v && v->playing;
}

bool AudioMixer::AnyPlaying() const {
  std::lock_guard lock(mutex_);
  if (paused_) return false;
  for (const Voice& v : voices_)
    if (v.used && v.playing) return true;
  return false;
}

void AudioMixer::SetLoop(int voice, bool loop) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(voice)) v->loop = loop;
}

void AudioMixer::SetGain(int voice, float gain) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(voice)) v->gain = gain;
}

float AudioMixer::Time(int voice) const {
  std::lock_guard lock(mutex_);
  const Voice* v = Find(voice);
  return v && v->clip && v->clip->sampleRate() > 0 ? static_cast<float>(v->position / v->clip->sampleRate()) : 0;
}

void AudioMixer::SetPaused(bool paused) {
  std::lock_guard lock(mutex_);
  paused_ = paused;
}

void AudioMixer::Mix(float* stereo, size_t frames) {
  std::fill(stereo, stereo + frames * 2, 0.0f);
  std::lock_guard lock(mutex_);
  if (paused_) return;
  mono_.assign(frames, 0.0f);
  for (Voice& v : voices_) {
    if (!v.used || !v.playing || !v.clip) continue;
    const AudioClip& clip = *v.clip;
    const double length = static_cast<double>(clip.frames());
    // Clip frames per output frame: a 22050 Hz clip in a 44100 Hz mix steps by 0.5, so each sample
    // is used twice.
    const double step = static_cast<double>(clip.sampleRate()) / sampleRate_;
    const int16_t* pcm = clip.samples();
    const float gain = v.gain / 32768.0f;
    for (size_t f = 0; f < frames && v.playing; ++f) {
      if (pcm && gain != 0) mono_[f] += pcm[static_cast<size_t>(v.position)] * gain;
      v.position += step;
      if (v.position >= length) {
        if (v.loop && length > 0) {
          // Carries the overshoot into the next round: with length 100, position 100.5 becomes
          // 0.5, so the loop keeps time.
          v.position = std::fmod(v.position, length);
        } else {
          v.playing = false;
          v.position = 0;
        }
      }
    }
  }
  for (size_t f = 0; f < frames; ++f) stereo[2 * f] = stereo[2 * f + 1] = mono_[f];
  limiter_.Process(stereo, frames, 2);
}

}  // namespace sf
