// The music as the sequencer renders it, a short stretch at a time with a loop's echoes settled from before its start,
// against the plain way (every echoed track in a whole buffer of its own, a loop's echo found by sweeps over a copy of
// the dry signal until it has settled): the same 16-bit samples, within one step; and a loop's echo is the echo it
// means to be.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>

#include "audio/music_render.h"
#include "audio/sequencer.h"
#include "audio/sound_bank.h"
#include "audio/sound_file.h"
#include "platform/audio.h"
#include "platform/storage.h"

namespace sf {
namespace {

void PlainEcho(std::vector<float>& samples, double delaySeconds, double feedback, bool wrap) {
  const size_t delay = SampleCount(delaySeconds);
  const size_t size = samples.size();
  if (delay == 0 || feedback <= 0 || size == 0) return;
  if (!wrap) {
    for (size_t i = delay; i < size; ++i) samples[i] += static_cast<float>(feedback * samples[i - delay]);
    return;
  }
  const std::vector<float> dry = samples;
  const double echoesPerPass = static_cast<double>(size) / static_cast<double>(delay);
  const int passes = 1 + static_cast<int>(std::ceil(std::log(1e-9) / std::log(feedback) / echoesPerPass));
  for (int pass = 0; pass < passes; ++pass)
    for (size_t i = 0; i < size; ++i)
      samples[i] = static_cast<float>(dry[i] + feedback * samples[(i + size - delay % size) % size]);
}

std::vector<float> PlainMusic(const MusicPiece& piece) {
  std::vector<float> out(SampleCount(piece.Length()));
  const double stepSeconds = piece.StepSeconds();
  for (const MusicTrack& track : piece.tracks) {
    if (track.instrument >= piece.instruments.size()) continue;
    const MusicInstrument& instrument = piece.instruments[track.instrument];
    const bool echoed = instrument.echoDelay > 0 && instrument.echoFeedback > 0;
    std::vector<float> own(echoed ? out.size() : 0);
    std::vector<float>& target = echoed ? own : out;
    for (size_t n = 0; n < track.notes.size(); ++n) {
      const MusicNote& note = track.notes[n];
      const size_t offset = SampleCount(static_cast<double>(note.step) * stepSeconds);
      for (const SynthLayer& layer : instrument.layers)
        RenderVoice(layer, layer.wave == Waveform::Noise ? 0 : note.freq, note.steps * stepSeconds, note.velocity,
                    layer.seed + static_cast<uint32_t>(n), target, offset, piece.loop);
    }
    if (!echoed) continue;
    PlainEcho(own, instrument.echoDelay, instrument.echoFeedback, piece.loop);
    for (size_t i = 0; i < out.size(); ++i) out[i] += own[i];
  }
  PlainEcho(out, piece.echoDelay, piece.echoFeedback, piece.loop);
  if (!piece.loop) FadeOutEnd(out, 0.05);
  NormalisePeak(out, piece.peak);
  return out;
}

// The largest difference between two runs of 16-bit samples.
int Farthest(const std::vector<int16_t>& a, const std::vector<int16_t>& b) {
  EXPECT_EQ(a.size(), b.size());
  int most = 0;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) most = std::max(most, std::abs(a[i] - b[i]));
  return most;
}

MusicPiece Parse(const std::string& text, const std::string& name) {
  ParsedMusic parsed = ParseMusicFile(text, name);
  EXPECT_TRUE(parsed.errors.empty()) << name;
  return parsed.piece;
}

TEST(MusicRender, SoundsAsThePlainWayWithinOneStep) {
  // The level music (two instruments with echoes of their own, and a loop), an ending piece whose echoes stop at
  // its end, and a loop where two instruments share one echo and the piece has another.
  const auto music = Storage::ReadFile(SoundBank::DefaultDirectory() / "music.song");
  ASSERT_TRUE(music);
  const std::string tune = "wave sine\nadsr 0.01 0.1 0.5 0.2\ngain 0.4\n";
  const std::string pieces[][2] = {
      {"music", *music},
      {"ending", "tempo 140\nbars 2\nloop no\necho 0.2 0.4\ninstrument a\necho 0.1 0.6\n" + tune +
                     "instrument b\n" + tune + "pattern up\nC4 E4 G4 C5 .*4\npattern low\n. . C3 . . . G2 .\n"
                     "track a\ninstrument a\nplay up*4\ntrack b\ninstrument b\nplay low*4\n"},
      {"shared echo", "tempo 100\nbars 1\nloop yes\necho 0.25 0.2\ninstrument a\necho 0.3 0.45\n" + tune +
                          "instrument b\necho 0.3 0.45\n" + tune + "instrument c\n" + tune +
                          "pattern p\nC4 .*3 E4 .*3 G4 .*7\npattern q\n. . A3 .*3 F3 .*9\n"
                          "track a\ninstrument a\nplay p\ntrack b\ninstrument b\nplay q\n"
                          "track c\ninstrument c\nplay q\n"},
      // A one-second loop whose echo is longer than it and whose last note sounds on for more than a whole loop:
      // both come round the seam more than once.
      {"long tails", "tempo 240\nbars 1\nloop yes\necho 0.3 0.5\ninstrument a\necho 1.7 0.6\n"
                     "wave triangle\nadsr 0.01 0.2 0.6 1.6\ngain 0.5\ninstrument b\n" + tune +
                     "pattern p\n. C4 .*13 G4\npattern q\nE3 - - - .*12\n"
                     "track a\ninstrument a\nplay p\ntrack b\ninstrument b\nplay q\n"},
  };
  for (const auto& [name, text] : pieces) {
    SCOPED_TRACE(name);
    const MusicPiece piece = Parse(text, name);
    const std::vector<int16_t> rendered = RenderMusic(piece);
    ASSERT_FALSE(rendered.empty());
    EXPECT_LE(Farthest(rendered, ToPcm16(PlainMusic(piece))), 1);
  }
}

TEST(MusicRender, MadeAFewStretchesAtATimeItIsTheSamePiece) {
  // As the browser makes it, between frames: nothing to take until it is done, then the very samples made at once.
  const auto music = Storage::ReadFile(SoundBank::DefaultDirectory() / "music.song");
  ASSERT_TRUE(music);
  const MusicPiece piece = Parse(*music, "music");
  MusicRender render(piece);
  int calls = 1;
  for (; !render.Advance(7); ++calls) ASSERT_TRUE(render.TakeSamples().empty());
  EXPECT_GT(calls, 10);
  EXPECT_EQ(render.TakeSamples(), RenderMusic(piece));
}

TEST(MusicRender, GivesUpWithNothingWhenTheGameCloses) {
  const auto music = Storage::ReadFile(SoundBank::DefaultDirectory() / "music.song");
  ASSERT_TRUE(music);
  const std::atomic<bool> closing{true};
  EXPECT_TRUE(RenderMusic(Parse(*music, "music"), &closing).empty());
}

TEST(MusicRender, ALoopsEchoFeedsItselfAcrossTheSeam) {
  // Echoes as long as most of the loop and longer than it: every sample is its dry one and the echo of the one a
  // delay before it, round the loop.
  for (const double delay : {0.0015, 0.0031, 0.0045}) {
    SCOPED_TRACE(delay);
    std::vector<float> dry(100);
    for (size_t i = 0; i < dry.size(); ++i) dry[i] = static_cast<float>(static_cast<int>(i * 37 % 11) - 5) / 10;
    std::vector<float> wet = dry;
    AddEcho(wet, delay, 0.6, true);
    const size_t d = SampleCount(delay) % dry.size();
    for (size_t i = 0; i < dry.size(); ++i)
      EXPECT_NEAR(wet[i], dry[i] + 0.6 * wet[(i + dry.size() - d) % dry.size()], 1e-5) << i;
  }
}

}  // namespace
}  // namespace sf
