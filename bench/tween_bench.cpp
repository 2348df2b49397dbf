// Frame cost of the engine layer under a busy level's load: 200 running tweens, 500 sprites and 100 routines.
// The target is under 0.5 ms a frame. Run by hand: build/release-bench/bench_tween_bench
#include <benchmark/benchmark.h>

#include "platform/node.h"
#include "platform/render.h"
#include "platform/routine.h"
#include "platform/tween.h"
#include "platform/world.h"

namespace sf {
namespace {

struct Ticker : Behaviour {
  int ticks = 0;
  void Start() override {
    for (int i = 0; i < 10; ++i) StartRoutine(Tick(0.05f + 0.01f * i));
  }
  Routine Tick(float every) {
    for (;;) {
      ++ticks;
      co_await Wait(every);
    }
  }
};

void Populate(World& world, int tweens) {
  std::vector<Node*> sprites;
  for (int i = 0; i < 500; ++i) {
    Node* n = world.CreateNode("sprite");
    n->AddComponent<SpriteRenderer>();
    sprites.push_back(n);
  }
  for (int i = 0; i < 10; ++i) world.CreateNode("ticker")->AddComponent<Ticker>();
  Tweens& tw = world.tweens();
  for (int i = 0; i < tweens; ++i) {
    Node* n = sprites[static_cast<size_t>(i)];
    switch (i % 4) {
      case 0: tw.LocalMove(n, {1, 2, 0}, 0.5f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine); break;
      case 1: tw.Fade(n->GetComponent<SpriteRenderer>(), 0, 0.7f).SetLoops(-1, LoopType::Yoyo); break;
      case 2: tw.PunchScale(n, {0.2f, 0.2f, 0}, 0.4f).SetLoops(-1); break;
      default: {
        Sequence s = tw.Sequence();
        s.Append(tw.LocalMoveX(n, 1, 0.3f)).Join(tw.ScaleY(n, 2, 0.2f)).AppendInterval(0.1f).AppendCallback([] {});
        s.SetLoops(-1);
      }
    }
  }
}

void BM_BusyFrame(benchmark::State& state) {
  World world;
  Populate(world, static_cast<int>(state.range(0)));
  world.Step(1.0f / 60);
  for (auto _ : state) world.Step(1.0f / 60);
  state.counters["tweens"] = world.tweens().ActiveCount();
}
BENCHMARK(BM_BusyFrame)->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond);

// Short effects made and finished all the time: slots are reused, so a steady frame allocates nothing new.
void BM_TweenChurn(benchmark::State& state) {
  World world;
  Node* n = world.CreateNode("n");
  Tweens& tw = world.tweens();
  for (auto _ : state) {
    for (int i = 0; i < 10; ++i) tw.LocalMoveY(n, 1, 0.1f).OnComplete([] {});
    world.Step(1.0f / 60);
  }
}
BENCHMARK(BM_TweenChurn)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sf
