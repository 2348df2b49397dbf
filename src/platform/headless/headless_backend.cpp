/*
 * Runs a world without a window: Step feeds scripted keys and advances one fixed frame, and
 * RenderFrame draws the world's current state into a memory surface that SaveFramePng writes out.
 * Drawing does not advance the world, so a caller steps first and renders after.
 */
#include "platform/headless/headless_backend.h"


#include <algorithm>

#include "platform/audio.h"
#include "platform/device.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/world.h"

namespace sf {

namespace {
constexpr int kMaxSide = 16384;
}

SurfacePtr RenderFrame(const World& world, const PictureSource& pictures, int width, int height, std::string* error) {
  auto fail = [&](std::string what) {
    if (error) *error = std::move(what);
    return SurfacePtr();
  };
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
    return fail("a frame is 1 to " + std::to_string(kMaxSide) + " pixels on each side, not " + std::to_string(width) +
                "x" + std::to_string(height));
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
  if (!surface) return fail(std::string("cannot make a surface: ") + SDL_GetError());
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface.get());
  if (!renderer) return fail(std::string("cannot make a software renderer: ") + SDL_GetError());
  {
    // The inner block ends the FrameRenderer's life before the SDL renderer it draws with is
    // destroyed.
    FrameRenderer frame(renderer, pictures);
    frame.Draw(world);
    // SDL may queue draw commands; presenting flushes them into the surface's pixels.
    SDL_RenderPresent(renderer);
  }
  SDL_DestroyRenderer(renderer);
  return surface;
}

bool SaveFramePng(const World& world, const PictureSource& pictures, const std::filesystem::path& path, int width,
                  int height, std::string* error) {
  SurfacePtr surface = RenderFrame(world, pictures, width, height, error);
  return surface && SaveSurfacePng(surface.get(), path, error);
}

void HeadlessBackend::Attach(World& world) { world.SetAudioBackend(MakeNullAudioBackend()); }

void HeadlessBackend::PressKeys(World& world, const std::vector<Key>& keys, float hold) {
  const double now = world.time();
  for (Key k : keys) keyScript_.push_back({now, k, true});
  // A hold shorter than a frame is raised to one frame, so press and release do not fall in the
  // same Step. The 1e-6 keeps rounding in the world's time from delaying the release by a frame.
  for (Key k : keys) keyScript_.push_back({now + std::max(hold, kFrameTime) - 1e-6, k, false});
}

void HeadlessBackend::Step(World& world) {
  // In script order, so a release never overtakes its own press.
  Input& in = world.input();
  size_t fed = 0;
  // Stops at the first entry not yet due, so later entries wait behind it.
  while (fed < keyScript_.size() && keyScript_[fed].at <= world.time()) {
    const ScriptedKey& k = keyScript_[fed++];
    if (k.down) in.PressKey(k.key);
    else in.ReleaseKey(k.key);
  }
  keyScript_.erase(keyScript_.begin(), keyScript_.begin() + static_cast<long>(fed));
  world.Step(kFrameTime);
}

int HeadlessBackend::Run(World& world, int frames) {
  int run = 0;
  // Zero or negative frames means run until quit is requested; a request already pending gives 0
  // frames.
  while ((frames <= 0 || run < frames) && !world.device().quitRequested) {
    Step(world);
    ++run;
  }
  return run;
}

}  // namespace sf
