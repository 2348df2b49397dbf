/*
 * Runs one level in the game's window and starts it again when its file changes. Open checks the
 * arguments and reads the level; GameOptions and Register then pass the results to the game, and
 * PlayMoves performs the listed actions. Register has to run before Poll, because it creates the
 * replay_ that Poll hands new versions to. From then on a frame hook drives Poll, which compares
 * stamps, then texts, and either replaces the level or fills errors_, the list the panel is drawn
 * from.
 */
#include "app/level_studio.h"

#include <cstdio>

#include "app/game_start.h"
#include "platform/camera.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "presentation/year_splash_script.h"

namespace sf {

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage = "Usage: sparkfield play FILE.lvl|LINK [--moves ACTIONS] [--data-dir DIR] [OPTIONS]\n";
constexpr int kPollFrames = 15;     // a look at the file every quarter of a second
constexpr size_t kShownErrors = 8;  // lines of errors the window has room for

// Serves mistakes in the command itself: status 2 with the usage line. A level that cannot be read
// ends with status 1 and no usage.
std::unique_ptr<LevelStudio> Bad(const std::string& message, int* status) {
  std::fprintf(stderr, "sparkfield play: %s\n%s", message.c_str(), kUsage);
  *status = 2;
  return nullptr;
}

}  // namespace

std::unique_ptr<LevelStudio> LevelStudio::Open(const Options& o, const fs::path& levelsDir, int* status) {
  std::string word, moves;
  bool haveMoves = false;
  for (size_t i = 0; i < o.args.size(); ++i) {
    const std::string& a = o.args[i];
    if (a == "--moves") {
      // The repeat is tested first, so `--moves undo --moves` is reported as given twice, not as
      // lacking its list.
      if (haveMoves || i + 1 >= o.args.size())
        return Bad(haveMoves ? "--moves given twice" : "--moves needs a list of actions", status);
      haveMoves = true;
      moves = o.args[++i];
    } else if (word.empty()) {
      word = a;
    } else {
      return Bad("one level at a time, got '" + word + "' and '" + a + "'", status);
    }
  }
  if (word.empty()) return Bad("no level file or level link given", status);
  std::string error;
  auto actions = ParseRunActions(moves, &error);
  if (!actions) return Bad("--moves: " + error, status);

  // The constructor is private, so std::make_unique could not call it.
  std::unique_ptr<LevelStudio> studio(new LevelStudio());
  studio->source_ = LevelSource::Find(word, levelsDir);
  studio->moves_ = std::move(*actions);
  if (studio->source_.kind == LevelSource::Kind::Scene)
    return Bad("'" + word + "' is neither a level file (.lvl) nor a level link (#level=...)", status);
  // The level played is the one the file holds now; one with errors is refused as `check` refuses it.
  studio->seen_ = studio->StampNow();
  // The stamp was taken before this text, so a save landing in between still differs from seen_ at
  // a later look.
  if (studio->source_.kind == LevelSource::Kind::File) ReadContentFile(studio->source_.path, studio->lastText_);
  LevelParseResult parsed = studio->source_.Read();
  if (!parsed.ok()) {
    for (const ContentError& e : parsed.errors) std::fprintf(stderr, "%s\n", e.ToString().c_str());
    *status = 1;
    return nullptr;
  }
  studio->level_ = std::make_shared<const LevelDescription>(std::move(*parsed.level));
  if (o.dataDir.empty()) {
    studio->scratch_.emplace("sparkfield-play");
    if (studio->scratch_->path().empty()) {
      std::fprintf(stderr, "sparkfield play: cannot make a scratch folder for the level's progress\n");
      *status = 1;
      return nullptr;
    }
  }
  return studio;
}

LevelStudio::~LevelStudio() = default;

Options LevelStudio::GameOptions(const Options& o) const {
  Options start = o;
  start.scene = source_.scene;
  if (scratch_) start.dataDir = scratch_->path().string();
  return start;
}

// The callback and the hook keep `this` and the world as plain pointers, so the studio must
// outlive the world's scene loads and frames.
void LevelStudio::Register(World& world, const TowerKinds& kinds, std::shared_ptr<solver::HintService> hints) {
  replay_.emplace(source_.scene, kinds);
  replay_->Register(world, level_, std::move(hints));
  World* w = &world;
  // The panel of errors belongs to the scene; a scene that comes (a win played again) shows it anew.
  world.scenes().AddLoadedCallback([this, w](const std::string&) {
    if (!errors_.empty()) ShowErrors(*w);
  });
  world.AddFrameHook([this, w] {
    if (++frames_ % kPollFrames == 0) Poll(*w);
  });
}

bool LevelStudio::PlayMoves(World& world) {
  if (moves_.empty()) return true;
  LevelRunner runner(world);
  std::string why;
  bool ok = runner.WaitForScene(source_.scene, &why);
  // Waits at most 600 steps, ten seconds of game time, for a tower on the open gate and no splash.
  // Running out is no failure here: the first action then does its own waiting in Perform.
  for (int i = 0; ok && i < 60 * 10 && !(runner.GateOpen() && !world.FindObjectOfType<YearSplashScript>(true)); ++i)
    runner.Step();
  for (size_t i = 0; ok && i < moves_.size(); ++i) {
    if (!runner.Perform(moves_[i], &why)) {
      why = "action " + std::to_string(i + 1) + " '" + moves_[i].text + "' could not run: " + why;
      ok = false;
    }
  }
  if (!ok) std::fprintf(stderr, "sparkfield play: --moves: %s\n", why.c_str());
  return ok;
}

// A file that vanishes between the two queries gives nullopt, like one that was absent from the
// start. The size stands beside the time so that two saves with the same time still differ when
// their lengths do.
std::optional<LevelStudio::Stamp> LevelStudio::StampNow() const {
  if (source_.kind != LevelSource::Kind::File) return std::nullopt;
  std::error_code ec;
  Stamp s;
  s.time = fs::last_write_time(source_.path, ec);
  if (ec) return std::nullopt;
  s.size = fs::file_size(source_.path, ec);
  if (ec) return std::nullopt;
  return s;
}

void LevelStudio::Poll(World& world) {
  if (source_.kind != LevelSource::Kind::File) return;
  const std::optional<Stamp> now = StampNow();
  // A file that is gone for a moment (an editor that saves by writing anew) is waited for.
  if (!now || now == seen_) {
    // A save that was settling is forgotten, so a file that comes back has to stand still for a
    // look again.
    settling_.reset();
    return;
  }
  // A save is read once it has stood still for a look, so a file caught half written is not read.
  if (settling_ != now) {
    // With looks at frames 15, 30 and 45, a save at frame 20 is noted at 30 and read at 45 if its
    // stamp is still the same.
    settling_ = now;
    return;
  }
  // Marked before the text is judged, so a file with errors is reported once and not at every
  // look.
  seen_ = now;
  settling_.reset();
  std::string text;
  if (ReadContentFile(source_.path, text)) return;
  // A save that left the text alone moved only the stamp; the board, and errors already showing,
  // stay as they are.
  if (text == lastText_) return;
  // Bad text is remembered too, so undoing the mistake counts as a change, which clears the errors
  // and starts the level again.
  lastText_ = text;
  // Parses the text just compared instead of reading the file again, so lastText_ and the level
  // come from the same read.
  LevelParseResult parsed = ParseLevel(text, source_.path.string());
  if (!parsed.ok()) {
    errors_.clear();
    for (const ContentError& e : parsed.errors) {
      errors_.push_back(e.ToString());
      std::fprintf(stderr, "%s\n", errors_.back().c_str());
    }
    std::fprintf(stderr, "sparkfield play: %s has errors; the last good version stays in play\n",
                 source_.path.string().c_str());
    ShowErrors(world);
    return;
  }
  // Emptied before Replace, so a scene loaded from here on finds no errors to draw.
  errors_.clear();
  HideErrors(world);
  std::fprintf(stderr, "sparkfield play: %s changed; the level starts again\n", source_.path.string().c_str());
  replay_->Replace(world, std::make_shared<const LevelDescription>(std::move(*parsed.level)));
}

void LevelStudio::ShowErrors(World& world) {
  HideErrors(world);
  std::string text = source_.path.filename().string() + " has errors; the last good version stays in play:";
  for (size_t i = 0; i < errors_.size() && i < kShownErrors; ++i) text += "\n" + errors_[i];
  if (errors_.size() > kShownErrors) text += "\n... and " + std::to_string(errors_.size() - kShownErrors) + " more";
  // The heading, up to eight errors and the line for the rest: 3 errors make 4 lines, 12 make 10.
  const size_t lines = std::min(errors_.size(), kShownErrors + 1) + 1;
  constexpr float kLine = 0.22f;
  const Camera* cam = world.mainCamera();
  const Vec3 at = cam ? cam->node()->position() : Vec3{};
  const float half = cam ? cam->orthographicSize : 3;
  const float aspect = world.device().screenHeight > 0
                           ? static_cast<float>(world.device().screenWidth) / static_cast<float>(world.device().screenHeight)
                           : 16.0f / 9;
  const float width = 2 * half * aspect - 0.4f;
  const float height = kLine * 1.25f * static_cast<float>(lines) + 0.3f;
  Node* node = world.CreateNode("StudioErrors");
  // The node is the panel's middle, placed so the top edge sits 0.2 below the top of the view.
  // Four lines are 1.4 high, so with a half height of 3 the middle is 2.1 above the camera.
  node->SetPosition({at.x, at.y + half - 0.2f - height / 2, 0});
  auto* back = node->AddComponent<Image>();
  back->size = {width, height};
  back->color = {0.12f, 0.02f, 0.04f, 0.9f};
  back->layer = DrawLayer::overEverything;
  back->order = 1000;
  back->raycastTarget = false;
  auto* label = node->AddComponent<Text>();
  label->size = {width - 0.3f, height - 0.2f};
  label->fontSize = kLine;
  label->align = TextAlign::Left;
  label->color = {1, 0.8f, 0.75f, 1};
  label->layer = DrawLayer::overEverything;
  label->order = 1001;
  label->SetText(text);
  overlay_ = node;
}

// With no panel up this only clears the reference, so ShowErrors can call it first and never leave
// two panels.
void LevelStudio::HideErrors(World& world) {
  if (Node* n = overlay_.get()) world.Destroy(n);
  overlay_ = {};
}

}  // namespace sf
