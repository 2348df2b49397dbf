// `sparkfield render`: a PNG of the level after its moves, of the size asked for, with no display at all; a level
// link draws the same picture as its file; bad arguments and a level with errors say so.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/level_link.h"
#include "platform/content_error.h"
#include "platform/headless/headless_backend.h"
#include "support/program_run.h"

namespace sf {
namespace {

namespace fs = std::filesystem;

using Exit = test::ProgramExit;

// Runs `sparkfield ARGS` with no display to open a window on.
Exit Render(std::vector<std::string> args) {
  return test::RunProgram(SF_BINARY, std::move(args), "/dev/null", {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
}

SurfacePtr Load(const fs::path& png) {
  SurfacePtr s(IMG_Load(png.c_str()));
  return s ? SurfacePtr(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_RGBA32, 0)) : nullptr;
}

// Pixels that differ between two pictures of one size.
int Differing(SDL_Surface* a, SDL_Surface* b) {
  int n = 0;
  for (int y = 0; y < a->h; ++y) {
    const auto* p = static_cast<const uint32_t*>(a->pixels) + y * a->pitch / 4;
    const auto* q = static_cast<const uint32_t*>(b->pixels) + y * b->pitch / 4;
    for (int x = 0; x < a->w; ++x) n += p[x] != q[x];
  }
  return n;
}

class RenderCommand : public ::testing::Test {
 protected:
  fs::path dir = fs::path(::testing::TempDir()) / ("sparkfield_render_" + std::to_string(getpid()));
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }
};

TEST_F(RenderCommand, DrawsTheLevelAfterItsMovesWithoutADisplay) {
  const std::string level = std::string(SF_SOURCE_DIR) + "/levels/LVL3.lvl";
  const fs::path start = dir / "start.png", moved = dir / "moved.png", linked = dir / "linked.png";
  Exit r = Render({"render", level, start.string(), "--size", "640x360"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  r = Render({"render", "LVL3", moved.string(), "--moves", "4,0;3,0", "--size", "640x360"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::string text;
  ASSERT_FALSE(ReadContentFile(level, text));
  r = Render({"render", LevelLink::Make(text, "http://127.0.0.1:8000/"), linked.string(), "--moves", "4,0;3,0",
              "--size", "640x360"});
  ASSERT_EQ(r.status, 0) << r.err;

  SurfacePtr a = Load(start), b = Load(moved), c = Load(linked);
  ASSERT_TRUE(a && b && c);
  for (SDL_Surface* s : {a.get(), b.get(), c.get()}) {
    EXPECT_EQ(s->w, 640);
    EXPECT_EQ(s->h, 360);
  }
  // Two towers built and their power spread: a good part of the board looks different.
  EXPECT_GT(Differing(a.get(), b.get()), 640 * 360 / 50);
  EXPECT_EQ(Differing(b.get(), c.get()), 0) << "the link draws what its file draws";
}

TEST_F(RenderCommand, RefusesWhatItCannotDraw) {
  const fs::path broken = dir / "LVL3.lvl";
  std::ofstream(broken) << "level 4\n";
  const std::string out = (dir / "x.png").string();
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;  // the start of the message
  };
  const std::vector<Case> cases = {
      {{"render", "LVL3"}, 2, "sparkfield render: no OUT.png given"},
      {{"render", "LVL3", (dir / "none" / "x.png").string()}, 2, "sparkfield render: " + (dir / "none" / "x.png").string()},
      {{"render", "LVL3", out, "--moves", "9,9"}, 2, "sparkfield render: --moves: action 1 '9,9'"},
      {{"render", "LVL3", out, "--data-dir", dir.string()}, 2, "sparkfield: the render command does not take --data-dir"},
      {{"render", "NoSuchScene", out}, 2, "sparkfield render: no level file or scene named 'NoSuchScene'"},
      {{"render", broken.string(), out}, 1, broken.string() + ":1:1: the level has no board"},
      {{"render", "http://127.0.0.1:8000/#level=abc!", out}, 1, "level link: the level link is damaged"},
      {{"render", "LVL3", out, "--moves", "undo"}, 1, "sparkfield: render: action 1 'undo' could not run"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1] + (c.args.size() > 2 ? " " + c.args.back() : ""));
    const Exit r = Render(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
  }
  EXPECT_FALSE(fs::exists(out));
}

}  // namespace
}  // namespace sf
