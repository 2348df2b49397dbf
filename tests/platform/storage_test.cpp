// Where the game keeps its files: the XDG base directories, where a variable that is empty or relative counts as
// unset, and the data folder earlier versions used.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/storage.h"

namespace sf {
namespace {

// Sets environment variables for the test's duration.
class Env {
 public:
  ~Env() {
    for (auto& [name, value] : saved_) {
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    }
  }
  void Set(const std::string& name, const char* value) {
    const char* was = std::getenv(name.c_str());
    saved_.emplace_back(name, was ? std::optional<std::string>(was) : std::nullopt);
    if (value) setenv(name.c_str(), value, 1);
    else unsetenv(name.c_str());
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(Storage, XdgFoldersThatAreEmptyOrRelativeCountAsUnset) {
  struct Case {
    const char* value;
    bool used;
  } cases[] = {{nullptr, false}, {"", false}, {"relative/dir", false}, {"/xdg", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(unset)");
    Env env;
    env.Set("HOME", "/home/player");
    for (const char* v : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) env.Set(v, c.value);
    const Storage s = Storage::Locate();
    EXPECT_EQ(s.persistentDataPath(), c.used ? "/xdg/Sparkfield/sparkfield" : "/home/player/.local/share/Sparkfield/sparkfield");
    EXPECT_EQ(s.configPath(), c.used ? "/xdg/sparkfield" : "/home/player/.config/sparkfield");
    EXPECT_EQ(s.cachePath(), c.used ? "/xdg/sparkfield" : "/home/player/.cache/sparkfield");
  }
}

TEST(Storage, TheDataFolderIsTheOneEarlierVersionsUsed) {
  Env env;
  env.Set("XDG_DATA_HOME", "/tmp/sparkfield-xdg-data");
  char* sdl = SDL_GetPrefPath("Sparkfield", "sparkfield");
  ASSERT_NE(sdl, nullptr);
  EXPECT_EQ(std::string(sdl), Storage::Locate().persistentDataPath().string() + "/");
  SDL_free(sdl);
  std::error_code ec;
  std::filesystem::remove_all("/tmp/sparkfield-xdg-data", ec);  // SDL made it
  // --data-dir moves the data and the configuration, not the cache.
  const Storage moved = Storage::Locate("/tmp/elsewhere");
  EXPECT_EQ(moved.persistentDataPath(), "/tmp/elsewhere");
  EXPECT_EQ(moved.configPath(), "/tmp/elsewhere");
  EXPECT_EQ(moved.cachePath(), Storage::Locate().cachePath());
}

}  // namespace
}  // namespace sf
