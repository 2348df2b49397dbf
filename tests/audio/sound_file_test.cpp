// Mistakes in sound parameter files: each is reported with the file, line and column, the file makes no sound, and the
// rest of the bank still loads.
#include "audio/sound_file.h"
#include "platform/storage.h"
#include "audio_fixture.h"

namespace sf {
namespace {

struct Mistake {
  const char* text;
  const char* message;  // expected, from the file name on
};

std::string Joined(const std::vector<ContentError>& errors) {
  std::string all;
  for (const ContentError& e : errors) all += e.ToString() + "\n";
  return all;
}

TEST(SoundFile, EffectMistakesNameTheFileLineAndColumn) {
  const std::string good = "length 0.2\nlayer\nwave sine\nfreq 440\n";
  const Mistake mistakes[] = {
      {"length 0.2\nlayer\nfrq 440\n", "x.sfx:3:1: unknown key 'frq'"},
      {"length abc\nlayer\nwave sine\nfreq 440\n", "x.sfx:1:8: 'abc' is not a number (for 'length')"},
      {"length 0.2\nlayer\nwave sine\nfreq 440\nsustain 2\n", "x.sfx:5:9: 2 is out of range for 'sustain' (0 to 1)"},
      {"length 0.2\nlayer\nwave sinus\nfreq 440\n", "x.sfx:3:6: unknown wave 'sinus'"},
      {"length 0.2\n\n# a comment\nwave sine\nlayer\nfreq 440\n", "x.sfx:4:1: 'wave' is a layer key; start a layer"},
      {"layer\nwave sine\nfreq 440\n", "x.sfx:3:1: no 'length'"},
      {"length 0.2\nlayer\nwave sine\n", "x.sfx:2:1: the layer needs a 'freq' or 'notes'"},
      {"length 0.2\nlayer\nwave sine\nfreq 440\nadsr 0.1 0.1 0.5\n", "x.sfx:5:1: 'adsr' takes 4 values"},
      {"length 0.2\nlayer\nwave sine\nnotes C4 H4\n", "x.sfx:4:10: 'H4' is neither a frequency in Hz nor a note name"},
      {"length 0.2\nlayer\nwave sine\nfreq 440 -> 0\n", "x.sfx:4:13: 0 Hz is out of range for 'freq'"},
      {"length 0.2\nlayer\nwave sine\nfreq 440\nlength 90\n", "x.sfx:5:8: 90 is out of range for 'length'"},
      {"length 0.2\nlayer\nwave sine\nfreq nan\n", "x.sfx:4:6: 'nan' is neither a frequency"},
      {"length 0.2\r\nlayer\r\nwave sine\r\nfreq 440\r\nat\r\n", "x.sfx:5:1: 'at' takes seconds, got 0 values"},
  };
  EXPECT_TRUE(ParseEffectFile(good, "x.sfx").errors.empty());
  // One mistake, one message: the bad pitch is not reported again as a missing one.
  EXPECT_EQ(ParseEffectFile("length 0.2\nlayer\nwave sine\nfreq 440 -> 0\n", "x.sfx").errors.size(), 1u);
  for (const Mistake& m : mistakes) {
    const auto errors = ParseEffectFile(m.text, "x.sfx").errors;
    EXPECT_NE(Joined(errors).find(m.message), std::string::npos) << m.text << "\ngot:\n" << Joined(errors);
  }
}

TEST(SoundFile, SongMistakesNameTheFileLineAndColumn) {
  const std::string head = "tempo 120\nmeter 4\nsteps 1\nbars 1\ninstrument i\nwave sine\n";  // 4 steps, 6 lines
  const Mistake mistakes[] = {
      {"pattern p\nC4 . . .\ntrack t\ninstrument i\nplay p q\n", "x.song:11:8: track 't' plays unknown pattern 'q'"},
      {"pattern p\nC4 . .\ntrack t\ninstrument i\nplay p\n",
       "x.song:11:6: track 't' is 3 steps long; the song is 4 (bars 1 x meter 4 x steps 1)"},
      {"pattern p\nC4 . . .\ntrack t\ninstrument j\nplay p\n", "x.song:9:1: track 't' plays unknown instrument 'j'"},
      {"pattern p\nC4 . X4 .\ntrack t\ninstrument i\nplay p\n", "x.song:8:6: 'X4' in a pattern is not a note"},
      {"pattern p\nC4 .*0 .\n", "x.song:8:4: '.*0': a repeat is written NAME*COUNT"},
      {"tempo 90\n", "x.song:7:1: unknown key 'tempo' in instrument 'i'"},
      {"at 0.1\n", "x.song:7:1: 'at' belongs to effects"},
      {"pattern p\n. . . .\npattern p\n", "x.song:9:1: pattern 'p' is defined twice"},
      {"pattern p\nC4:2 . . .\n", "x.song:8:1: the velocity in 'C4:2' must be a number from 0 to 1"},
      {"pattern p\n. . . .\ntrack t\nplay p\n", "x.song:9:1: track 't' has no 'instrument'"},
      {"pattern p\n. . . .\n", "x.song:8:1: no 'track' in the song"},
  };
  for (const Mistake& m : mistakes) {
    const auto errors = ParseMusicFile(head + m.text, "x.song").errors;
    EXPECT_NE(Joined(errors).find(m.message), std::string::npos) << m.text << "\ngot:\n" << Joined(errors);
  }
  const auto tooLong = ParseMusicFile("tempo 20\nbars 200\n", "x.song").errors;
  EXPECT_NE(Joined(tooLong).find("x.song:2:1: the song is 2400.0 s long; at most 120 s"), std::string::npos)
      << Joined(tooLong);
}

TEST(SoundBank, AFileWithMistakesIsLeftOutAndTheOthersStillLoad) {
  testing::TempDir dir;
  dir.Write("good.sfx", "length 0.1\nlayer\nwave sine\nfreq 440\n");
  dir.Write("bad.sfx", "length 0.1\nlayer\nwave sine\nfreq 440\ngain loud\n");
  dir.Write("notes.txt", "not a sound file, and not read");
  const SoundBank bank = SoundBank::Load(dir.path);
  ASSERT_NE(bank.Find("good"), nullptr);
  EXPECT_EQ(bank.Find("good")->clip->frames(), 4410u);
  EXPECT_EQ(bank.Find("good")->clip->samples(), nullptr) << "made only when first played";
  EXPECT_EQ(bank.Find("bad"), nullptr);
  ASSERT_EQ(bank.errors().size(), 1u);
  EXPECT_EQ(bank.errors()[0].ToString(), (dir.path / "bad.sfx").string() + ":5:6: 'loud' is not a number (for 'gain')");

  const SoundBank none = SoundBank::Load(dir.path / "missing");
  ASSERT_EQ(none.errors().size(), 1u);
  EXPECT_NE(none.errors()[0].ToString().find((dir.path / "missing").string() + ": cannot be read"), std::string::npos);
}


// A sound is made once: its samples are kept in the cache folder under a name made from its definition, read back by
// the next load, and made anew when the definition changes or the kept file is not whole.
TEST(SoundBank, MadeSoundsAreKeptInTheCacheByTheirDefinition) {
  testing::TempDir dir;
  const std::string tone = "length 0.1\nlayer\nwave sine\nfreq 440\n";
  dir.Write("tone.sfx", tone);
  const auto cache = dir.path / "cache";
  const auto file = SoundBank::CacheFile(cache, "tone", ".sfx\n" + tone);
  const SoundBank first = SoundBank::Load(dir.path, cache);
  const int16_t* made = first.Find("tone")->clip->WaitForSamples();
  const std::vector<int16_t> real(made, made + 4410);
  ASSERT_TRUE(std::filesystem::is_regular_file(file));

  // What the cache holds is what the next load plays: mark it to see that it is read back, not made again.
  auto bytes = *Storage::ReadFile(file);
  bytes[bytes.size() - 2] = 0x34;
  bytes[bytes.size() - 1] = 0x12;
  ASSERT_TRUE(Storage::WriteFileAtomic(file, bytes));
  const SoundBank marked = SoundBank::Load(dir.path, cache);
  EXPECT_EQ(marked.Find("tone")->clip->WaitForSamples()[4409], 0x1234);

  // A cut-off file is made again and written over.
  ASSERT_TRUE(Storage::WriteFileAtomic(file, bytes.substr(0, bytes.size() / 2)));
  const SoundBank cut = SoundBank::Load(dir.path, cache);
  const int16_t* again = cut.Find("tone")->clip->WaitForSamples();
  EXPECT_TRUE(std::equal(real.begin(), real.end(), again));
  EXPECT_EQ(std::filesystem::file_size(file), bytes.size());

  // A changed definition has a cache file of its own.
  dir.Write("tone.sfx", "length 0.1\nlayer\nwave sine\nfreq 880\n");
  const SoundBank changed = SoundBank::Load(dir.path, cache);
  EXPECT_NE(changed.Find("tone")->clip->WaitForSamples()[100], real[100]);
  EXPECT_NE(SoundBank::CacheFile(cache, "tone", ".sfx\nlength 0.1\nlayer\nwave sine\nfreq 880\n"), file);
}

}  // namespace
}  // namespace sf
