// The window loop on SDL's dummy video driver (set by CTest): a frame that shows what is already on screen is not
// drawn again, and a change on screen is.
#include <gtest/gtest.h>

#include <SDL.h>

#include <regex>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#include "content/sprite_library.h"
#include "platform/camera.h"
#include "platform/debug.h"
#include "platform/render.h"
#include "platform/sdl/sdl_window.h"
#include "platform/world.h"

namespace sf {
namespace {

// Moves its node one step right every `every` frames.
struct StepRight : Behaviour {
  int every = 0, frame = 0;
  void Update() override {
    if (every > 0 && ++frame % every == 0) node()->SetLocalPosition(node()->localPosition() + Vec3{0.1f, 0, 0});
  }
};

int DrawnFrames(int moveEvery, int frames) {
#ifdef __SANITIZE_ADDRESS__
  // The system's video and GL libraries keep a few small allocations for good; they are not ours to free.
  __lsan::ScopedDisabler systemLibraries;
#endif
  SpriteLibrary sprites;
  sprites.LoadDirectory(std::string(SF_SOURCE_DIR) + "/assets/sprites");
  WindowBackend window(sprites);
  std::string error;
  if (!window.Open({320, 240, false}, &error)) return -1;
  std::vector<std::string> lines;
  const bool dev = Debug::development();
  Debug::SetDevelopment(true);
  Debug::SetStderr(false);
  const int sink = Debug::AddSink([&](LogLevel, const std::string& l) { lines.push_back(l); });
  {
    World world;
    world.CreateNode("camera")->AddComponent<Camera>();
    Node* tile = world.CreateNode("tile");
    tile->AddComponent<SpriteRenderer>()->sprite = "tile";
    tile->AddComponent<StepRight>()->every = moveEvery;
    window.Run(world, frames, {});
  }
  Debug::RemoveSink(sink);
  Debug::SetStderr(true);
  Debug::SetDevelopment(dev);
  const std::regex done(R"(Frames run (\d+), drawn (\d+))");
  for (const std::string& l : lines) {
    std::smatch m;
    if (std::regex_search(l, m, done)) return std::stoi(m[2]);
  }
  return -2;
}

TEST(WindowLoop, DrawsOnlyFramesThatChangeWhatIsShown) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video driver";
  SDL_Quit();
  // Still: the first frame and the last (for a screenshot). Moving every 5th frame: one frame in five more.
  EXPECT_EQ(DrawnFrames(0, 30), 2);
  EXPECT_EQ(DrawnFrames(5, 30), 2 + 30 / 5 - 1);
  EXPECT_EQ(DrawnFrames(1, 30), 30);
}

}  // namespace
}  // namespace sf

namespace sf {
namespace {

TEST(WindowSize, TheFirstWindowAndItsFrameFitTheUsableScreenInTheWantedShape) {
  const WindowBorders titleBar{37, 1, 1, 1};
  struct Case {
    WindowSize usable;
    WindowBorders borders;
    WindowSize expected;
  };
  const Case cases[] = {
      {{2560, 1400}, titleBar, {1280, 720}},  // room to spare: the size wanted
      {{1280, 720}, {}, {1280, 720}},          // no frame at all, exactly the room
      // A 1280 x 720 screen with a 32-pixel panel: 1278 x 650 of room, the height decides.
      {{1280, 688}, titleBar, {1155, 650}},
      {{1366, 728}, titleBar, {1226, 690}},  // a common laptop less its panel
      {{1024, 768}, titleBar, {1022, 574}},  // 4:3: the width decides
      {{200, 100}, titleBar, {320, 180}},    // never below the minimum
  };
  for (const Case& c : cases) {
    const WindowSize fit = FitWindowSize({1280, 720}, c.usable, c.borders);
    EXPECT_EQ(fit, c.expected) << c.usable.width << "x" << c.usable.height << " gave " << fit.width << "x"
                               << fit.height;
    if (c.usable.width >= 320 && c.usable.height >= 180) {
      EXPECT_LE(fit.width + c.borders.left + c.borders.right, c.usable.width);
      EXPECT_LE(fit.height + c.borders.top + c.borders.bottom, c.usable.height);
    }
  }
}

}  // namespace
}  // namespace sf
