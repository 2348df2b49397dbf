// The sound synthesiser: an effect is a few layers, each an oscillator with an ADSR envelope, a pitch sweep, vibrato
// and a gentle low-pass, summed, echoed and normalised to a fixed peak. The sequencer plays the same layers as notes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace sf {

constexpr int SYNTH_SAMPLE_RATE = 44100;

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

struct Envelope {
  double attack = 0.005;  // seconds
  double decay = 0.1;     // seconds
  double sustain = 0.7;   // level, 0..1
  double release = 0.1;   // seconds
  // The level t seconds after a note starts that is held down for `gate` seconds.
  double LevelAt(double t, double gate) const;
};

struct NoteValue {
  double freq = 0;  // Hz
  double velocity = 1;
};

struct SynthLayer {
  Waveform wave = Waveform::Sine;
  double freq = 0;       // Hz; 0 takes the pitch of the note that plays the layer (noise without one is white)
  double bend = 0;       // semitones the pitch travels over `sweep` seconds
  double sweep = 0;      // 0 spreads the bend over the whole voice
  double transpose = 0;  // semitones
  double detune = 0;     // cents
  double duty = 0.5;     // share of a square wave's cycle spent high
  Envelope envelope;
  double gain = 1;
  double lowpass = 0;     // Hz; 0 leaves the layer unfiltered
  double lowpassEnd = 0;  // the cutoff glides here over the voice; 0 keeps `lowpass`
  double highpass = 0;    // Hz; 0 off
  double vibratoRate = 0, vibratoDepth = 0;  // Hz, semitones
  uint32_t seed = 1;                         // noise
  // Effects only: when the layer starts, how long it is held before its release, and an optional run of notes
  // `step` seconds apart (an arpeggio), each played like the layer on its own.
  double at = 0;
  double hold = 0.1;
  std::vector<NoteValue> notes;
  double step = 0.1;
};

// One sounding of `layer`: held for `gate` seconds, then released, made a stretch at a time, so that a long piece can
// be mixed in a short buffer. The layer must outlive the voice.
class SynthVoice {
 public:
  SynthVoice(const SynthLayer& layer, double noteFreq, double gate, double velocity, uint32_t seed);
  // Samples in all, and how many have been made (added or skipped).
  size_t length() const { return count_; }
  size_t position() const { return i_; }
  bool done() const { return i_ >= count_; }
  // Adds the next samples into `out` (as many as it holds, or as are left).
  void Add(std::span<float> out);
  // Moves on by `samples` without adding them anywhere.
  void Skip(size_t samples);

 private:
  double Next();  // the next sample before its envelope and gain; moves on by one

  const SynthLayer* layer_;
  Envelope env_;
  double gate_, sweep_, scale_, base_;
  size_t count_ = 0, i_ = 0;
  bool lowpassOn_, cutoffGlides_, modulated_;
  double cutoffStep_, cutoff_, lowpassA_, highpassA_;
  double freq_, dt_;
  uint32_t noise_;
  double phase_ = 0, held_ = 0, low1_ = 0, low2_ = 0, highLow_ = 0;
};

// Adds one sounding of `layer` into `out` from sample `offset`: held for `gate` seconds, then released. With `wrap`
// whatever runs past the end continues at the start, so a looping clip has no seam; otherwise it is cut there.
void RenderVoice(const SynthLayer& layer, double noteFreq, double gate, double velocity, uint32_t seed,
                 std::span<float> out, size_t offset, bool wrap);

struct EffectSound {
  double length = 0;  // seconds; the clip is exactly this long
  double volume = 1;  // the volume of the sound source that plays it
  double peak = 0.9;  // the clip is scaled so that its loudest sample is this
  double echoDelay = 0, echoFeedback = 0;
  std::vector<SynthLayer> layers;
};

std::vector<float> RenderEffect(const EffectSound& sound);

// Samples in `seconds` at the synthesiser's rate, rounded.
size_t SampleCount(double seconds);
float PeakOf(std::span<const float> samples);
// Scales so the loudest sample is `peak` (silence stays silent): the clips never clip, whatever the layers add up to.
void NormalisePeak(std::span<float> samples, double peak);
// A feedback echo; with `wrap` the echoes of the end carry on at the start, as they do when the clip loops.
void AddEcho(std::span<float> samples, double delaySeconds, double feedback, bool wrap);
// A short linear fade at the very end, so a clip cut off mid-sound ends without a click.
void FadeOutEnd(std::span<float> samples, double seconds);

}  // namespace sf
