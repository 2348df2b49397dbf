// The demo scene drawn headless into a PNG, through the library and through the program itself.
#include <gtest/gtest.h>

#include <SDL_image.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <set>

#include "app/demo_scene.h"
#include "content/sprite_library.h"
#include "pixels.h"
#include "platform/camera.h"
#include "platform/device.h"
#include "platform/headless/headless_backend.h"
#include "platform/node.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/storage.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace sf {
namespace {

using test::Pixel;
using test::PixelAt;

// Draws the demo scene without a window and checks the PNG that comes out, first by calling the
// backend directly and then by starting the built program through the shell. The expected tile and
// background colours are read from the loaded sprites and the camera, so the checks follow changes
// to the art. In the library tests the backend is attached to the world first, then the scene is
// registered and loaded, and after that frames are run. Output goes to the temp directory under
// names carrying the process id, so test processes running side by side don't overwrite each
// other.
std::filesystem::path TempPath(const std::string& name) {
  return std::filesystem::temp_directory_path() / ("sf_" + std::to_string(::getpid()) + "_" + name);
}

// Gives null when the file can't be read or decoded, which callers turn into a fatal failure. The
// conversion is needed because PixelAt reads four bytes per pixel in r, g, b, a order, and a PNG
// may load in another layout.
SurfacePtr LoadRgba(const std::filesystem::path& path) {
  SurfacePtr loaded(IMG_Load(path.c_str()));
  if (!loaded) return nullptr;
  return SurfacePtr(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

struct HeadlessDemoTest : ::testing::Test {
  SpriteLibrary sprites;
  void SetUp() override {
    const auto errors = sprites.LoadDirectory(std::filesystem::path(SF_SOURCE_DIR) / "assets" / "sprites");
    // A fatal failure in SetUp keeps the test body from running, so the bodies may use the sprites
    // without checking. The message is evaluated only when the list is not empty, so front() has
    // an element.
    ASSERT_TRUE(errors.empty()) << errors.front().ToString();
  }
};

TEST_F(HeadlessDemoTest, ThePngShowsTheBoardTheBackgroundAndTextInEveryScript) {
  World world;
  HeadlessBackend backend(sprites);
  backend.Attach(world);
  RegisterDemoScene(world);
  world.scenes().LoadScene(kDemoScene);
  EXPECT_EQ(backend.Run(world, 30), 30);
  EXPECT_NEAR(world.time(), 0.5, 1e-4);  // frames of exactly 1/60 s

  const auto path = TempPath("demo.png");
  std::string error;
  ASSERT_TRUE(backend.SaveFramePng(world, path, 960, 540, &error)) << error;
  SurfacePtr png = LoadRgba(path);
  ASSERT_TRUE(png);
  EXPECT_EQ(png->w, 960);
  EXPECT_EQ(png->h, 540);
  std::filesystem::remove(path);

  // Built for the same 960 by 540 as the saved picture; with another size the world points below
  // would map to the wrong pixels.
  const CameraView view = CameraView::Of(world, 960, 540);
  const Color bg = world.mainCamera()->background;
  // Rounded, not cut off, because the comparison below allows a tolerance of 0: a channel of 0.5
  // gives 127.5 and so 128.
  const Pixel background{int(std::lround(bg.r * 255)), int(std::lround(bg.g * 255)), int(std::lround(bg.b * 255))};
  std::set<std::tuple<int, int, int>> tileColours;
  const Picture* tile = sprites.FindPicture("tile");
  // Only opaque pixels count, since translucent ones are blended with whatever lies behind them
  // and have no fixed colour.
  for (size_t i = 0; i + 3 < tile->rgba.size(); i += 4)
    if (tile->rgba[i + 3] == 255) tileColours.insert({tile->rgba[i], tile->rgba[i + 1], tile->rgba[i + 2]});

  // Every tile shows tile pixels across its face (sampled on a grid inside its cell).
  const auto tiles = world.Find("Board")->children();
  ASSERT_EQ(tiles.size(), 20u);
  for (Node* t : tiles) {
    SCOPED_TRACE(t->name());
    // Nine samples a tile, each of which must equal one of the sprite's opaque colours exactly.
    for (float dx : {-0.5f, 0.0f, 0.5f})
      for (float dy : {-0.5f, 0.0f, 0.5f}) {
        const Vec2 p = view.ToPixels(t->position() + Vec3{dx, dy, 0});
        const Pixel px = PixelAt(png.get(), int(p.x), int(p.y));
        EXPECT_TRUE(tileColours.count({px.r, px.g, px.b})) << px << " at " << p.x << "," << p.y;
      }
  }
  // The background everywhere away from the board and the texts.
  for (Vec3 w : {Vec3{-6, 0, 0}, Vec3{0, 2.85f, 0}, Vec3{-7.5f, -4, 0}, Vec3{7.5f, 4.2f, 0}, Vec3{3.2f, -3, 0}}) {
    const Vec2 p = view.ToPixels(w);
    EXPECT_TRUE(PixelAt(png.get(), int(p.x), int(p.y)).Near(background, 0)) << w.x << "," << w.y;
  }
  // Each language's line has ink inside its own rectangle.
  for (const char* language : {"English", "Russian", "Arabic", "Hindi", "Chinese", "Japanese", "Korean"}) {
    SCOPED_TRACE(language);
    Node* n = world.Find(std::string("Text ") + language);
    ASSERT_NE(n, nullptr);
    const Rect r = n->GetComponent<Text>()->WorldRect();
    // World y grows upwards and pixel y downwards, so the rectangle's top edge, r.y + r.h, gives
    // the smaller pixel row and a is the top left corner.
    const Vec2 a = view.ToPixels({r.x, r.y + r.h, 0}), b = view.ToPixels({r.x + r.w, r.y, 0});
    int ink = 0;
    for (int y = int(a.y) + 1; y < int(b.y); ++y)
      for (int x = int(a.x); x < int(b.x); ++x)
        if (PixelAt(png.get(), x, y).r > 150) ++ink;
    EXPECT_GT(ink, 40);
  }
}

TEST_F(HeadlessDemoTest, BadFrameSizesAndPathsAreRefusedWithAReason) {
  World world;
  std::string error;
  // An empty world is enough here: the refusals concern the size and the path. The messages must
  // quote the offending value, the size as width x height.
  EXPECT_FALSE(SaveFramePng(world, sprites, TempPath("zero.png"), 0, 100, &error));
  EXPECT_NE(error.find("0x100"), std::string::npos) << error;
  EXPECT_FALSE(SaveFramePng(world, sprites, "/nonexistent-folder/x.png", 10, 10, &error));
  EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos) << error;
}

TEST_F(HeadlessDemoTest, EscapeQuitsTheDemo) {
  World world;
  HeadlessBackend backend(sprites);
  backend.Attach(world);
  RegisterDemoScene(world);
  world.scenes().LoadScene(kDemoScene);
  // A scene load is carried out at the end of a step, so the scene is in place only after this
  // one, and Escape is pressed then.
  backend.Step(world);
  world.input().PressKey(Key::Escape);
  // With no frame limit, only the quit request ends the run, so a demo that ignored Escape would
  // hang here and not fail.
  EXPECT_EQ(backend.Run(world, 0), 1);  // a run without a frame limit ends when the world asks to quit
  EXPECT_TRUE(world.device().quitRequested);
}

// The program, as a player or a script starts it.
int RunProgram(const std::string& args, std::string* errors) {
  const auto err = TempPath("stderr.txt");
  // std::system hands back only a status, so stderr is caught in a file. The arguments reach the
  // shell as they are; paths in them must need no quoting.
  const std::string cmd = std::string(SF_BINARY) + " " + args + " 2>" + err.string();
  const int status = std::system(cmd.c_str());
  if (errors) *errors = Storage::ReadFile(err).value_or("");
  std::filesystem::remove(err);
  // The status packs the exit code with other bits and has to be unpacked. -1 can't be mistaken
  // for an exit code, which lies between 0 and 255.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(HeadlessDemoTest, TheProgramWritesTheLastHeadlessFrame) {
  const auto png = TempPath("program.png");
  const auto data = TempPath("data");
  std::string errors;
  ASSERT_EQ(RunProgram("--headless --frames 30 --seed 3 --data-dir " + data.string() + " --screenshot " + png.string(),
                       &errors),
            0)
      << errors;
  SurfacePtr s = LoadRgba(png);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->w, 1280);
  EXPECT_EQ(s->h, 720);
  std::filesystem::remove(png);

  // The frame itself can be drawn but not saved: the program must then exit with 2 and name the
  // option together with its path on stderr.
  EXPECT_EQ(RunProgram("--headless --frames 1 --data-dir " + data.string() + " --screenshot /nonexistent-folder/x.png",
                       &errors),
            2);
  EXPECT_NE(errors.find("--screenshot /nonexistent-folder/x.png"), std::string::npos) << errors;
  std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace sf
