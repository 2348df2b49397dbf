// The mix: voices summed, looped, seeked and stopped frame-exactly, clips whose samples come later joining in at
// their place, and a limiter that holds overlapping full-scale sounds under full scale and leaves quiet ones alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio_mixer.h"

namespace sf {
namespace {

constexpr int kRate = 1000;

std::shared_ptr<const AudioClip> Constant(float level, size_t frames) {
  return AudioClip::FromSamples("c", kRate, std::vector<int16_t>(frames, static_cast<int16_t>(level * 32767)));
}

std::vector<float> Mix(AudioMixer& mixer, size_t frames) {
  std::vector<float> out(frames * 2);
  mixer.Mix(out.data(), frames);
  return out;
}

float Peak(const std::vector<float>& s) {
  float p = 0;
  for (float x : s) p = std::max(p, std::fabs(x));
  return p;
}

TEST(AudioMixer, VoicesPlayLoopSeekAndEndFrameExactly) {
  AudioMixer mixer(kRate);
  const int a = mixer.Add(), b = mixer.Add();
  mixer.SetClip(a, Constant(0.25f, 100));
  mixer.SetClip(b, Constant(0.125f, 30));
  mixer.SetLoop(b, true);
  mixer.Play(a);
  mixer.Play(b);
  auto out = Mix(mixer, 50);
  EXPECT_NEAR(out[0], 0.375f, 1e-3);  // summed, the same on both sides
  EXPECT_NEAR(out[1], 0.375f, 1e-3);
  EXPECT_NEAR(mixer.Time(a), 0.05f, 1e-6);
  EXPECT_NEAR(mixer.Time(b), 0.02f, 1e-6);  // 50 frames into a 30-frame loop
  mixer.PlayFrom(a, 0.09f);
  out = Mix(mixer, 20);
  EXPECT_NEAR(out[2 * 9], 0.375f, 1e-3);
  EXPECT_NEAR(out[2 * 10], 0.125f, 1e-3) << "a ended after its last 10 frames";
  EXPECT_FALSE(mixer.IsPlaying(a));
  EXPECT_TRUE(mixer.IsPlaying(b));
  mixer.SetGain(b, 0);  // muted: silent, but it keeps its place
  EXPECT_EQ(Peak(Mix(mixer, 10)), 0);
  EXPECT_TRUE(mixer.IsPlaying(b));
  EXPECT_TRUE(mixer.AnyPlaying()) << "a muted voice still plays: the device keeps running for it";
  mixer.SetPaused(true);
  EXPECT_FALSE(mixer.AnyPlaying());
  const float at = mixer.Time(b);
  Mix(mixer, 10);
  EXPECT_EQ(mixer.Time(b), at) << "paused voices keep their place";
  mixer.SetPaused(false);
  mixer.Stop(b);
  EXPECT_FALSE(mixer.IsPlaying(b));
  EXPECT_FALSE(mixer.AnyPlaying()) << "nothing plays: the device may sleep";
}

TEST(AudioMixer, AClipWhoseSamplesComeLaterPlaysSilentlyAndJoinsInAtItsPlace) {
  AudioMixer mixer(kRate);
  std::shared_ptr<const AudioClip> late;
  int asked = 0;
  auto clip = std::make_shared<AudioClip>("late", kRate, 100, [&](std::shared_ptr<const AudioClip> c) {
    ++asked;
    late = c;
  });
  const int v = mixer.Add();
  mixer.SetClip(v, clip);
  EXPECT_EQ(asked, 0) << "nothing is made before it is played";
  mixer.Play(v);
  mixer.Play(v);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Peak(Mix(mixer, 40)), 0);
  std::vector<int16_t> ramp(100);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>(i * 100);
  late->SetSamples(ramp);
  const auto out = Mix(mixer, 10);
  EXPECT_NEAR(out[0], 4000 / 32768.0f, 1e-4) << "frame 40 of the clip";
}

TEST(AudioMixer, TheLimiterHoldsOverlapsUnderFullScaleAndLeavesQuietSoundsAlone) {
  AudioMixer mixer(kRate);
  const int music = mixer.Add(), effect = mixer.Add();
  mixer.SetClip(music, Constant(0.3f, 2000));
  mixer.Play(music);
  const auto quiet = Mix(mixer, 200);
  EXPECT_NEAR(Peak(quiet), 0.3f, 1e-3);
  EXPECT_NEAR(quiet[399], 0.3f, 1e-3) << "nothing is turned down while nothing is loud";

  mixer.SetClip(effect, Constant(0.95f, 300));  // with the music: 1.25, far past full scale
  mixer.Play(effect);
  const auto loud = Mix(mixer, 300);
  EXPECT_LE(Peak(loud), Limiter::kCeiling + 1e-6);
  EXPECT_GT(Peak(loud), 0.9f) << "held at the ceiling, not made quieter";
  // Once the effect is over, the music comes back to its own level.
  const auto after = Mix(mixer, 1000);
  EXPECT_NEAR(after[2 * 999], 0.3f, 0.01f);
}

}  // namespace
}  // namespace sf
