/*
 * Plays a list of moves in a scene without a window and writes the last frame as a PNG. Arguments,
 * moves and the output folder are checked before the game's content is loaded, so a typing mistake
 * is reported at once with exit code 2. The scene then runs in a World of its own: storage,
 * platform, screen size, seed and language are set first, the scenes are registered next, and then
 * the scene is loaded and the LevelRunner performs the actions. From there on ok and why carry the
 * first failure down to the single report at the end.
 */
#include "app/render_command.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/game_start.h"
#include "app/level_runner.h"
#include "app/level_source.h"
#include "app/run_language.h"
#include "app/scratch_folder.h"
#include "content/sprite_animator.h"
#include "flow/game_manager.h"
#include "platform/data_folder.h"
#include "platform/debug.h"
#include "platform/device.h"
#include "platform/headless/headless_backend.h"
#include "platform/world.h"
#include "presentation/year_splash_script.h"

namespace sf {

namespace {

constexpr const char* kUsage =
    "Usage: sparkfield render LEVEL|FILE|LINK OUT.png [--moves ACTIONS] [--size WxH] [--language ID] "
    "[--platform desktop|android|ios] [--seed N]\n";

// Returns the exit code for a wrong command line, so that a caller can report and leave in one
// statement.
int BadArguments(const std::string& message) {
  std::fprintf(stderr, "sparkfield render: %s\n%s", message.c_str(), kUsage);
  return 2;
}

struct RenderArgs {
  std::string level, out, moves;
  std::optional<int> language;
};

// Options and the two positional arguments may be mixed; the first positional one is LEVEL, the
// second OUT.png. On false, error is set and out may be partly filled.
bool ParseRenderArgs(const std::vector<std::string>& args, RenderArgs& out, std::string& error) {
  bool haveMoves = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--moves" || a == "--language") {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      const std::string& v = args[++i];
      if (a == "--moves") {
        // The comma operator sets error and then yields false as the return value. --moves needs
        // its own flag because an empty value is allowed and would look like one not given.
        if (haveMoves) return error = "--moves given twice", false;
        haveMoves = true;
        out.moves = v;
      } else {
        if (out.language) return error = "--language given twice", false;
        out.language = ParseLanguageId(v, &error);
        if (!out.language) return false;
      }
    } else if (out.level.empty()) {
      out.level = a;
    } else if (out.out.empty()) {
      out.out = a;
    } else {
      error = "one LEVEL and one OUT.png, not also '" + a + "'";
      return false;
    }
  }
  if (out.out.empty()) {
    error = out.level.empty() ? "no LEVEL and no OUT.png given" : "no OUT.png given";
    return false;
  }
  return true;
}

}  // namespace

int RunRenderCommand(const Options& o) {
  RenderArgs args;
  std::string error;
  if (!ParseRenderArgs(o.args, args, error)) return BadArguments(error);
  const auto actions = ParseRunActions(args.moves, &error);
  if (!actions) return BadArguments("--moves: " + error);
  {
    // Made absolute first because a bare "a.png" has an empty parent path; from /tmp it becomes
    // "/tmp/a.png" with the parent "/tmp".
    const auto dir = std::filesystem::absolute(args.out).parent_path();
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec))
      return BadArguments(args.out + ": the folder " + dir.string() + " does not exist");
  }

  const DataFolder::Lookup data = DataFolder::Find();
  if (!data.found()) {
    ReportFailure(data.Message());
    return 1;
  }
  GameContent content;
  std::vector<ContentError> errors;
  // The play content is not read when the art has failed, so the errors printed are those of the
  // first step that went wrong.
  if (!LoadGameArt(data.folder, content, &errors) || !LoadGamePlay(data.folder, content, &errors)) {
    for (const ContentError& e : errors) std::fprintf(stderr, "%s\n", e.ToString().c_str());
    return 1;
  }
  const LevelSource source = LevelSource::Find(args.level, content.levelsDir);
  std::shared_ptr<const LevelDescription> level;
  // Without a level file the argument can still name a scene; level then stays null and the name
  // is checked once the scenes are registered.
  if (source.HasLevel()) {
    LevelParseResult parsed = source.Read();
    if (!parsed.ok()) {
      for (const ContentError& e : parsed.errors) std::fprintf(stderr, "%s\n", e.ToString().c_str());
      return 1;
    }
    level = std::make_shared<const LevelDescription>(std::move(*parsed.level));
  }
  // Declared outside the world's block, so the folder is removed after the world that stores its
  // progress there is gone.
  ScratchFolder scratch("sparkfield-render");
  if (scratch.path().empty()) {
    ReportFailure("cannot make a scratch folder for the picture's progress");
    return 1;
  }

  // Each side falls back by itself when it is not above 0.
  const int width = o.width > 0 ? o.width : 1280, height = o.height > 0 ? o.height : 720;
  std::string why;
  bool ok = false;
  SDL_Init(0);
  {
    // The game's log lines would only be noise around a picture; a failure says what it needs itself.
    Debug::SetDevelopment(true);
    Debug::SetStderr(false);
    World world;
    HeadlessBackend backend(content.sprites);
    backend.Attach(world);
    LevelRunner runner(world);
    world.storage() = Storage(scratch.path(), scratch.path());
    world.device().platform = o.platform;
    world.device().SetScreenSize(width, height);
    // With no --seed the seed is fixed at 1, so repeated pictures start from the same random
    // numbers.
    world.random().Seed(o.seedSet ? o.seed : 1);
    if (args.language) UseLanguage(world, *args.language);
    AttachSpriteAnimators(world, content.animations);
    GameManager::IS_DEV = true;
    RegisterPlayScenes(world, *content.play, content.levelsDir, nullptr, LevelReading::WhenBuilt);
    // Gives the level read above a scene under its own name, so LEVEL may be a file from
    // elsewhere.
    if (level) RegisterPlayLevel(world, source.scene, level, content.play->kinds);
    if (!world.scenes().Has(source.scene)) {
      Debug::SetStderr(true);
      return BadArguments("no level file or scene named '" + args.level + "'");
    }
    world.scenes().LoadScene(source.scene);

    ok = runner.WaitForScene(source.scene, &why);
    // A level is drawn as it plays: its year title gone and the first tower on the gate.
    if (ok && level)
      for (int i = 0; i < 60 * 10 && !(runner.GateOpen() && !world.FindObjectOfType<YearSplashScript>(true)); ++i)
        runner.Step();
    // Stops at the first action that fails; the message counts actions from 1.
    for (size_t i = 0; ok && i < actions->size(); ++i) {
      const RunAction& a = (*actions)[i];
      if (!runner.Perform(a, &why)) {
        why = "action " + std::to_string(i + 1) + " '" + a.text + "' could not run: " + why;
        ok = false;
      }
    }
    if (ok) ok = runner.Settle(&why);
    // The flashes of the last turn fade out.
    if (ok) runner.StepSeconds(1);
    // A failure to save keeps its own message; one from an earlier step gets the "render: "
    // prefix.
    if (ok && !backend.SaveFramePng(world, args.out, width, height, &why)) {
      ok = false;
    } else if (!ok) {
      why = "render: " + why;
    }
  }
  Debug::SetStderr(true);
  ForgetLanguage();
  SDL_Quit();
  if (!ok) ReportFailure(why);
  return ok ? 0 : 1;
}

}  // namespace sf
