// The synthesiser and sequencer: the shipped clips load cleanly and never clip, synthesis is deterministic, clips are
// as long as their parameters say, pitches and envelopes land where asked, and a looping song has no seam.
#include <cmath>

#include "audio/sequencer.h"
#include "audio/sound_file.h"
#include "audio/synth.h"
#include "audio_fixture.h"
#include "platform/storage.h"

namespace sf {
namespace {

std::vector<float> Effect(const std::string& text) {
  ParsedEffect parsed = ParseEffectFile(text, "test.sfx");
  EXPECT_TRUE(parsed.errors.empty()) << parsed.errors.front();
  return RenderEffect(parsed.sound);
}

// A song's 16-bit samples as floats.
std::vector<float> Song(const std::string& text) {
  ParsedMusic parsed = ParseMusicFile(text, "test.song");
  EXPECT_TRUE(parsed.errors.empty()) << parsed.errors.front();
  const std::vector<int16_t> pcm = RenderMusic(parsed.piece);
  std::vector<float> out(pcm.size());
  for (size_t i = 0; i < out.size(); ++i) out[i] = pcm[i] / 32767.0f;
  return out;
}

// Sign changes per second between two times: twice the pitch of a plain periodic wave.
double CrossingsPerSecond(const std::vector<float>& s, double from, double to) {
  const size_t a = SampleCount(from), b = std::min(SampleCount(to), s.size());
  int crossings = 0;
  for (size_t i = a + 1; i < b; ++i)
    if ((s[i - 1] < 0) != (s[i] < 0)) ++crossings;
  return crossings / (to - from);
}

double Energy(const std::vector<float>& s, double from, double to) {
  double e = 0;
  for (size_t i = SampleCount(from); i < std::min(SampleCount(to), s.size()); ++i) e += s[i] * s[i];
  return e;
}

// A clip's samples as floats, made now if they are not yet.
std::vector<float> Samples(const AudioClip& clip) {
  const int16_t* pcm = clip.WaitForSamples();
  std::vector<float> out(clip.frames());
  for (size_t i = 0; i < out.size(); ++i) out[i] = pcm[i] / 32767.0f;
  return out;
}

struct ShippedSounds : ::testing::Test {
  static const SoundBank& Bank() {
    static const SoundBank bank = SoundBank::Load(SoundBank::DefaultDirectory());
    return bank;
  }
  static std::string Text(const std::string& file) {
    return Storage::ReadFile(SoundBank::DefaultDirectory() / file).value_or("");
  }
};

TEST_F(ShippedSounds, EverySourceHasAClipAsLongAsItsFileSaysThatNeverClips) {
  for (const auto& error : Bank().errors()) ADD_FAILURE() << error.ToString();
  for (const Sounds::Source& source : Sounds::Sources()) {
    SCOPED_TRACE(source.asset);
    const SoundAsset* asset = Bank().Find(source.asset);
    ASSERT_NE(asset, nullptr);
    const AudioClip& clip = *asset->clip;
    EXPECT_EQ(clip.sampleRate(), 44100);
    EXPECT_GT(asset->volume, 0);
    EXPECT_LE(asset->volume, 1);
    double length = 0, peak = 0;
    if (const std::string song = Text(std::string(source.asset) + ".song"); !song.empty()) {
      const ParsedMusic parsed = ParseMusicFile(song, source.asset);
      length = parsed.piece.Length();
      peak = parsed.piece.peak;
      if (std::string(source.name) == "music") {
        EXPECT_TRUE(parsed.piece.loop);
        EXPECT_GE(length, 20);
        EXPECT_LE(length, 40);
      }
    } else {
      const ParsedEffect parsed = ParseEffectFile(Text(std::string(source.asset) + ".sfx"), source.asset);
      length = parsed.sound.length;
      peak = parsed.sound.peak;
    }
    EXPECT_EQ(clip.frames(), SampleCount(length));
    const std::vector<float> samples = Samples(clip);
    EXPECT_LE(PeakOf(samples), peak + 1 / 32767.0);  // as 16-bit samples
    EXPECT_LE(peak, 1);
    EXPECT_GT(PeakOf(samples), 0.5 * peak) << "normalised, not silent";
    double sum = 0;
    for (float x : samples) sum += x;
    EXPECT_LT(std::abs(sum / samples.size()), 0.02) << "no offset from centre";
  }
}

TEST_F(ShippedSounds, SynthesisGivesTheSameSamplesEveryTime) {
  // Everything but the minute-long ending, which takes the longest and uses nothing the music does not.
  for (const auto& [name, asset] : Bank().sounds()) {
    if (name == "endingbaby") continue;
    SCOPED_TRACE(name);
    std::vector<ContentError> errors;
    const auto path = SoundBank::DefaultDirectory() / (name + (name == "music" ? ".song" : ".sfx"));
    const auto again = SoundBank::LoadFile(path, errors);
    ASSERT_TRUE(again);
    EXPECT_TRUE(Samples(*again->clip) == Samples(*asset.clip));
  }
}

TEST(Synth, ClipsAreAsLongAsTheirParametersSayAndNeverExceedTheirPeak) {
  // Ten full-gain square waves in unison and a strong echo add up far past full scale before normalising.
  std::string loud = "length 0.25\npeak 0.8\necho 0.01 0.9\n";
  for (int i = 0; i < 10; ++i) loud += "layer\nwave square\nfreq 220\ngain 4\nadsr 0 0 1 0\nhold 2\n";
  const auto effect = Effect(loud);
  EXPECT_EQ(effect.size(), 11025u);
  EXPECT_FLOAT_EQ(PeakOf(effect), 0.8f);

  const auto song = Song(
      "tempo 120\nmeter 4\nsteps 4\nbars 2\npeak 0.6\n"
      "instrument lead\nwave saw\ngain 4\nlayer\nwave square\ngain 4\n"
      "pattern p\nC4+E4+G4+C5 -*15\ntrack a\ninstrument lead\nplay p*2\n");
  EXPECT_EQ(song.size(), 176400u);  // 2 bars of 4 beats at 120 bpm: 4 s
  EXPECT_NEAR(PeakOf(song), 0.6f, 1 / 32767.0);
}

TEST(Synth, EveryWaveSoundsAtItsPitchAndSweepsGlide) {
  struct Case {
    const char* wave;
    const char* freq;
    double hz;
  };
  for (const Case c : {Case{"sine", "441", 441}, Case{"triangle", "A4", 440}, Case{"square", "220", 220},
                       Case{"saw", "A3", 220}, Case{"noise", "330", 330}}) {
    SCOPED_TRACE(c.wave);
    const auto s = Effect(std::string("length 1\nlayer\nwave ") + c.wave + "\nfreq " + c.freq +
                          "\nadsr 0.01 0 1 0.01\nhold 1\n");
    if (std::string(c.wave) == "noise") {
      // Tuned noise changes level once a cycle: its sign flips at most that often, and about half of those times.
      EXPECT_NEAR(CrossingsPerSecond(s, 0.1, 0.9), c.hz / 2, c.hz * 0.2);
    } else {
      EXPECT_NEAR(CrossingsPerSecond(s, 0.1, 0.9), 2 * c.hz, 2 * c.hz * 0.01);
    }
  }
  const auto white = Effect("length 0.5\nlayer\nwave noise\nadsr 0.01 0 1 0.01\nhold 0.5\n");
  EXPECT_GT(CrossingsPerSecond(white, 0.1, 0.4), 10000);

  const auto sweep = Effect("length 1\nlayer\nwave sine\nfreq 200 -> 800\nsweep 0.5\nadsr 0.01 0 1 0.01\nhold 1\n");
  EXPECT_NEAR(CrossingsPerSecond(sweep, 0.6, 0.95), 1600, 20);
  const double early = CrossingsPerSecond(sweep, 0.02, 0.1);
  EXPECT_GT(early, 380);
  EXPECT_LT(early, 500);
}

TEST(Synth, ALayerSoundsFromItsStartUntilItsReleaseHasRunOut) {
  const auto s = Effect("length 0.3\nlayer\nwave sine\nfreq 440\nat 0.1\nhold 0.05\nadsr 0.01 0.01 0.5 0.05\n");
  const size_t start = SampleCount(0.1), end = SampleCount(0.2);
  for (size_t i = 0; i < start; ++i) ASSERT_EQ(s[i], 0) << i;
  for (size_t i = end + 1; i < s.size(); ++i) ASSERT_EQ(s[i], 0) << i;
  EXPECT_GT(Energy(s, 0.11, 0.15), 10 * Energy(s, 0.17, 0.2)) << "loud while held, fading in the release";
  EXPECT_GT(Energy(s, 0.17, 0.2), 0);

  // An arpeggio plays the layer once per note, `step` apart.
  const auto arp = Effect("length 0.4\nlayer\nwave sine\nnotes C5 G5\nstep 0.2\nhold 0.05\nadsr 0.005 0 1 0.01\n");
  EXPECT_NEAR(CrossingsPerSecond(arp, 0.01, 0.05), 2 * 523.25, 60);
  EXPECT_NEAR(CrossingsPerSecond(arp, 0.21, 0.25), 2 * 783.99, 60);
  EXPECT_EQ(Energy(arp, 0.1, 0.19), 0);
}

TEST(Synth, ALoopingSongCarriesItsTailsOverTheSeamAndAnEndingSongDoesNot) {
  const std::string body =
      "tempo 120\nmeter 4\nsteps 4\nbars 1\n"
      "instrument bell\nwave sine\nadsr 0.001 0 1 1\n"
      "pattern p\n.*15 C5\ntrack a\ninstrument bell\nplay p\n";
  const auto looped = Song("loop yes\n" + body);
  const auto ended = Song("loop no\n" + body);
  ASSERT_EQ(looped.size(), ended.size());
  EXPECT_GT(Energy(looped, 0, 0.3), 0) << "the last note's release goes on at the start";
  EXPECT_EQ(Energy(ended, 0, 0.3), 0);
  EXPECT_NEAR(ended.back(), 0, 1e-6) << "faded out at the cut";
  // Around the seam the looped song moves no more than it does anywhere else in the note.
  float steepest = 0;
  for (size_t i = looped.size() - 1000; i < looped.size(); ++i) steepest = std::max(steepest, std::abs(looped[i] - looped[i - 1]));
  EXPECT_LE(std::abs(looped.front() - looped.back()), steepest * 1.01f);
}

TEST(Synth, NoiseFollowsItsSeed) {
  const auto a = Effect("length 0.1\nlayer\nwave noise\nseed 3\nhold 0.1\n");
  const auto b = Effect("length 0.1\nlayer\nwave noise\nseed 3\nhold 0.1\n");
  const auto c = Effect("length 0.1\nlayer\nwave noise\nseed 4\nhold 0.1\n");
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

TEST(Sequencer, HoldsTieNotesAcrossPatternsChordsSplitAndRepeatsExpand) {
  const ParsedMusic parsed = ParseMusicFile(
      "tempo 60\nmeter 2\nsteps 2\nbars 2\n"
      "instrument i\nwave sine\n"
      "pattern a\nC4 - E4+G4:0.5 .\n"
      "pattern b\n- - A4*2\n"
      "track t\ninstrument i\nplay a b\n",
      "t.song");
  ASSERT_TRUE(parsed.errors.empty()) << parsed.errors.front();
  ASSERT_EQ(parsed.piece.tracks.size(), 1u);
  const auto& notes = parsed.piece.tracks[0].notes;
  ASSERT_EQ(notes.size(), 5u);
  auto expect = [&](size_t i, long step, int steps, double freq, double velocity) {
    SCOPED_TRACE(i);
    EXPECT_EQ(notes[i].step, step);
    EXPECT_EQ(notes[i].steps, steps);
    EXPECT_NEAR(notes[i].freq, freq, 0.01);
    EXPECT_DOUBLE_EQ(notes[i].velocity, velocity);
  };
  expect(0, 0, 2, 261.63, 1);
  expect(1, 2, 1, 329.63, 0.5);  // ended by the rest
  expect(2, 2, 1, 392.00, 0.5);
  expect(3, 6, 1, 440.00, 1);    // the holds after the rest hold nothing
  expect(4, 7, 1, 440.00, 1);
  EXPECT_DOUBLE_EQ(parsed.piece.Length(), 4);

  // A hold at the start of a pattern ties the note before it over the bar line.
  const ParsedMusic tied = ParseMusicFile(
      "tempo 60\nmeter 2\nsteps 1\nbars 2\ninstrument i\nwave sine\n"
      "pattern a\n. C4\npattern b\n- .\ntrack t\ninstrument i\nplay a b\n",
      "t.song");
  ASSERT_TRUE(tied.errors.empty()) << tied.errors.front();
  ASSERT_EQ(tied.piece.tracks[0].notes.size(), 1u);
  EXPECT_EQ(tied.piece.tracks[0].notes[0].steps, 2);
}

TEST(Sequencer, NoteNamesAreEqualTempered) {
  EXPECT_DOUBLE_EQ(*NoteFrequency("A4"), 440);
  EXPECT_NEAR(*NoteFrequency("C4"), 261.626, 0.001);
  EXPECT_NEAR(*NoteFrequency("F#5"), 739.989, 0.001);
  EXPECT_NEAR(*NoteFrequency("Bb3"), 233.082, 0.001);
  EXPECT_NEAR(*NoteFrequency("c-1"), 8.176, 0.001);
  for (const char* bad : {"H4", "C", "C10", "C#", "4", "C4x", "Cb"}) EXPECT_FALSE(NoteFrequency(bad)) << bad;
}

}  // namespace
}  // namespace sf
