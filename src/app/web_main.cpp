// The game in a browser page (the web build's entry point, instead of main.cpp): the options come from the page's
// address (?dev&seed=3&platform=android), the content from the files packed with the page, and the frames from the
// browser once main() has returned. The sounds are made as they are first played, one between two frames.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/game_start.h"
#include "app/options.h"
#include "platform/data_folder.h"
#include "platform/debug.h"
#include "platform/web/web_audio.h"
#include "platform/web/web_backend.h"
#include "platform/world.h"

namespace sf {
namespace {

// Everything the page keeps alive after main() has returned.
struct WebGame {
  GameContent content;
  std::unique_ptr<WebBackend> backend;
  std::unique_ptr<World> world;
};

int Fail(const std::string& message, int status) {
  ReportFailure(message);
  WebBackend::ShowFailure(message);
  return status;
}

// The address options the page takes; the rest of the command line means nothing here.
const std::set<std::string> kPageOptions = {"--dev", "--seed", "--platform", "--level", "--scene"};

int RunInPage() {
  const std::vector<std::string> words = WebBackend::PageArguments();
  bool platformGiven = false;
  for (size_t i = 0; i < words.size(); ++i) {
    if (words[i].rfind("--", 0) != 0) continue;
    if (!kPageOptions.count(words[i]))
      return Fail("the page's address takes ?dev, ?seed=N, ?platform=KIND, ?level=N and ?scene=NAME, not ?" +
                      words[i].substr(2),
                  2);
    platformGiven = platformGiven || words[i] == "--platform";
  }
  std::vector<std::string> args{"sparkfield"};
  args.insert(args.end(), words.begin(), words.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  const ParseResult parsed = ParseOptions(static_cast<int>(argv.size()), argv.data());
  if (!parsed.error.empty()) return Fail(parsed.error, 2);
  Options o = parsed.options;
  if (!platformGiven) o.platform = WebBackend::PagePlatform();
  if (o.dev) Debug::SetDevelopment(true);
  if (const int status = CheckDevelopmentOptions(o)) return Fail("?level and ?scene need ?dev as well", status);

  const DataFolder::Lookup data = DataFolder::Find();
  if (!data.found()) return Fail(data.Message(), 1);
  std::optional<UserFiles> files = OpenUserFiles(o);
  if (!files) return Fail("the browser storage cannot be used", 2);
  auto* game = new WebGame();  // lives as long as the page
  std::vector<ContentError> errors;
  if (!LoadGameContent(data.folder, game->content, &errors)) {
    for (const auto& e : errors) ReportFailure(e.ToString());
    return Fail("the game's data is damaged: " + (errors.empty() ? std::string() : errors.front().ToString()), 1);
  }
  game->backend = std::make_unique<WebBackend>(game->content.sprites);
  std::string error;
  if (!game->backend->Open(&error)) return Fail(error, 1);
  game->world = std::make_unique<World>();
  World& world = *game->world;
  SetUpWorld(world, o, std::move(*files));
  world.device().inBrowser = true;
  world.SetAudioBackend(MakeWebAudioBackend());
  Debug::Log(std::string("Renderer WebGL, audio ") + world.audio().name());
  if (const int status = StartGame(world, game->content, o)) return Fail("the first scene cannot be opened", status);
  game->backend->Run(world);
  return 0;
}

}  // namespace
}  // namespace sf

int main() { return sf::RunInPage(); }
