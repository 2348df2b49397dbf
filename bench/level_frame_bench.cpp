// What a frame of level 0 costs on one core: the game's own frame (rules, routines, tweens, animation) plus building
// the draw list, while the level idles and while a tower's cascade plays. Drawing pixels is the window's business.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/level_runner.h"
#include "content/animation_set.h"
#include "content/play_scenes.h"
#include "content/sprite_animator.h"
#include "content/sprite_library.h"
#include "flow/game_manager.h"
#include "platform/debug.h"
#include "platform/draw_list.h"
#include "platform/storage.h"
#include "platform/world.h"

namespace {

const std::filesystem::path kRoot = SF_SOURCE_DIR;

struct Level0 {
  sf::SpriteLibrary sprites;
  std::shared_ptr<sf::AnimationLibrary> animations = std::make_shared<sf::AnimationLibrary>();
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "sparkfield_bench";
  std::unique_ptr<sf::World> world;
  std::unique_ptr<sf::LevelRunner> runner;

  Level0() {
    sf::Debug::SetDevelopment(false);
    sprites.LoadDirectory(kRoot / "assets/sprites");
    animations->LoadDirectory(kRoot / "assets/animations", &sprites);
    std::filesystem::create_directories(dir);
    world = std::make_unique<sf::World>();
    world->storage() = sf::Storage(dir, dir);
    sf::AttachSpriteAnimators(*world, animations);
    std::vector<sf::ContentError> errors;
    auto content = sf::LoadPlayContent(kRoot / "levels", &errors);
    sf::GameManager::IS_DEV = true;
    sf::RegisterPlayScenes(*world, *content, kRoot / "levels");
    world->scenes().LoadScene("LVL0");
    runner = std::make_unique<sf::LevelRunner>(*world);
    std::string error;
    runner->WaitForLevel(&error);
    runner->StepSeconds(4);  // the queue hands out its first tower
  }
  ~Level0() {
    runner.reset();
    world.reset();
    std::filesystem::remove_all(dir);
  }
  void Frame() {
    world->Step(1.0f / 60);
    benchmark::DoNotOptimize(sf::BuildDrawList(*world));
  }
};

void BM_Level0IdleFrame(benchmark::State& state) {
  Level0 level;
  for (auto _ : state) level.Frame();
}
BENCHMARK(BM_Level0IdleFrame)->Unit(benchmark::kMicrosecond);

// One turn: the tower is dropped on (2,1), its cascade plays and the level is taken back; time per frame.
sf::RunAction Action(sf::RunAction::Kind kind, int x = 0, int y = 0) {
  sf::RunAction a;
  a.kind = kind;
  a.x = x;
  a.y = y;
  return a;
}

void BM_Level0CascadeFrame(benchmark::State& state) {
  Level0 level;
  std::string error;
  int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    level.runner->Perform(Action(sf::RunAction::Kind::Cell, 2, 1), &error);
    state.ResumeTiming();
    for (int i = 0; i < 60; ++i) level.Frame();  // the cascade and its effects play within a second
    frames += 60;
    state.PauseTiming();
    level.runner->Perform(Action(sf::RunAction::Kind::Undo), &error);
    level.runner->Settle(&error);
    state.ResumeTiming();
  }
  state.counters["frame"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Level0CascadeFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
