// The game in a browser page (the web build's entry point, instead of main.cpp): the options come from the page's
// address (?dev&seed=3&platform=android), the content from the files packed with the page, and the frames from the
// browser once main() has returned. The sounds are made as they are first played, one between two frames.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/editor_scene.h"
#include "app/game_start.h"
#include "app/options.h"
#include "app/web_shared_level.h"
#include "content/level_link.h"
#include "app/web_sync.h"
#include "platform/data_folder.h"
#include "platform/debug.h"
#include "platform/web/web_audio.h"
#include "platform/web/web_backend.h"
#include "platform/world.h"
#include "presentation/scene_names.h"

namespace sf {
namespace {

// Everything the page keeps alive after main() has returned.
struct WebGame {
  GameContent content;
  std::unique_ptr<WebBackend> backend;
  std::unique_ptr<World> world;
  std::unique_ptr<WebSharedLevel> shared;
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
  // A level link plays its level, on progress of its own; one that cannot be played says why on the page.
  std::string failure;
  std::unique_ptr<WebSharedLevel> shared = WebSharedLevel::FromPage(&failure);
  if (!failure.empty()) return Fail(failure, 1);
  if (shared) o = shared->GameOptions(o);
  std::optional<UserFiles> files = OpenUserFiles(o);
  if (!files) return Fail("the browser storage cannot be used", 2);
  auto* game = new WebGame();  // lives as long as the page
  game->shared = std::move(shared);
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
  MoreScenes more;
  if (WebSharedLevel* level = game->shared.get())
    more = [level, game](World& w, const std::shared_ptr<solver::HintService>& hints) {
      level->Register(w, game->content.play->kinds, hints);
    };
  if (const int status = StartGame(world, game->content, o, more)) return Fail("the first scene cannot be opened", status);
  // The page's Edit control opens the link's level in the level editor.
  WebSharedLevel::SetEditor([w = &world](const std::string& text) {
    std::string error;
    if (OpenEditorText(text, LevelLink::kName, &error)) w->scenes().LoadScene(scene::kEditor);
    else ReportFailure(error);
  });
  StartWebSync(world);
  game->backend->Run(world);
  return 0;
}

}  // namespace
}  // namespace sf

int main() { return sf::RunInPage(); }
