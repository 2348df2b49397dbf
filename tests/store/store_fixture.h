// A world with a progress store over a temporary data directory, the log lines it wrote, and helpers to read and
// write save files directly.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/debug.h"
#include "platform/device.h"
#include "platform/node.h"
#include "platform/storage.h"
#include "platform/world.h"
#include "store/nrbf_reader.h"
#include "store/nrbf_writer.h"
#include "store/save_control.h"

namespace sf::test {

// Gives each test its own directory tree, and keeps the files and the collected log lines apart
// from the world's lifetime. SetUp prepares the settings and log sink but no world, so a test
// calls NewRun before MakeStore or Frames. Calling NewRun again with the default directory
// replaces the world over the same files, which is how a restart is played.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X's in place, so this must be a writable array.
    char pattern[] = "/tmp/sparkfield-store-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    dataDir = root / "data";
    std::filesystem::create_directories(dataDir);
    // SavePath spells this same T into its file name, so change both together.
    settings.saveVersion = "T";
    settings.lastLevelId = 78;
    settings.StrawberriesLevels = {3, 7};
    settings.WarpLevels = {13};
    settings.easterLevels = {26};
    settings.IntermissionLevels = {14, 77};
    Debug::SetDevelopment(true);
    Debug::SetStderr(false);
    sink = Debug::AddSink([this](LogLevel, const std::string& line) { logs.push_back(line); });
  }

  void TearDown() override {
    // The world goes while the sink is still attached, so lines logged by its teardown still reach
    // logs.
    world.reset();
    Debug::RemoveSink(sink);
    Debug::SetStderr(true);
    std::error_code ec;
    // Restores access in case a test took it away, since remove_all could not empty the directory
    // otherwise.
    std::filesystem::permissions(dataDir, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(root, ec);
  }

  // Starts a run of the game: a new world whose first scene makes the store.
  SaveControl* NewRun(PlatformKind platform = PlatformKind::Desktop, const std::filesystem::path& data = {}) {
    // Destroys the old world before the new one is built; assignment alone would overlap them.
    // Store pointers from an earlier run dangle afterwards.
    world.reset();
    world = std::make_unique<World>();
    world->storage() = Storage(data.empty() ? dataDir : data, data.empty() ? dataDir : data);
    world->device().platform = platform;
    return MakeStore();
  }
  SaveControl* MakeStore() { return world->CreateNode("SaveControl")->AddComponent<SaveControl>(settings); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Step(1 / 60.f);
  }

  std::filesystem::path SavePath() const { return dataDir / "playerInfoT.dat"; }
  static void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(Storage::WriteFileAtomic(path, bytes));
  }
  static std::string FileBytes(const std::filesystem::path& path) { return Storage::ReadFile(path).value_or(""); }
  // A failed decode marks the test failed but carries on with a default record.
  static PlayerData Decode(const std::string& bytes) {
    std::string error;
    auto d = ReadPlayerData(bytes, &error);
    EXPECT_TRUE(d) << error;
    return d.value_or(PlayerData{});
  }
  // A record with levels 0 to wonLevels - 1 won and nothing else.
  static PlayerData Record(int wonLevels, int ancientUpdateCheck = 1) {
    PlayerData d;
    d.towersUsedToWin.assign(100, -1);
    // Record(3) gives 1, 1, 1, then 97 entries of -1; wonLevels must stay within 0 to 100.
    std::fill_n(d.towersUsedToWin.begin(), wonLevels, 1);
    d.strawberryGot = d.warpGot = d.easterGot = std::vector<int32_t>(100, -1);
    d.languageChosen = 2;
    d.ancientUpdateCheck = ancientUpdateCheck;
    return d;
  }

  // Counts lines, not occurrences, over all runs of the test.
  size_t Logged(const std::string& text) const {
    return static_cast<size_t>(
        std::count_if(logs.begin(), logs.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
  }

  std::filesystem::path root, dataDir;
  ProgressSettings settings;
  std::unique_ptr<World> world;
  std::vector<std::string> logs;
  int sink = 0;
};

}  // namespace sf::test
