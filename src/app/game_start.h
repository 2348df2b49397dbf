// Starting the game the same way on every backend: the content read from the game's folders, the world's services
// set up from the options, the scenes registered and the first one asked for. The backend opens its window or page
// around these and runs the frames.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "app/options.h"
#include "content/animation_set.h"
#include "content/play_scenes.h"
#include "content/sprite_library.h"

namespace sf {

class World;

struct GameContent {
  SpriteLibrary sprites;
  std::shared_ptr<AnimationLibrary> animations;
  std::optional<PlayContent> play;
  std::filesystem::path levelsDir;
};

// Prints "sparkfield: MESSAGE" on standard error.
void ReportFailure(const std::string& message);
// Options that only a development build takes; the exit status (2, after a message) when they are given without
// --dev, else 0.
int CheckDevelopmentOptions(const Options& o);
// The sprites, animation sets and play content from the game's data folder (DataFolder); nullptr after every problem
// was reported.
std::unique_ptr<GameContent> LoadGameContent(const std::filesystem::path& root);
// Storage, preferences, device facts and the random seed from the options; false after a message when --data-dir
// cannot be used.
bool SetUpWorld(World& world, const Options& o);
// Registers every scene (a refused level file is reported unless `quietRefusals`) and asks for the first one: the
// title, or --level / --scene. The exit status (2, after a message) when that scene does not exist,
// else 0.
int StartGame(World& world, const GameContent& content, const Options& o, bool quietRefusals);

}  // namespace sf
