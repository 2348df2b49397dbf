// What particles cost a frame on the game's side: stepping a system that keeps N particles in flight and putting
// them in the frame's draw list. The target is well under 0.1 ms a frame for a few hundred.
// Run by hand: build/bench/bench_particle_bench
#include <benchmark/benchmark.h>

#include "platform/draw_list.h"
#include "platform/node.h"
#include "platform/particle_system.h"
#include "platform/world.h"

namespace sf {
namespace {

ParticleSystem* Sustained(World& world, int count, float stepRate) {
  world.BeginBatch();
  ParticleSystem* p = world.CreateNode("sparks")->AddComponent<ParticleSystem>();
  p->sprite = "spark";
  p->frames = 4;
  p->loop = true;
  p->burstCount = count;
  p->rate = static_cast<float>(count);  // one second of life each: the count stays steady
  p->lifetimeMin = p->lifetimeMax = 1;
  p->maxParticles = count;
  p->gravity = 0.5f;
  p->drag = 0.2f;
  p->spinMin = -90;
  p->spinMax = 90;
  p->stepRate = stepRate;
  world.EndBatch();
  p->Play();
  for (int i = 0; i < 120; ++i) world.Step(1.0f / 60);
  return p;
}

void BM_ParticleFrame(benchmark::State& state) {
  World world;
  ParticleSystem* p = Sustained(world, static_cast<int>(state.range(0)), static_cast<float>(state.range(1)));
  size_t drawn = 0;
  for (auto _ : state) {
    world.Step(1.0f / 60);
    DrawList list = BuildDrawList(world);
    drawn = list.empty() ? 0 : list.front().particles.size();
    benchmark::DoNotOptimize(list);
  }
  state.counters["particles"] = static_cast<double>(p->liveCount());
  state.counters["drawn"] = static_cast<double>(drawn);
}
// Every frame, and an ambient system stepping 12 times a second.
BENCHMARK(BM_ParticleFrame)
    ->Args({100, 0})
    ->Args({300, 0})
    ->Args({1000, 0})
    ->Args({300, 12})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sf
