// What drawing a frame costs: building the draw list of a busy scene, and drawing the demo scene in software.
#include <benchmark/benchmark.h>

#include "app/demo_scene.h"
#include "content/sprite_library.h"
#include "platform/draw_list.h"
#include "platform/headless/headless_backend.h"
#include "platform/node.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace {

// A board's worth of nodes several times over: 500 sprites and 50 labels under a few parents.
void BM_BuildDrawList(benchmark::State& state) {
  sf::World world;
  for (int p = 0; p < 10; ++p) {
    sf::Node* parent = world.CreateNode("group");
    for (int i = 0; i < 50; ++i) {
      auto* r = world.CreateNode("sprite", parent)->AddComponent<sf::SpriteRenderer>();
      r->sprite = "tile";
      r->order = i % 7;
      r->layer = static_cast<sf::DrawLayer>(i % 6);
    }
    for (int i = 0; i < 5; ++i) world.CreateNode("label", parent)->AddComponent<sf::Text>()->SetText("Reset progress");
  }
  for (auto _ : state) benchmark::DoNotOptimize(sf::BuildDrawList(world));
}
BENCHMARK(BM_BuildDrawList);

void BM_DemoFrameInSoftware(benchmark::State& state) {
  sf::SpriteLibrary sprites;
  sprites.LoadDirectory(std::string(SF_SOURCE_DIR) + "/assets/sprites");
  sf::World world;
  sf::HeadlessBackend backend(sprites);
  backend.Attach(world);
  sf::RegisterDemoScene(world);
  world.scenes().LoadScene(sf::kDemoScene);
  backend.Step(world);
  for (auto _ : state) benchmark::DoNotOptimize(sf::RenderFrame(world, sprites, 1280, 720));
}
BENCHMARK(BM_DemoFrameInSoftware)->Unit(benchmark::kMillisecond);

}  // namespace
