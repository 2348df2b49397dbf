// A sync round against a WebDAV server on this machine (Debian's Apache with mod_dav, started here as the tests
// start it): a round that finds nothing new (one GET) and one that brings a new find (GET and a guarded PUT), timed
// on the thread that runs them, as the game's sync worker does. And what the sync adds to the game's first frame:
// its first poll, which only hands a snapshot to the worker. The target is under 50 ms of the worker's thread a round
// and nothing a player could notice in the first frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "../tests/support/webdav_server.h"
#include "platform/world.h"
#include "platform/node.h"
#include "platform/storage.h"
#include "store/progress_merge.h"
#include "store/progress_sync.h"
#include "store/save_control.h"
#include "store/webdav_place.h"

namespace {

struct Server {
  std::filesystem::path root;
  sf::test::ApacheDav dav;
  bool ok = false;
  Server() {
    char pattern[] = "/tmp/sparkfield-bench-dav-XXXXXX";
    if (!mkdtemp(pattern)) return;
    root = pattern;
    std::string error;
    ok = dav.Start(root / "server", &error);
    if (!ok) std::fprintf(stderr, "bench: %s\n", error.c_str());
  }
  ~Server() {
    dav.Stop();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
};

Server& TheServer() {
  static Server server;
  return server;
}

sf::WebDavPlace Place() {
  return sf::WebDavPlace({TheServer().dav.url(), sf::test::ApacheDav::kUser, sf::test::ApacheDav::kPassword, "", false});
}

void BM_SyncRoundNothingNew(benchmark::State& state) {
  if (!TheServer().ok) return state.SkipWithError("no WebDAV server");
  sf::WebDavPlace place = Place();
  sf::ProgressRecord local = sf::ProgressRecord::Empty();
  local.List(0)[0] = 1;
  auto first = sf::RunSyncRound(place, local);
  if (!first.ok) return state.SkipWithError(first.reason.c_str());
  local = *first.merged;
  for (auto _ : state) {
    auto o = sf::RunSyncRound(place, local);
    if (!o.ok) return state.SkipWithError(o.reason.c_str());
  }
}
BENCHMARK(BM_SyncRoundNothingNew)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_SyncRoundWithANewFind(benchmark::State& state) {
  if (!TheServer().ok) return state.SkipWithError("no WebDAV server");
  sf::WebDavPlace place = Place();
  sf::ProgressRecord local = sf::ProgressRecord::Empty();
  int entry = 0;
  for (auto _ : state) {
    const sf::ProgressRecord before = local;
    local.List(entry % 4)[(entry / 4) % 100] = 1 + entry / 400;
    ++entry;
    local.StampChangesSince(before, sf::WallClockMs());
    auto o = sf::RunSyncRound(place, local);
    if (!o.ok) return state.SkipWithError(o.reason.c_str());
    local = sf::MergeProgress(local, *o.merged);
  }
}
BENCHMARK(BM_SyncRoundWithANewFind)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The frame's share: the first poll of a game with sync set up (a snapshot of the progress handed over).
void BM_FirstPoll(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / "sparkfield-bench-poll";
  std::filesystem::create_directories(dir / "Synced");
  sf::World world;
  world.storage() = sf::Storage(dir, dir);
  sf::ProgressSettings settings;
  settings.saveVersion = "B";
  sf::SaveControl* store = world.CreateNode("SaveControl")->AddComponent<sf::SaveControl>(settings);
  store->Load();
  for (auto _ : state) {
    state.PauseTiming();
    auto sync = std::make_unique<sf::ProgressSync>(dir, (dir / "Synced").string());
    state.ResumeTiming();
    sync->Poll(*store, world.device());
    state.PauseTiming();
    sync.reset();
    state.ResumeTiming();
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_FirstPoll)->Unit(benchmark::kMicrosecond);

}  // namespace
