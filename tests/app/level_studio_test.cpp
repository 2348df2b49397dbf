// `sparkfield play FILE.lvl` in a window on a private X server: the level shows, a save of the file restarts it in
// place with what the file says now, a file with errors shows them over the last good version (which stays in play),
// and fixing the file brings the level back; the player's own progress and preferences are never touched.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "content/level_link.h"
#include "platform/headless/headless_backend.h"
#include "support/private_display.h"

namespace sf {
namespace {

namespace fs = std::filesystem;

// Twenty tiles of one field and a house: the board's colour tells which version of the file is in play.
std::string BoardOf(const char* field, const std::string& extra = "") {
  std::string rows;
  for (int r = 0; r < 4; ++r) {
    rows += "  ";
    for (int c = 0; c < 5; ++c) rows += r == 0 && c == 0 ? std::string("H. ") : std::string(".") + field + " ";
    rows += "\n";
  }
  return "level 5\ntowers arc arc\n\nboard\n" + rows + "end\n\n(0,3): house needs=E,E size=1\n" + extra;
}

// The root window of the X server as a picture, read from xwd's dump (ZPixmap, 24 or 32 bits a pixel).
SurfacePtr Grab(const std::string& display) {
  FILE* p = ::popen(("xwd -root -silent -display " + display).c_str(), "r");
  if (!p) return nullptr;
  std::string dump;
  char buffer[65536];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) dump.append(buffer, n);
  if (::pclose(p) != 0 || dump.size() < 100) return nullptr;
  auto field = [&](int i) {
    const auto* b = reinterpret_cast<const unsigned char*>(dump.data()) + i * 4;
    return static_cast<uint32_t>(b[0]) << 24 | static_cast<uint32_t>(b[1]) << 16 | static_cast<uint32_t>(b[2]) << 8 | b[3];
  };
  const uint32_t headerSize = field(0), width = field(4), height = field(5), byteOrder = field(7), bits = field(11),
                 stride = field(12), colours = field(19);
  const size_t start = headerSize + colours * 12;
  const uint32_t bytes = bits / 8;
  if ((bits != 24 && bits != 32) || stride < width * bytes || dump.size() < start + static_cast<size_t>(stride) * height)
    return nullptr;
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(width), static_cast<int>(height), 32,
                                              SDL_PIXELFORMAT_RGBA32));
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      const auto* q = reinterpret_cast<const unsigned char*>(dump.data()) + start + y * stride + x * bytes;
      uint32_t v = 0;
      for (uint32_t i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(q[byteOrder == 0 ? i : bytes - 1 - i]) << (8 * i);
      auto* out = static_cast<uint8_t*>(s->pixels) + y * static_cast<uint32_t>(s->pitch) + x * 4;
      out[0] = static_cast<uint8_t>(v >> 16);
      out[1] = static_cast<uint8_t>(v >> 8);
      out[2] = static_cast<uint8_t>(v);
      out[3] = 255;
    }
  return s;
}

// What a picture shows, by colour: energy (gold), water (blue) and the error panel (a dark red).
struct Looks {
  int energy = 0, water = 0, panel = 0;
};
Looks LookAt(SDL_Surface* s) {
  Looks l;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      const auto* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      const int r = p[0], g = p[1], b = p[2];
      if (r > 200 && g > 120 && b < 90) ++l.energy;
      if (b > 170 && r < 110) ++l.water;
      if (r >= 20 && r <= 70 && g + 12 <= r && b + 4 <= r) ++l.panel;
    }
  return l;
}

class PlayWindow : public ::testing::Test {
 protected:
  fs::path dir = fs::path(::testing::TempDir()) / ("sparkfield_studio_" + std::to_string(::getpid()));
  fs::path level = dir / "studio.lvl";
  fs::path errFile = dir / "stderr.txt";
  pid_t pid = 0;

  void SetUp() override {
    fs::remove_all(dir);
    for (const char* d : {"data", "config", "cache"}) fs::create_directories(dir / "home" / d);
  }
  void TearDown() override {
    if (pid > 0) {
      ::kill(pid, SIGTERM);
      ::waitpid(pid, nullptr, 0);
    }
    fs::remove_all(dir);
  }

  // Starts `sparkfield play` on the file, in a window of the private display, with user folders of its own.
  void Start() {
    pid = ::fork();
    if (pid == 0) {
      ::setenv("SDL_VIDEODRIVER", "x11", 1);
      ::setenv("SPARKFIELD_RENDERER", "software", 1);
      ::setenv("SDL_AUDIODRIVER", "dummy", 1);
      ::setenv("XDG_DATA_HOME", (dir / "home/data").c_str(), 1);
      ::setenv("XDG_CONFIG_HOME", (dir / "home/config").c_str(), 1);
      ::setenv("XDG_CACHE_HOME", (dir / "home/cache").c_str(), 1);
      const int e = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(e, 2);
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 1);
      ::execl(SF_BINARY, SF_BINARY, "play", level.c_str(), "--size", "640x360", "--windowed", nullptr);
      ::_exit(127);
    }
  }

  std::string Err() const {
    std::ostringstream s;
    s << std::ifstream(errFile).rdbuf();
    return s.str();
  }

  // Waits, with a generous deadline, for the window to show what `wanted` asks of it; the last picture is kept.
  bool WaitFor(const std::string& display, const std::function<bool(const Looks&)>& wanted, SurfacePtr* last) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (std::chrono::steady_clock::now() < deadline) {
      if (SurfacePtr s = Grab(display)) {
        const bool ok = wanted(LookAt(s.get()));
        *last = std::move(s);
        if (ok) return true;
      }
      int status = 0;
      if (::waitpid(pid, &status, WNOHANG) == pid) {
        pid = 0;
        ADD_FAILURE() << "the game ended: " << Err();
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  // With SF_SCREENSHOT_DIR, the window's part of the screen is kept there (the README's picture).
  void Keep(SDL_Surface* s, const char* name) {
    const char* out = std::getenv("SF_SCREENSHOT_DIR");
    if (!out || !s) return;
    SDL_Rect box{s->w, s->h, 0, 0};
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x) {
        const auto* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        if (p[0] || p[1] || p[2]) box = {std::min(box.x, x), std::min(box.y, y), std::max(box.w, x), std::max(box.h, y)};
      }
    SDL_Rect from{box.x, box.y, box.w - box.x + 1, box.h - box.y + 1};
    if (from.w <= 0 || from.h <= 0) return;
    SurfacePtr window(SDL_CreateRGBSurfaceWithFormat(0, from.w, from.h, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_BlitSurface(s, &from, window.get(), nullptr);
    IMG_SavePNG(window.get(), (fs::path(out) / name).c_str());
  }
};

TEST_F(PlayWindow, ASavedFileRestartsTheLevelAndAFileWithErrorsShowsThem) {
  test::PrivateDisplay display;
  if (!display.ready()) GTEST_SKIP() << "no Xvfb to open windows on";
  const std::string x = std::getenv("DISPLAY");
  std::ofstream(level) << BoardOf("+");
  Start();

  SurfacePtr shot;
  auto energy = [](const Looks& l) { return l.energy > 5000 && l.water < 500 && l.panel < 2000; };
  ASSERT_TRUE(WaitFor(x, energy, &shot)) << Err();
  const Looks first = LookAt(shot.get());

  // A new version of the file: the same window, the level started again with water on every tile.
  std::ofstream(level) << BoardOf("~");
  // (The arc on the gate, once it opens, is gold too.)
  auto water = [](const Looks& l) { return l.water > 5000 && l.energy < 5000; };
  ASSERT_TRUE(WaitFor(x, water, &shot)) << Err();
  EXPECT_NE(Err().find("sparkfield play: " + level.string() + " changed; the level starts again"), std::string::npos)
      << Err();

  // A mistake: the errors over the board, in check's words, and the water version still in play under them.
  std::ofstream(level) << BoardOf("~", "(4,0): house needs=X\n");
  auto panel = [&](const Looks& l) { return l.panel > first.panel + 20000 && l.water > 2000; };
  ASSERT_TRUE(WaitFor(x, panel, &shot)) << Err();
  Keep(shot.get(), "studio-errors.png");
  const std::string err = Err();
  EXPECT_NE(err.find(level.string() + ":12:20: a requirement is E (energy) or W (water), not 'X'"), std::string::npos)
      << err;
  EXPECT_NE(err.find(level.string() + " has errors; the last good version stays in play"), std::string::npos) << err;

  // Fixed: the panel goes and the level starts again as the file says.
  std::ofstream(level) << BoardOf("+");
  auto fixed = [&](const Looks& l) { return energy(l) && l.panel < first.panel + 2000; };
  ASSERT_TRUE(WaitFor(x, fixed, &shot)) << Err();

  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
  pid = 0;
  // The player's own progress and preferences were never touched: the game kept them in its scratch folder.
  EXPECT_FALSE(fs::exists(dir / "home/data/Sparkfield"));
  EXPECT_FALSE(fs::exists(dir / "home/config/sparkfield"));
}

struct Exit {
  int status = -1;
  std::string err;
};

// `sparkfield ARGS` to the end, headless, in folders of its own.
Exit RunGame(const fs::path& dir, std::vector<std::string> args) {
  const fs::path errFile = dir / "run-stderr.txt";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setenv("XDG_DATA_HOME", (dir / "home/data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (dir / "home/config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (dir / "home/cache").c_str(), 1);
    const int e = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(e, 2);
    std::vector<char*> argv{const_cast<char*>(SF_BINARY)};
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(SF_BINARY, argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  std::ostringstream err;
  err << std::ifstream(errFile).rdbuf();
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, err.str()};
}

SurfacePtr LoadPng(const fs::path& png) {
  SurfacePtr s(IMG_Load(png.c_str()));
  return s ? SurfacePtr(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_RGBA32, 0)) : nullptr;
}

// The file's level, played headless by its name alone and from its link: a win does not go on to the game's next
// level but plays this one again, from the start.
TEST_F(PlayWindow, AWinPlaysTheLevelAgainFromItsFileOrItsLink) {
  const std::string text = BoardOf("+");
  std::ofstream(level) << text;
  const std::string link = LevelLink::Make(text, "http://127.0.0.1:8000/");
  struct Case {
    std::vector<std::string> args;
  };
  const std::vector<Case> cases = {
      {{level.string(), "--headless", "--frames", "300"}},
      {{"play", link, "--headless", "--moves", "0,1;1,2", "--frames", "60"}},  // the win still on the board
      {{level.string(), "--headless", "--moves", "0,1;1,2", "--frames", "1200"}},
      {{"play", link, "--headless", "--moves", "0,1;1,2", "--frames", "1200"}},
  };
  std::vector<SurfacePtr> shots;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args.back());
    std::vector<std::string> args = c.args;
    const fs::path png = dir / "shot.png";
    for (const char* a : {"--seed", "1", "--size", "640x360", "--screenshot", png.c_str()}) args.push_back(a);
    const Exit r = RunGame(dir, args);
    ASSERT_EQ(r.status, 0) << r.err;
    shots.push_back(LoadPng(png));
    ASSERT_TRUE(shots.back());
    ASSERT_EQ(shots.back()->w, 640);
  }
  // The board and the gate (the ground's sparkles move over them too): two towers stand on the won board and the gate
  // is shut; after the win the board is back as the level starts.
  auto differing = [&](size_t i) {
    int n = 0;
    for (int y = 30; y < 330; ++y)
      for (int x = 140; x < 640; ++x) {
        const auto* p = static_cast<const uint8_t*>(shots[0]->pixels) + y * shots[0]->pitch + x * 4;
        const auto* q = static_cast<const uint8_t*>(shots[i]->pixels) + y * shots[i]->pitch + x * 4;
        n += p[0] != q[0] || p[1] != q[1] || p[2] != q[2];
      }
    return n;
  };
  constexpr int kBoard = 500 * 300;
  EXPECT_GT(differing(1), kBoard * 7 / 100);
  EXPECT_LT(differing(2), kBoard * 4 / 100);
  EXPECT_LT(differing(3), kBoard * 4 / 100);
  EXPECT_FALSE(fs::exists(dir / "home/data/Sparkfield")) << "a win in play is saved in its scratch folder only";
}

TEST_F(PlayWindow, RefusesWhatItCannotPlay) {
  std::ofstream(level) << BoardOf("+", "(4,0): house needs=X\n");
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;  // the start of the message
  };
  const std::vector<Case> cases = {
      {{"play"}, 2, "sparkfield play: no level file or level link given"},
      {{"play", "LVL3"}, 2, "sparkfield play: 'LVL3' is neither a level file (.lvl) nor a level link"},
      {{"play", level.string(), "--moves", "9,9"}, 2, "sparkfield play: --moves: action 1 '9,9'"},
      {{"play", level.string(), "--language", "3"}, 2, "sparkfield: unknown option '--language'"},
      {{level.string()}, 1, level.string() + ":12:20: a requirement is E (energy) or W (water), not 'X'"},
      {{"play", "http://127.0.0.1:8000/#level=eJ"}, 1, "level link: the level link is damaged or cut short"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    const Exit r = RunGame(dir, c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
  }
}

}  // namespace
}  // namespace sf
