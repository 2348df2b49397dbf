// What the solver's tests share: the game's content and levels read once, a level's turn model, and a headless game
// that plays the same level through the pointer (LevelRunner) and reads its board back as the model's state.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/level_runner.h"
#include "content/level_parser.h"
#include "content/play_scenes.h"
#include "flow/game_manager.h"
#include "platform/debug.h"
#include "platform/device.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/storage.h"
#include "platform/world.h"
#include "solver/board_capture.h"
#include "solver/level_model.h"
#include "solver/turn_model.h"

namespace sf::solver::test {

inline const std::filesystem::path& LevelsDir() {
  static const std::filesystem::path dir = std::filesystem::path(SF_SOURCE_DIR) / "levels";
  return dir;
}

// levels/game.json, towers.json and progress.json.
inline const PlayContent& Content() {
  static const PlayContent content = [] {
    std::vector<ContentError> errors;
    auto c = LoadPlayContent(LevelsDir(), &errors);
    for (const ContentError& e : errors) ADD_FAILURE() << e.ToString();
    return c ? *c : PlayContent{};
  }();
  return content;
}

// The scene names of the shipped level files, in file name order.
inline std::vector<std::string> ShippedLevels() {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(LevelsDir()))
    if (e.path().extension() == ".lvl") out.push_back(e.path().stem().string());
  std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  });
  return out;
}

// A level: its description and its model.
struct ModelLevel {
  std::shared_ptr<const LevelDescription> description;
  std::optional<LevelModel> model;
};

inline ModelLevel LoadModelLevel(const std::string& file, const std::string& text = {}) {
  ModelLevel out;
  LevelParseResult parsed = text.empty() ? LoadLevelFile(LevelsDir() / (file + ".lvl")) : ParseLevel(text, file + ".lvl");
  for (const ContentError& e : parsed.errors) ADD_FAILURE() << e.ToString();
  if (!parsed.ok()) return out;
  out.description = std::make_shared<const LevelDescription>(std::move(*parsed.level));
  std::string error;
  out.model = LevelModel::Build(*out.description, Content().kinds, &error);
  if (out.model) out.model->PlayBy(Content().game);
  else ADD_FAILURE() << file << ": " << error;
  return out;
}

// Keeps the log off standard error while it lives.
struct QuietLog {
  QuietLog() {
    Debug::SetDevelopment(true);
    Debug::SetStderr(false);
  }
  ~QuietLog() { Debug::SetStderr(true); }
};

// A folder of the test's own for the game's progress, removed afterwards.
struct ScratchDir {
  ScratchDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // By process too: the debug, sanitizer and release runs (and other checkouts) share the temporary folder.
    std::string name =
        "sparkfield_solver_" + std::to_string(getpid()) + "_" + std::string(info ? info->name() : "run");
    std::replace(name.begin(), name.end(), '/', '_');
    path = std::filesystem::path(::testing::TempDir()) / name;
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

// The full game, headless, with the shipped content and any levels a test adds.
class GameSide {
 public:
  explicit GameSide(std::shared_ptr<HintSource> hints = nullptr, PlatformKind platform = PlatformKind::Desktop) {
    world.storage() = Storage(scratch_.path, scratch_.path);
    world.prefs() = Prefs(world.storage().configPath() / "prefs.json");
    world.random().Seed(1);
    world.device().platform = platform;
    GameManager::IS_DEV = true;
    // The shipped level files are read once for every game the program makes.
    static const PlayContent shipped = [] {
      PlayContent content = Content();
      content.levels = ReadLevelFiles(LevelsDir());
      return content;
    }();
    RegisterPlayScenes(world, shipped, LevelsDir(), std::move(hints));
  }

  void AddLevel(const std::string& scene, std::shared_ptr<const LevelDescription> level) {
    RegisterPlayLevel(world, scene, std::move(level), Content().kinds);
  }

  // Opens a level and waits until its first tower can be taken.
  bool Open(const std::string& scene, std::string* error) {
    world.scenes().LoadScene(scene);
    runner.Step();
    return runner.WaitForLevel(error) && runner.Settle(error);
  }

  // Plays one action of `sparkfield run`'s syntax and waits for the board to settle.
  bool Do(const std::string& action, std::string* error) {
    auto parsed = ParseRunActions(action, error);
    if (!parsed) return false;
    for (const RunAction& a : *parsed)
      if (!runner.Perform(a, error)) return false;
    return runner.Settle(error);
  }

  std::optional<BoardState> Board(const LevelModel& level, std::string* error) const {
    GameManager* gm = GameManager::instance.get();
    if (!gm) {
      if (error) *error = "no game manager";
      return std::nullopt;
    }
    return CaptureBoard(level, *gm, error);
  }

 private:
  QuietLog quiet_;
  ScratchDir scratch_;

 public:
  World world;
  LevelRunner runner{world};
};

}  // namespace sf::solver::test
