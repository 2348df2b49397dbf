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

// A window drawing the shipped art, for as long as it lives.
struct ArtWindow {
#ifdef __SANITIZE_ADDRESS__
  // The system's video and GL libraries keep a few small allocations for good; they are not ours to free.
  __lsan::ScopedDisabler systemLibraries;
#endif
  SpriteLibrary sprites;
  WindowBackend window{sprites};
  ArtWindow() { sprites.LoadDirectory(std::string(SF_SOURCE_DIR) + "/assets/sprites"); }
};

int DrawnFrames(int moveEvery, int frames) {
  ArtWindow art;
  WindowBackend& window = art.window;
  std::string error;
  if (!window.Open({320, 240, false, RendererKind::Automatic, {}}, &error)) return -1;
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

#include <SDL_image.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "pixels.h"
#include "platform/headless/headless_backend.h"
#include "platform/sdl/renderer_choice.h"

extern char** environ;

namespace sf {
namespace {

TEST(RendererChoice, TheEnvironmentAndTheMachineDecideBetweenGpuAndSoftware) {
  EXPECT_EQ(ParseRendererKind("software"), RendererKind::Software);
  EXPECT_EQ(ParseRendererKind("GPU"), RendererKind::Gpu);
  EXPECT_EQ(ParseRendererKind("auto"), RendererKind::Automatic);
  EXPECT_EQ(ParseRendererKind(""), RendererKind::Automatic);
  EXPECT_EQ(ParseRendererKind("vulkan"), std::nullopt);

  EXPECT_EQ(GuessRenderer(true, nullptr), RendererKind::Gpu);
  EXPECT_EQ(GuessRenderer(false, nullptr), RendererKind::Software);
  EXPECT_EQ(GuessRenderer(true, "1"), RendererKind::Software);
  EXPECT_EQ(GuessRenderer(true, "true"), RendererKind::Software);
  EXPECT_EQ(GuessRenderer(true, "0"), RendererKind::Gpu);
  EXPECT_EQ(GuessRenderer(true, "FALSE"), RendererKind::Gpu);
  EXPECT_EQ(GuessRenderer(true, ""), RendererKind::Gpu);

  const struct {
    const char* glRenderer;
    bool software;
  } names[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      // Mesa names the LLVM that real AMD GPUs compile shaders with too.
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
      {"", false},
  };
  for (const auto& n : names) EXPECT_EQ(IsSoftwareGl(n.glRenderer), n.software) << n.glRenderer;
}

TEST(RendererChoice, ARenderNodeThisProcessCanOpenIsAGpu) {
  const auto dir = std::filesystem::temp_directory_path() / ("sf-dri-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  EXPECT_FALSE(HasGpuRenderNode(dir)) << "no folder at all";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "card0").put('x');  // a display controller alone renders nothing
  EXPECT_FALSE(HasGpuRenderNode(dir));
  std::ofstream(dir / "renderD128").put('x');
  EXPECT_TRUE(HasGpuRenderNode(dir));
  std::filesystem::remove_all(dir);
}

// A private X server for the test's windows, when Xvfb is installed; DISPLAY and the video driver point at it while
// it lives.
class PrivateDisplay {
 public:
  PrivateDisplay() {
    int fds[2];
    if (::pipe(fds) != 0) return;
    const std::string fd = std::to_string(fds[1]);
    const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const bool spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    std::string number;
    char c = 0;
    while (spawned && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (!spawned) pid_ = 0;
    if (number.empty()) return;
    Save("DISPLAY", ":" + number);
    Save("SDL_VIDEODRIVER", "x11");
  }
  ~PrivateDisplay() {
    for (const auto& [name, value] : saved_) {
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  bool ready() const { return !saved_.empty(); }

 private:
  void Save(const std::string& name, const std::string& value) {
    const char* was = std::getenv(name.c_str());
    saved_.emplace_back(name, was ? std::optional<std::string>(was) : std::nullopt);
    ::setenv(name.c_str(), value.c_str(), 1);
  }
  pid_t pid_ = 0;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// One still frame of pixel art (plain, tinted and half transparent, flipped, scaled up from the art's own resolution)
// through a window with the renderer of `kind`; nullptr when that renderer is not there.
SurfacePtr WindowFrame(RendererKind kind, const std::filesystem::path& png, std::string* renderer) {
  ArtWindow art;
  WindowBackend& window = art.window;
  std::string error;
  if (!window.Open({320, 240, false, kind, {}}, &error)) return nullptr;
  *renderer = window.rendererName();
  {
    Debug::SetStderr(false);
    struct LoudAgain {
      ~LoudAgain() { Debug::SetStderr(true); }
    } loudAgain;
    World world;
    world.CreateNode("camera")->AddComponent<Camera>();
    auto sprite = [&](const char* name, Vec3 at) {
      Node* n = world.CreateNode(name);
      n->SetPosition(at);
      auto* r = n->AddComponent<SpriteRenderer>();
      r->sprite = name;
      return r;
    };
    sprite("tile", {-1, 0, 0});
    sprite("tile", {0.2f, 0.3f, 0})->color = {1, 0.5f, 0.25f, 0.5f};
    sprite("belt0", {1.5f, -0.5f, 0})->flipX = true;
    if (window.Run(world, 2, png) != 0) return nullptr;
  }
  return SurfacePtr(IMG_Load(png.c_str()));
}

// WindowFrame in a child process that leaves with _exit. Mesa's software OpenGL keeps threads of its own to the end,
// and LeakSanitizer's check at exit, which stops every thread, now and then crashes on them.
SurfacePtr WindowFrameApart(RendererKind kind, const std::filesystem::path& png, std::string* renderer) {
  int fds[2];
  if (::pipe(fds) != 0) return nullptr;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    std::string name;
    const bool drawn = WindowFrame(kind, png, &name) != nullptr;
    if (drawn && ::write(fds[1], name.data(), name.size()) != static_cast<ssize_t>(name.size())) ::_exit(1);
    ::_exit(drawn ? 0 : 1);
  }
  ::close(fds[1]);
  std::string name;
  char buffer[64];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) name.append(buffer, static_cast<size_t>(n));
  ::close(fds[0]);
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return nullptr;
  *renderer = name;
  return SurfacePtr(IMG_Load(png.c_str()));
}

TEST(WindowRenderers, TheGpuAndTheSoftwareRendererDrawTheSameFrame) {
  PrivateDisplay display;
  if (!display.ready()) GTEST_SKIP() << "no Xvfb to open windows on";
  const auto dir = std::filesystem::temp_directory_path();
  const std::string id = std::to_string(::getpid());
  std::string gpuName, softwareName;
  SurfacePtr gpu = WindowFrameApart(RendererKind::Gpu, dir / ("sf-gpu-" + id + ".png"), &gpuName);
  SurfacePtr software = WindowFrame(RendererKind::Software, dir / ("sf-software-" + id + ".png"), &softwareName);
  std::filesystem::remove(dir / ("sf-gpu-" + id + ".png"));
  std::filesystem::remove(dir / ("sf-software-" + id + ".png"));
  ASSERT_TRUE(software);
  EXPECT_STREQ(softwareName.c_str(), "software");
  if (!gpu || gpuName == "software") GTEST_SKIP() << "no OpenGL on this display";
  ASSERT_EQ(gpu->w, software->w);
  ASSERT_EQ(gpu->h, software->h);
  SurfacePtr a(SDL_ConvertSurfaceFormat(gpu.get(), SDL_PIXELFORMAT_RGBA32, 0));
  SurfacePtr b(SDL_ConvertSurfaceFormat(software.get(), SDL_PIXELFORMAT_RGBA32, 0));
  int differ = 0, inked = 0;
  const test::Pixel background = test::PixelAt(b.get(), 0, 0);
  for (int y = 0; y < a->h; ++y)
    for (int x = 0; x < a->w; ++x) {
      const test::Pixel p = test::PixelAt(a.get(), x, y), q = test::PixelAt(b.get(), x, y);
      if (!p.Near(q)) ++differ;
      if (!q.Near(background)) ++inked;
    }
  EXPECT_GT(inked, a->w * a->h / 50) << "the frame shows the art";
  EXPECT_LT(inked, a->w * a->h / 2);
  EXPECT_EQ(differ, 0) << "of " << a->w * a->h << " pixels, through " << gpuName;
}

}  // namespace
}  // namespace sf
