// Starting the game the same way on every backend: the player's files opened from the options, the content read
// from the game's data folder, the world's services set up, the scenes registered and the first one asked for. The
// backend opens its window or page around these and runs the frames.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/options.h"
#include "content/animation_set.h"
#include "content/play_scenes.h"
#include "content/sprite_library.h"
#include "platform/prefs.h"
#include "platform/storage.h"

namespace sf {

class World;
namespace solver {
class HintService;
}

struct GameContent {
  SpriteLibrary sprites;
  std::shared_ptr<AnimationLibrary> animations = std::make_shared<AnimationLibrary>();
  std::optional<PlayContent> play;
  std::filesystem::path levelsDir;
};

// The player's folders and preferences.
struct UserFiles {
  Storage storage;
  Prefs prefs;
};

// Prints "sparkfield: MESSAGE" on standard error.
void ReportFailure(const std::string& message);
// Options that only a development build takes; the exit status (2, after a message) when they are given without
// --dev, else 0.
int CheckDevelopmentOptions(const Options& o);
// The player's folders (--data-dir, else the user's) and preferences, and the cache the sounds are kept in; nothing
// after a message when --data-dir cannot be used. A preferences file that cannot be used is reported and left aside.
std::optional<UserFiles> OpenUserFiles(const Options& o);
// Reads the sprites, animation sets and play content (the level files too) from the game's data folder into
// `content`; false with every problem in `errors`. Safe on another thread while nothing else uses `content`.
bool LoadGameContent(const std::filesystem::path& root, GameContent& content, std::vector<ContentError>* errors);
// Its two halves, which touch different parts of `content` and may run on two threads at once: the art (sprites and
// animation sets), and the play content with the level files.
bool LoadGameArt(const std::filesystem::path& root, GameContent& content, std::vector<ContentError>* errors);
bool LoadGamePlay(const std::filesystem::path& root, GameContent& content, std::vector<ContentError>* errors);
// Storage, preferences, device facts and the random seed.
void SetUpWorld(World& world, const Options& o, UserFiles files);
// Scenes a start adds to the game's own, registered after them (so a level of the same name is this one), with the
// hint service the levels share.
using MoreScenes = std::function<void(World&, const std::shared_ptr<solver::HintService>&)>;
// Registers every scene (a refused level file is reported) and asks for the first one: the title, or --level /
// --scene. A save that fails is told to the player (on the screen and standard error). The exit status (2, after a
// message) when that scene does not exist, else 0.
int StartGame(World& world, const GameContent& content, const Options& o, const MoreScenes& more = {});

}  // namespace sf
