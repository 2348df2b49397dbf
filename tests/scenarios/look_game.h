// The game as the player sees it, headless: the shipped art, animation sets, templates and level files, a screen of a
// chosen size, frames of 1/60 s driven through the pointer by a LevelRunner, and every frame's draw list at hand.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/level_runner.h"
#include "board/tileset.h"
#include "content/animation_set.h"
#include "content/play_scenes.h"
#include "content/sprite_animator.h"
#include "content/sprite_library.h"
#include "flow/game_manager.h"
#include "placement/event_trigger_proxy.h"
#include "platform/debug.h"
#include "platform/device.h"
#include "platform/draw_list.h"
#include "platform/headless/headless_backend.h"
#include "platform/node.h"
#include "platform/scene.h"
#include "platform/sdl/text_renderer.h"
#include "platform/storage.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "presentation/year_splash_script.h"
#include "support/test_support.h"

namespace sf::test {

// The shipped sprites and animation sets, loaded once for the whole program.
struct ShippedArt {
  SpriteLibrary sprites;
  std::shared_ptr<AnimationLibrary> animations = std::make_shared<AnimationLibrary>();
  static const ShippedArt& Get() {
    static const ShippedArt art = [] {
      ShippedArt a;
      const auto assets = std::filesystem::path(SF_SOURCE_DIR) / "assets";
      for (const ContentError& e : a.sprites.LoadDirectory(assets / "sprites")) ADD_FAILURE() << e.ToString();
      for (const ContentError& e : a.animations->LoadDirectory(assets / "animations", &a.sprites))
        ADD_FAILURE() << e.ToString();
      return a;
    }();
    return art;
  }
};

// The desktop's text drawer over a small software target, to ask the fonts about glyphs and sizes.
struct Fonts {
  SurfacePtr target{SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32)};
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target.get());
  TextRenderer text{renderer};
  ~Fonts() { SDL_DestroyRenderer(renderer); }

  // The world size of a label's text as drawn (every line, in its fonts), to hold against the label's box.
  Vec2 DrawnSize(const Text& label) {
    constexpr int kLine = 64;  // pixels a line, measured large and scaled down
    const TextBlock* block = text.Get(label.text(), kLine, label.align, label.rightToLeft, 0);
    if (!block) return {0, 0};
    const float perPixel = label.fontSize * std::fabs(label.node()->lossyScale().y) / kLine;
    return {static_cast<float>(block->width) * perPixel, static_cast<float>(block->height) * perPixel};
  }
};

class LookGame {
  QuietLog quiet_;

 public:
  const ShippedArt& art = ShippedArt::Get();
  World world;
  HeadlessBackend backend{art.sprites};
  std::filesystem::path dataDir;
  std::unique_ptr<LevelRunner> runner;

  LookGame(int width, int height, PlatformKind platform = PlatformKind::Desktop,
           std::shared_ptr<HintSource> hints = nullptr) {
    Debug::SetDevelopment(true);
    dataDir = FreshTestDir("_" + std::to_string(width) + "x" + std::to_string(height));
    world.storage() = Storage(dataDir, dataDir);
    world.device().platform = platform;
    world.device().SetScreenSize(width, height);
    world.random().Seed(1);
    backend.Attach(world);
    runner = std::make_unique<LevelRunner>(world);
    AttachSpriteAnimators(world, art.animations);
    const auto levels = std::filesystem::path(SF_SOURCE_DIR) / "levels";
    std::vector<ContentError> errors;
    const auto content = LoadPlayContent(levels, &errors);
    if (!content) {
      ADD_FAILURE() << (errors.empty() ? "no content" : errors.front().ToString());
      return;
    }
    GameManager::IS_DEV = true;
    RegisterPlayScenes(world, *content, levels, std::move(hints));
  }
  ~LookGame() { std::filesystem::remove_all(dataDir); }

  // Loads a level scene and plays until the first tower waits on the open gate and the title has gone.
  bool Open(const std::string& scene) {
    world.scenes().LoadScene(scene);
    runner->Step();
    std::string error;
    if (!runner->WaitForLevel(&error)) return false;
    for (int i = 0; i < 60 * 10 && !(runner->GateOpen() && !Title()); ++i) runner->Step();
    return runner->GateOpen();
  }

  // The year title over the level at its start lives for its first 3.8 s.
  bool Title() { return world.FindObjectOfType<YearSplashScript>(true) != nullptr; }

  // Presses the gate and carries its tower over the middle of cell (x, y) without letting go.
  void Carry(int x, int y) {
    EventTriggerProxy* gate = GameManager::instance->towerButton.get();
    const Vec2 start = runner->ScreenOf(gate->node()->position());
    const Vec2 end = runner->ScreenOf(Tileset::CellCentre(x, y));
    runner->PointerDown(start);
    runner->Step();
    for (int i = 1; i <= 12; ++i) {
      runner->PointerMove(start + (end - start) * (static_cast<float>(i) / 12));
      runner->Step();
    }
  }
  void Release(int x, int y) {
    runner->PointerUp(runner->ScreenOf(Tileset::CellCentre(x, y)));
    runner->Step();
  }

  // Steps until `done` holds (at most `seconds`); true when it held.
  template <class F>
  bool StepUntil(F done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) runner->Step();
    return done();
  }

  // Plays `sparkfield run` actions ("ui:MenuTab;ui:LevelsButton") and waits for the board to settle.
  void Do(const std::string& actions) {
    std::string error;
    auto parsed = ParseRunActions(actions, &error);
    ASSERT_TRUE(parsed) << error;
    for (const RunAction& a : *parsed) ASSERT_TRUE(runner->Perform(a, &error)) << a.text << ": " << error;
    ASSERT_TRUE(runner->Settle(&error)) << error;
  }

  DrawList Drawn() const { return BuildDrawList(world); }
  bool SavePng(const std::filesystem::path& path, std::string* error) {
    return backend.SaveFramePng(world, path, world.device().screenWidth, world.device().screenHeight, error);
  }
};

}  // namespace sf::test
