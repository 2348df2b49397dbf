#include "audio/synth.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <numbers>

namespace sf {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// Below these an envelope edge is heard as a click.
constexpr double kMinAttack = 0.001;
constexpr double kMinRelease = 0.003;
constexpr double kMaxFreq = 20000;

// Band-limits the jump of a saw or square wave (PolyBLEP), which keeps the bright waves from sounding harsh.
double PolyBlep(double t, double dt) {
  if (dt <= 0) return 0;
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

double Frac(double x) { return x - std::floor(x); }

// sin(2 pi p) by a short polynomial: several times quicker than std::sin, which dominates a long piece's render time,
// and within 4e-6 of it (far below what 16-bit output can show).
double SinCycle(double p) {
  double x = p < 0.5 ? p : p - 1;  // p is in 0..1; x in -0.5 .. 0.5 cycles
  if (x > 0.25) x = 0.5 - x;
  else if (x < -0.25) x = -0.5 - x;
  const double t = kTwoPi * x;
  const double t2 = t * t;
  return t * (1 + t2 * (-1.0 / 6 + t2 * (1.0 / 120 + t2 * (-1.0 / 5040 + t2 * (1.0 / 362880)))));
}

// p + shift, wrapped into 0..1, for p in 0..1 and shift in 0..1.
double Wrapped(double p, double shift) {
  const double q = p + shift;
  return q >= 1 ? q - 1 : q;
}

// Pitch moves (sweeps, vibrato) are worked out every this many samples; a finer step is not heard.
constexpr size_t kControlSamples = 16;

// xorshift32: the same seed always gives the same noise, on every machine.
uint32_t NoiseStart(uint32_t seed) {
  const uint32_t state = seed * 2654435761u + 0x9E3779B9u;
  return state == 0 ? 1 : state;
}

double NextNoise(uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return static_cast<double>(state) / 2147483648.0 - 1.0;
}

// One-pole smoothing coefficient for a cutoff, in the cheap w / (1 + w) form.
double OnePole(double cutoff) {
  const double w = kTwoPi * std::min(cutoff, kMaxFreq) / SYNTH_SAMPLE_RATE;
  return w / (1 + w);
}

}  // namespace

double Envelope::LevelAt(double t, double gate) const {
  if (t < 0) return 0;
  auto held = [this](double u) {
    if (u < attack) return attack > 0 ? u / attack : 1.0;
    u -= attack;
    if (u < decay) {
      const double k = 1 - u / decay;
      return sustain + (1 - sustain) * k * k;
    }
    return sustain;
  };
  if (t < gate) return held(t);
  if (release <= 0) return 0;
  const double u = (t - gate) / release;
  if (u >= 1) return 0;
  return held(gate) * (1 - u) * (1 - u);
}

SynthVoice::SynthVoice(const SynthLayer& layer, double noteFreq, double gate, double velocity, uint32_t seed)
    : layer_(&layer), env_(layer.envelope), gate_(gate) {
  env_.attack = std::max(env_.attack, kMinAttack);
  env_.release = std::max(env_.release, kMinRelease);
  const double duration = gate + env_.release;
  count_ = gate < 0 ? 0 : static_cast<size_t>(std::ceil(duration * SYNTH_SAMPLE_RATE));
  const double pitch = layer.freq > 0 ? layer.freq : noteFreq;
  base_ = pitch * std::exp2((layer.transpose + layer.detune / 100) / 12);
  sweep_ = layer.sweep > 0 ? layer.sweep : duration;
  scale_ = layer.gain * velocity;

  lowpassOn_ = layer.lowpass > 0;
  const double cutoffEnd = layer.lowpassEnd > 0 ? layer.lowpassEnd : layer.lowpass;
  cutoffGlides_ = lowpassOn_ && cutoffEnd != layer.lowpass;
  cutoffStep_ = cutoffGlides_ ? std::pow(cutoffEnd / layer.lowpass, 1.0 / std::max<size_t>(count_, 1)) : 1;
  cutoff_ = layer.lowpass;
  lowpassA_ = lowpassOn_ ? OnePole(cutoff_) : 1;
  highpassA_ = layer.highpass > 0 ? OnePole(layer.highpass) : 0;

  modulated_ = layer.bend != 0 || layer.vibratoDepth > 0;
  freq_ = std::min(base_, kMaxFreq);
  dt_ = freq_ / SYNTH_SAMPLE_RATE;

  noise_ = NoiseStart(seed);
  held_ = NextNoise(noise_);
}

inline double SynthVoice::Next() {
  const SynthLayer& layer = *layer_;
  const double t = static_cast<double>(i_) / SYNTH_SAMPLE_RATE;
  if (i_ % kControlSamples == 0 && modulated_) {
    double semitones = 0;
    if (layer.bend != 0) semitones += layer.bend * std::min(t / sweep_, 1.0);
    if (layer.vibratoDepth > 0) semitones += layer.vibratoDepth * SinCycle(Frac(layer.vibratoRate * t));
    freq_ = std::min(base_ * std::exp2(semitones / 12), kMaxFreq);
    dt_ = freq_ / SYNTH_SAMPLE_RATE;
  }
  ++i_;

  double x = 0;
  switch (layer.wave) {
    case Waveform::Sine:
      x = SinCycle(phase_);
      break;
    case Waveform::Triangle:
      // Shifted a quarter cycle so that it starts at zero, as the sine does.
      x = 1 - 4 * std::abs(Wrapped(phase_, 0.25) - 0.5);
      break;
    case Waveform::Saw: {
      const double q = Wrapped(phase_, 0.5);
      x = 2 * q - 1 - PolyBlep(q, dt_);
      break;
    }
    case Waveform::Square:
      // Less its average, so that a narrow pulse does not push the whole layer off centre.
      x = (phase_ < layer.duty ? 1.0 : -1.0) + PolyBlep(phase_, dt_) - PolyBlep(Wrapped(phase_, 1 - layer.duty), dt_) -
          (2 * layer.duty - 1);
      break;
    case Waveform::Noise:
      x = freq_ > 0 ? held_ : NextNoise(noise_);
      break;
  }
  phase_ += dt_;
  if (phase_ >= 1) {
    phase_ -= 1;            // dt stays below 0.5, so one step back is enough
    held_ = NextNoise(noise_);  // pitched noise: a new level each cycle gives a grainy, tuned rustle
  }

  if (lowpassOn_) {
    if (cutoffGlides_) {
      cutoff_ *= cutoffStep_;
      lowpassA_ = OnePole(cutoff_);
    }
    low1_ += lowpassA_ * (x - low1_);
    low2_ += lowpassA_ * (low1_ - low2_);
    x = low2_;
  }
  if (highpassA_ > 0) {
    highLow_ += highpassA_ * (x - highLow_);
    x -= highLow_;
  }
  return x;
}

void SynthVoice::Add(std::span<float> out) {
  const size_t n = std::min(out.size(), count_ - std::min(i_, count_));
  for (size_t k = 0; k < n; ++k) {
    const double t = static_cast<double>(i_) / SYNTH_SAMPLE_RATE;
    const double x = Next();
    out[k] += static_cast<float>(x * env_.LevelAt(t, gate_) * scale_);
  }
}

void SynthVoice::Skip(size_t samples) {
  const size_t n = std::min(samples, count_ - std::min(i_, count_));
  for (size_t k = 0; k < n; ++k) Next();
}

void RenderVoice(const SynthLayer& layer, double noteFreq, double gate, double velocity, uint32_t seed,
                 std::span<float> out, size_t offset, bool wrap) {
  if (out.empty() || gate < 0) return;
  SynthVoice voice(layer, noteFreq, gate, velocity, seed);
  size_t at = offset;
  while (!voice.done()) {
    if (at >= out.size()) {
      if (!wrap) break;
      at %= out.size();
    }
    const size_t n = std::min(out.size() - at, voice.length() - voice.position());
    voice.Add(out.subspan(at, n));
    at += n;
  }
}

size_t SampleCount(double seconds) {
  return seconds > 0 ? static_cast<size_t>(std::llround(seconds * SYNTH_SAMPLE_RATE)) : 0;
}

float PeakOf(std::span<const float> samples) {
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  return peak;
}

void NormalisePeak(std::span<float> samples, double peak) {
  const float current = PeakOf(samples);
  if (current <= 0) return;
  const float factor = static_cast<float>(peak / current);
  for (float& s : samples) s = std::clamp(s * factor, static_cast<float>(-peak), static_cast<float>(peak));
}

void AddEcho(std::span<float> samples, double delaySeconds, double feedback, bool wrap) {
  const size_t delay = SampleCount(delaySeconds);
  const size_t size = samples.size();
  if (delay == 0 || feedback <= 0 || size == 0) return;
  if (!wrap) {
    for (size_t i = delay; i < size; ++i) samples[i] += static_cast<float>(feedback * samples[i - delay]);
    return;
  }
  // Around a loop the echo feeds itself: y[i] = x[i] + feedback * y[i - delay], the index taken round the loop. The
  // samples a delay apart form gcd(size, delay) rings; on each ring the first y is the echoes of the whole ring summed
  // (a geometric series, cut once its terms are far below hearing), and the rest follow one by one, in place.
  const size_t step = delay % size;
  const size_t rings = std::gcd(size, step == 0 ? size : step);
  const size_t ringLength = size / rings;
  const double closing = std::pow(feedback, static_cast<double>(ringLength));
  for (size_t ring = 0; ring < rings; ++ring) {
    double first = 0, weight = 1;
    size_t at = ring;
    for (size_t k = 0; k < ringLength && weight > 1e-12; ++k) {
      first += weight * samples[at];
      weight *= feedback;
      at = (at + size - step) % size;
    }
    // Terms beyond the cut are dropped; the rest of the ring goes round once more only when they are not.
    if (weight > 1e-12 && closing < 1) first /= 1 - closing;
    samples[ring] = static_cast<float>(first);
    float previous = samples[ring];
    for (size_t k = 1, i = (ring + step) % size; k < ringLength; ++k, i = (i + step) % size) {
      samples[i] = static_cast<float>(samples[i] + feedback * previous);
      previous = samples[i];
    }
  }
}

void FadeOutEnd(std::span<float> samples, double seconds) {
  const size_t n = std::min(SampleCount(seconds), samples.size());
  for (size_t i = 0; i < n; ++i) samples[samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

std::vector<float> RenderEffect(const EffectSound& sound) {
  std::vector<float> out(SampleCount(sound.length));
  for (const SynthLayer& layer : sound.layers) {
    if (layer.notes.empty()) {
      RenderVoice(layer, layer.freq, layer.hold, 1, layer.seed, out, SampleCount(layer.at), false);
      continue;
    }
    for (size_t k = 0; k < layer.notes.size(); ++k)
      RenderVoice(layer, layer.notes[k].freq, layer.hold, layer.notes[k].velocity,
                  layer.seed + static_cast<uint32_t>(k), out, SampleCount(layer.at + k * layer.step), false);
  }
  AddEcho(out, sound.echoDelay, sound.echoFeedback, false);
  FadeOutEnd(out, 0.005);
  NormalisePeak(out, sound.peak);
  return out;
}

}  // namespace sf
