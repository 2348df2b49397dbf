// Where the game keeps its files: the XDG base directories, where a variable that is empty or relative counts as
// unset, and the data folder earlier versions used.
#include <gtest/gtest.h>

#include <SDL.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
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

// Without a home folder the data goes to a folder in the temporary directory whose name anyone can guess: it is made
// private, and one planted there by someone else (a link, another owner, a folder others can enter) is refused.
TEST(Storage, TheNoHomeFolderIsPrivateAndOnlyOursIsUsed) {
  const std::filesystem::path tmp = std::filesystem::temp_directory_path() / ("sf-nohome-" + std::to_string(getpid()));
  std::filesystem::remove_all(tmp);
  std::filesystem::create_directories(tmp);
  Env env;
  env.Set("TMPDIR", tmp.c_str());
  const std::filesystem::path dir = tmp / ("sparkfield-" + std::to_string(getuid()));
  std::string error;
  ASSERT_EQ(Storage::MakeNoHomeFolder(&error), dir) << error;
  struct stat st {};
  ASSERT_EQ(lstat(dir.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(Storage::MakeNoHomeFolder(&error), dir) << "ours, made earlier: " << error;
  const struct {
    const char* plant;
    std::function<void()> make;
    const char* why;
  } cases[] = {
      {"a link", [&] { std::filesystem::create_directory_symlink(tmp, dir); }, "is a symbolic link"},
      {"a file", [&] { std::ofstream(dir) << "x"; }, "is not a folder"},
      {"open to others", [&] { mkdir(dir.c_str(), 0777); chmod(dir.c_str(), 0777); }, "its mode must be 0700"},
      {"another user's", [&] { mkdir(dir.c_str(), 0700); (void)!chown(dir.c_str(), 65534, 65534); },
       getuid() == 0 ? "belongs to another user" : nullptr},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(dir);
    c.make();
    error.clear();
    if (!c.why) continue;  // only root can give a folder away
    EXPECT_TRUE(Storage::MakeNoHomeFolder(&error).empty()) << c.plant;
    EXPECT_NE(error.find(c.why), std::string::npos) << c.plant << ": " << error;
  }
  std::filesystem::remove_all(tmp);
}

// A file written in parts is the parts one after another; reading it back into parts takes only a regular file of
// exactly their length.
TEST(Storage, FilesWrittenAndReadInPartsAreExactlyTheirParts) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("sf-parts-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const auto file = dir / "pcm";
  ASSERT_TRUE(Storage::WriteFileAtomic(file, {std::string_view("head"), std::string_view(""), std::string_view("body!")}));
  EXPECT_EQ(Storage::ReadFile(file), "headbody!");
  char head[4], body[5];
  ASSERT_TRUE(Storage::ReadFileExactly(file, {std::span<char>(head), std::span<char>(body)}));
  EXPECT_EQ(std::string(head, 4) + std::string(body, 5), "headbody!");
  char more[6];
  EXPECT_FALSE(Storage::ReadFileExactly(file, {std::span<char>(head), std::span<char>(more)})) << "longer than the file";
  EXPECT_FALSE(Storage::ReadFileExactly(file, {std::span<char>(head)})) << "shorter than the file";
  EXPECT_FALSE(Storage::ReadFileExactly(dir, {std::span<char>(head)})) << "a folder";
  EXPECT_FALSE(Storage::ReadFileExactly(dir / "missing", {std::span<char>(head)}));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sf
