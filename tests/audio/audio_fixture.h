// Shared pieces of the audio tests: a log capture, a bank of short silent clips for every sound source, and a world
// with a sound player made from it.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/sound_bank.h"
#include "audio/sound_player.h"
#include "audio/sounds.h"
#include "platform/debug.h"
#include "platform/world.h"

namespace sf::testing {

struct LogCapture {
  std::vector<std::string> lines;
  int id;
  LogCapture() {
    Debug::SetStderr(false);
    Debug::SetDevelopment(true);
    id = Debug::AddSink([this](LogLevel, const std::string& s) { lines.push_back(s); });
  }
  ~LogCapture() {
    Debug::RemoveSink(id);
    Debug::SetStderr(true);
  }
  bool Contains(const std::string& text) const {
    for (const auto& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
};

// Every source gets a clip of its own length so that "is it still playing" can be tested frame by frame; their
// samples are never needed without a sound device, and never made.
inline SoundBank SilentBank(float effectSeconds = 0.5f, float musicSeconds = 2.0f) {
  SoundBank bank;
  for (const Sounds::Source& source : Sounds::Sources()) {
    const float seconds = std::string(source.name) == "music" ? musicSeconds : effectSeconds;
    auto clip = std::make_shared<AudioClip>(source.asset, 44100, static_cast<size_t>(seconds * 44100));
    bank.Add(source.asset, {clip, 0.7f});
  }
  return bank;
}

inline AudioSource& SourceOf(Sounds& player, const char* name) {
  for (const Sounds::Source& source : Sounds::Sources())
    if (std::string(source.name) == name) return *(player.*source.field);
  throw std::runtime_error(std::string("no source ") + name);
}

// A fresh directory under the system's temporary one, removed afterwards.
struct TempDir {
  std::filesystem::path path;
  TempDir() {
    path = std::filesystem::temp_directory_path() /
           ("sf_audio_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempDir() { std::filesystem::remove_all(path); }
  std::filesystem::path Write(const std::string& name, const std::string& text) const {
    std::ofstream(path / name) << text;
    return path / name;
  }
};

constexpr float kFrame = 1.0f / 60;

}  // namespace sf::testing
