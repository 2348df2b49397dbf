/*
 * Builds the level editor as a scene and keeps its state outside that scene. One Session holds the
 * design, the selection, the file, the search and the borrowed services, so it outlives the scene
 * when a trial play replaces it. Click handlers change the design; EditorScreen::Update notices a
 * new version number, parses the design's text, submits it to the background search, takes the
 * matching verdict and redraws the widgets from the session. RegisterEditorScene has to run before
 * the scene is loaded, since it resets the session and supplies the tower kinds that the search
 * and the trial need.
 */
#include "app/editor_scene.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

#include "content/level_design.h"
#include "content/level_link.h"
#include "content/level_parser.h"
#include "content/level_tokens.h"
#include "content/level_writer.h"
#include "content/play_scenes.h"
#include "content/sprite_library.h"
#include "flow/game_manager.h"
#include "flow/studio_link.h"
#include "platform/background.h"
#include "platform/camera.h"
#include "platform/debug.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/node.h"
#include "platform/scene.h"
#include "platform/storage.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "presentation/level_flow_link.h"
#include "presentation/scene_names.h"
#include "solver/design_watch.h"
#include "solver/hint_service.h"
#include "solver/level_model.h"

namespace sf {

namespace {

using level::Cell;
using level::ContentKind;

// ---- the session: what the editor keeps while its scene comes and goes (a trial play loads another scene) ----

struct Session {
  LevelDesign design;
  std::filesystem::path file;  // where it saves; empty: the data folder's designs/LVL<n>.lvl
  std::string status = "A new level: pick a piece on the left, then a tile";
  DesignTool tool = DesignTool::Energy;
  // The tile the value buttons and auto-move act on. It is kept here, not in the screen, so it is
  // still selected after a trial play.
  Cell selected{2, 1};
  int queuePlace = 0;
  // The solver's newest verdict and the version it is for; -1 before the first.
  std::optional<solver::DesignVerdict> verdict;
  // It counts searches, not design versions, so a verdict is matched to the search that asked for
  // it even after the whole design has been replaced. -1 means no verdict is awaited; real numbers
  // start at 1.
  int submitted = -1;  // the serial number of the search under way, which its verdict carries
  int searches = 0;
  std::vector<std::string> errors;  // the check's messages for the current version
  // The design version that `errors` belongs to. Setting it to -1 makes the next Update parse and
  // search again.
  int checked = -1;
  int lineStep = 0;                // 0: the winning line is not shown; k: its first k towers are
  std::string link;                // the design's level link, once shared
  std::optional<int> returnLevel;  // opened from the game's menu, on this level: the way back leads there
  // Made by the first BuildEditor and kept between scene loads.
  std::unique_ptr<solver::DesignWatch> watch;
  // Empty until RegisterEditorScene fills it. BuildEditor makes no search without it, and
  // TrialPlay reads it without a test.
  std::optional<TowerKinds> kinds;
  GameSettings game;
  // Borrowed, and may be null: Fitted then falls back to the size of the box.
  const SpriteLibrary* sprites = nullptr;
  std::shared_ptr<solver::HintService> hints;
};

// The one session, made on first use and kept to the end of the program. Click handlers therefore
// look it up when they run, or keep a pointer into it, without caring which scene is loaded.
Session& S() {
  static Session session;
  return session;
}

// A design in the place of the one before (opened, uploaded, new): it is checked and searched afresh.
void SetDesign(Session& s, LevelDesign design) {
  s.design = std::move(design);
  // The new design's version number could equal the one last checked, so the number is forced to
  // differ; otherwise Update might take the new design for the old one and keep its errors and
  // verdict.
  s.checked = -1;
  s.lineStep = 0;
  s.link.clear();
}

constexpr float kCell = 1.2f;
constexpr Vec3 kBoardCentre{-1.2f, 0.35f, 0};
// The layer of the control plates. Panels lie at -2 from it, the focus frame at -1, pictures on a
// plate at +1 to +3, and the step numbers at +4, so anything new needs a place in this order.
constexpr int kUiOrder = 10;

// Cell (2, y) lies on the board's middle column, and y grows upwards between the rows 0 to 3. Cell
// (0, 0) is thus at x -1.2 - 2.4 = -3.6 and y 0.35 - 1.8 = -1.45.
Vec3 CellCentre(Cell c) {
  return {kBoardCentre.x + (static_cast<float>(c.x) - 2) * kCell,
          kBoardCentre.y + (static_cast<float>(c.y) - 1.5f) * kCell, 0};
}

const Color kInk{0.88f, 0.9f, 0.95f, 1};
const Color kDim{0.6f, 0.64f, 0.72f, 1};
const Color kAmber{1, 0.76f, 0.3f, 1};
const Color kPanel{0.11f, 0.12f, 0.17f, 1};
const Color kControl{0.2f, 0.23f, 0.32f, 1};
const Color kControlOn{0.36f, 0.3f, 0.12f, 1};

// The picture of a tool, and of the piece it makes.
const char* ToolSprite(DesignTool t) {
  // The tile's click handler compares these names with PieceSprite's to see whether the tool made
  // the piece, so the two functions must use the same spelling. The warp switch has the house's
  // picture, and the palette tells them apart by a tint.
  switch (t) {
    case DesignTool::Energy:
      return "crystal";
    case DesignTool::Water:
      return "water";
    case DesignTool::House:
      return "house";
    case DesignTool::WarpSwitch:
      return "house";
    case DesignTool::Mine:
      return "mineBody";
    case DesignTool::Rocks:
      return "rocks";
    case DesignTool::ToggleRocks:
      return "toggleRocks";
    case DesignTool::Crystal:
      return "enemyCrystal";
    case DesignTool::Creep:
      return "creep";
    case DesignTool::WormHead:
      return "wormHead";
    case DesignTool::WormBody:
      return "wormBody";
    case DesignTool::Strawberry:
      return "strawberry";
    case DesignTool::WarpGate:
      return "warp";
    case DesignTool::Stone:
      return "stone";
    case DesignTool::FinalSwitch:
      return "finalSwitch";
    case DesignTool::Tower:
      return "towerArcBody";
    // An empty name makes the palette draw "--" in place of a picture.
    case DesignTool::Hidden:
      return "";
    case DesignTool::Erase:
      return "button_close";
  }
  return "";
}

const char* TowerBodySprite(int kind) {
  // The position in the array is the tower's kind number, so the order matters here and in
  // QueueSprite. A kind outside 0 to 5, such as the -1 of an empty place, gives an empty name.
  static constexpr std::array<const char*, 6> bodies = {"towerArcBody",        "towerUpBody",       "towerSideBody",
                                                        "towerHorizontalBody", "towerVerticalBody", "towerBombBody"};
  return kind >= 0 && kind < 6 ? bodies[static_cast<size_t>(kind)] : "";
}

const char* QueueSprite(int kind) {
  static constexpr std::array<const char*, 6> crates = {"towerArc_0",        "towerUp_1",       "towerSide_2",
                                                        "towerHorizontal_3", "towerVertical_4", "towerBomb_5"};
  return kind >= 0 && kind < 6 ? crates[static_cast<size_t>(kind)] : "";
}

const char* PieceSprite(const level::Content& c) {
  switch (c.kind()) {
    case ContentKind::House:
    case ContentKind::WarpSwitch:
      return "house";
    case ContentKind::Tower:
      return TowerBodySprite(c.as<level::Tower>()->kind);
    case ContentKind::Mine:
      return "mineBody";
    case ContentKind::Rocks:
      return "rocks";
    case ContentKind::ToggleRocks:
      return "toggleRocks";
    case ContentKind::EnemyCrystal:
      return "enemyCrystal";
    case ContentKind::Creep:
      return "creep";
    case ContentKind::Worm:
      return c.as<level::Worm>()->isHead ? "wormHead" : "wormBody";
    case ContentKind::Strawberry:
      return "strawberry";
    case ContentKind::WarpGate:
      return "warp";
    case ContentKind::Stone:
      return "stone";
    case ContentKind::FinalSwitch:
      return "finalSwitch";
    // The energy and water fields end here too; Refresh draws them with pictures of their own.
    default:
      return "";
  }
}

const char* ToolLabel(DesignTool t) {
  switch (t) {
    case DesignTool::Energy:
      return "energy";
    case DesignTool::Water:
      return "water";
    case DesignTool::House:
      return "house";
    case DesignTool::WarpSwitch:
      return "warp switch";
    case DesignTool::Mine:
      return "mine";
    case DesignTool::Rocks:
      return "rocks";
    case DesignTool::ToggleRocks:
      return "toggle rocks";
    case DesignTool::Crystal:
      return "enemy crystal";
    case DesignTool::Creep:
      return "creep";
    case DesignTool::WormHead:
      return "worm head";
    case DesignTool::WormBody:
      return "worm segment";
    case DesignTool::Strawberry:
      return "strawberry";
    case DesignTool::WarpGate:
      return "warp gate";
    case DesignTool::Stone:
      return "stone";
    case DesignTool::FinalSwitch:
      return "final switch";
    case DesignTool::Tower:
      return "level tower";
    case DesignTool::Hidden:
      return "hide tile";
    case DesignTool::Erase:
      return "clear tile";
  }
  return "";
}

// A share of random lines as the table of levels writes it: "2.1% (1 in 48)", "under 0.01% (1 in 21952)".
std::string ShareText(double share) {
  // Handled first, as the odds below divide by the share.
  if (share <= 0) return "none";
  const std::string odds = fmt::format(" (1 in {})", static_cast<long long>(std::llround(1 / share)));
  if (share < 0.0001) return "under 0.01%" + odds;
  // Small shares get a second decimal, and the odds are left off from one half upwards, where "1
  // in 2" says nothing more: 0.004 gives "0.40% (1 in 250)", 0.6 gives "60.0%".
  const std::string percent = share < 0.01 ? fmt::format("{:.2f}%", share * 100) : fmt::format("{:.1f}%", share * 100);
  return percent + (share < 0.5 ? odds : "");
}

// "100% / 50% / 12% / 1%" for players who look 1 to 4 towers ahead.
std::string Players(const solver::PlayerResult& p) {
  std::string s;
  for (double chance : p.winChance) s += (s.empty() ? "" : " / ") + fmt::format("{:.0f}%", chance * 100);
  return p.gaveUp ? s + " (about)" : s;
}

// The kind of the queue's `n`th tower (0 first): the places in order, the empty ones skipped, round again when the
// queue loops; -1 past its end.
int QueueKind(const level::Settings& s, int n) {
  // With places holding 0, empty, 3, empty, empty the list is 0, 3. The second tower (n = 1) is
  // kind 3; the third (n = 2) is 2 % 2 = 0, so kind 0 again when the queue loops, and -1 when it
  // does not.
  std::vector<int> kinds;
  for (int k : s.towerPrefab)
    if (k >= 0) kinds.push_back(k);
  // Returned before the remainder below, which would otherwise divide by zero.
  if (kinds.empty()) return -1;
  if (n < static_cast<int>(kinds.size())) return kinds[static_cast<size_t>(n)];
  return s.loopTowers ? kinds[static_cast<size_t>(n) % kinds.size()] : -1;
}

// A short word for a piece's values under its picture: "E,W", "side", "A 1".
std::string PieceNote(const level::Content& c) {
  // Shared by houses and warp switches, which carry a house inside. Needs of energy and water give
  // "E,W", a creep adds " c", and a house with neither gives "-", so its note is not blank.
  auto needs = [](const level::House& h) {
    std::string s;
    for (int r : h.requiredResources) s += s.empty() ? "" : ",", s += r == level::kWater ? "W" : "E";
    if (h.creep) s += " c";
    return s.empty() ? std::string("-") : s;
  };
  switch (c.kind()) {
    case ContentKind::House:
      return needs(*c.as<level::House>());
    case ContentKind::WarpSwitch:
      return fmt::format("{} z{}", needs(c.as<level::WarpSwitch>()->house), c.as<level::WarpSwitch>()->warpZoneNumber);
    case ContentKind::Mine: {
      // A negative pattern kind stands for no pattern here and must not reach the name table as an
      // index.
      const int k = c.as<level::Mine>()->patternKind;
      return k < 0 ? "" : kTowerKindNames[static_cast<size_t>(k)];
    }
    case ContentKind::ToggleRocks:
      return c.as<level::ToggleRocks>()->areBlocking ? "shut" : "open";
    case ContentKind::Worm: {
      const level::Worm& w = *c.as<level::Worm>();
      return w.isHead ? fmt::format("{} m{} o{}", w.name, w.moveCount, w.turnOrder)
                      : fmt::format("{} {}", w.name, w.segment);
    }
    case ContentKind::WarpGate:
      return fmt::format("zone {}", c.as<level::WarpGate>()->warpZoneNumber);
    case ContentKind::Stone: {
      const int n = c.as<level::Stone>()->finalNumber;
      return n ? fmt::format("final {}", n) : "";
    }
    default:
      return "";
  }
}

// The picture's size in world units, fitted into `box` keeping its shape.
Vec2 Fitted(const std::string& sprite, Vec2 box) {
  const Picture* p = S().sprites ? S().sprites->FindPicture(sprite) : nullptr;
  // A missing library, an unknown name or an empty picture gives the whole box. The test for zero
  // also protects the divisions by w and h below.
  if (!p || p->width == 0 || p->height == 0) return box;
  const float w = static_cast<float>(p->width) / p->pixelsPerUnit, h = static_cast<float>(p->height) / p->pixelsPerUnit;
  // The smaller ratio keeps the picture inside the box on both axes, and the 1 stops small
  // pictures from being enlarged. A picture of 2 x 1 units in a box of 0.95 x 0.95 is scaled by
  // 0.475 to 0.95 x 0.475.
  const float scale = std::min({box.x / w, box.y / h, 1.0f});
  return {w * scale, h * scale};
}

// ---- building the scene ----

struct Ui {
  // Held by reference, so a Ui may only be used while its world exists; BuildEditor makes one for
  // the time of the build.
  World& world;

  Node* At(Node* parent, const std::string& name, Vec3 at) {
    Node* n = world.CreateNodeAt(name, parent, at);
    return n;
  }
  Image* Picture(Node* parent, const std::string& name, const std::string& sprite, Vec3 at, Vec2 size, int order,
                 Color color = Color::White()) {
    Image* i = At(parent, name, at)->AddComponent<Image>();
    i->sprite = sprite;
    i->size = size;
    i->order = order;
    i->color = color;
    // Pictures lie on top of buttons, and as targets they would take the presses meant for the
    // button below.
    i->raycastTarget = false;
    return i;
  }
  Text* Label(Node* parent, const std::string& name, const std::string& text, Vec3 at, Vec2 size, float font,
              TextAlign align = TextAlign::Center, Color color = kInk, int order = kUiOrder + 3) {
    Text* t = At(parent, name, at)->AddComponent<Text>();
    t->size = size;
    t->pivot = align == TextAlign::Left ? Vec2{0, 0.5f} : Vec2{0.5f, 0.5f};
    t->align = align;
    t->fontSize = font;
    t->color = color;
    t->order = order;
    t->SetText(text);
    return t;
  }
  // A control: a coloured plate with a label or a picture, that runs `click` when let go on.
  Button* Control(Node* parent, const std::string& name, const std::string& label, Vec3 at, Vec2 size,
                  std::function<void()> click, float font = 0.2f) {
    Button* b = At(parent, name, at)->AddComponent<Button>();
    b->sprite = "white";
    b->color = kControl;
    b->size = size;
    b->order = kUiOrder;
    b->onClick.push_back(std::move(click));
    // The label is a child of the button's node at its centre, so it moves and hides with the
    // button.
    if (!label.empty()) Label(b->node(), "Label", label, {0, 0, 0}, size, font);
    return b;
  }
};

// Declared ahead because EditorScreen calls both, while their bodies come after it.
void TakeUpload();
void Leave();

// Every change of the design goes through here: the status, the check and the solver follow it.
void Changed(bool changed) {
  Session& s = S();
  // `changed` is what the design's edit method returned. A refused edit leaves a note with the
  // design, which becomes the status so that the person sees why nothing happened; an edit that
  // worked leaves the status as it is.
  if (!changed && !s.design.note().empty()) s.status = s.design.note();
  // Only what describes the older design is dropped here. The parse and the search are not started
  // from this place: Update finds the new version number by itself.
  if (changed) {
    s.lineStep = 0;
    s.link.clear();  // the link was of the design before
  }
}

// The game kept across scene loads (the live manager, made by the first level played, a trial included) brings its
// own camera and ground. While the editor is shown they are switched off, so that the editor's camera frames the view
// as it does on a first entry and no fitting of the game's camera reaches it; they come back as the editor goes.
class GameOutOfView : public Behaviour {
 public:
  void Awake() override {
    // Only cameras in the persistent scene are switched off; the editor's own belongs to the
    // editor scene and has to stay on.
    for (Camera* cam : world().FindObjectsOfType<Camera>())
      if (cam->node()->scene() == Node::kPersistentScene) Hide(cam->node());
    if (const GameManager* gm = GameManager::instance.get()) Hide(gm->parts().ground.get());
  }
  // Runs as the editor scene goes, because the component sits on that scene's camera node. Nodes
  // that were destroyed in the meantime come back null from their reference and are skipped.
  void OnDestroy() override {
    for (Ref<Node>& n : hidden_)
      if (Node* node = n.get()) node->SetActive(true);
  }

 private:
  void Hide(Node* n) {
    // A node that is off already is not recorded, so that OnDestroy does not switch on something
    // the game had turned off itself.
    if (!n || !n->activeSelf()) return;
    n->SetActive(false);
    hidden_.push_back(n);
  }
  std::vector<Ref<Node>> hidden_;
};

// The live part of the editor. BuildEditor fills in the references below once, and each frame
// Update handles the keys, keeps the check and the search in step with the design, and writes the
// session's state into the widgets. It keeps no design data of its own; what must last beyond the
// scene belongs in Session.
class EditorScreen : public Behaviour {
 public:
  struct CellView {
    Ref<Button> tile;
    Ref<Image> energy, water, piece, ghost;
    Ref<Text> note, step;
  };
  std::array<CellView, 20> cells;
  std::array<Ref<Button>, kDesignToolCount> tools;
  std::array<Ref<Button>, 5> queue;
  std::array<Ref<Image>, 5> queueCrates;
  std::array<Ref<Text>, 5> queueNotes;
  Ref<Button> loopTowers, edgeLoop, creepInterface, undo, redo;
  Ref<Text> levelText, nameText, tileText, statusText, toolText, fileText, linkText;
  Ref<Text> verdict, figures, lineText, problems;
  Ref<Button> showLine;
  Ref<Image> focusFrame;
  // Filled in the order BuildEditor makes the controls, which is thus the order of the Tab key.
  // Controls of a node that is inactive are skipped when used.
  std::vector<Ref<Button>> controls;  // in reading order, for the keys
  Ref<Button> focused;
  // Whether the last input came from the keys. The focus is remembered either way, but it is shown
  // only while this is true.
  bool keyboard = false;
  int shownVersion = -2;
  std::string shownStatus;

  // The order matters: keys and an upload may change the design, so they come before the version
  // test, and the widgets are redrawn last. A change made by a key is therefore checked and shown
  // in the same frame.
  void Update() override {
    Session& s = S();
    FitCamera();
    Keys();
    TakeUpload();
    // The check and the solver follow the design: a new version is read at once and searched in the background.
    if (s.checked != s.design.version()) {
      s.checked = s.design.version();
      s.errors.clear();
      std::string text = s.design.Text();
      // The text that Save would write is what gets parsed, so the errors shown are those a saved
      // file would have. The fallback name ends in .lvl because RefreshSolver looks for that
      // ending when it cuts the file name off.
      LevelParseResult r = ParseLevel(text, s.file.empty() ? "design.lvl" : s.file.filename().string());
      for (const ContentError& e : r.errors) s.errors.push_back(e.ToString());
      if (r.ok() && s.watch) {
        // The number is raised before the submission, so a verdict still on its way from an older
        // search no longer matches.
        s.submitted = ++s.searches;
        s.watch->Submit(s.submitted, *r.level, std::move(text));
      } else if (s.watch) {
        // A design with errors has nothing to search. With -1 stored, a late verdict of the
        // cancelled search cannot match, since search numbers start at 1.
        s.watch->Cancel();
        s.submitted = -1;
      }
      // The old verdict was for another version. Without it the panel shows "Searching..." and the
      // winning line is not drawn over a board it does not fit.
      s.verdict.reset();
    }
    // Polled each frame. A verdict may arrive before its design warnings are ready, which its
    // `linted` flag tells, and a later one for the same search simply replaces it.
    if (s.watch)
      if (auto v = s.watch->Poll(); v && v->version == s.submitted) s.verdict = *v;
    Refresh();
  }

  void FitCamera() {
    // The whole editor (16 x 9 units) stays in view on any screen shape.
    Camera* cam = world().mainCamera();
    const Device& d = world().device();
    // The sizes are divided by below, so a screen without a size yet leaves the camera as it is.
    if (!cam || d.screenWidth <= 0 || d.screenHeight <= 0) return;
    const float aspect = static_cast<float>(d.screenWidth) / static_cast<float>(d.screenHeight);
    // The orthographic size is half the height in view. At 16:9 the width needs 8 / 1.78 = 4.5,
    // which is the minimum as well; at 4:3 it needs 8 / 1.33 = 6, so more height is shown; a wider
    // screen keeps 4.5 and shows more at the sides.
    cam->orthographicSize = std::max(4.5f, 8.0f / aspect);
  }

  // The mark is taken from the old button first, so no two carry it at once. A null button clears
  // the focus.
  void Focus(Button* b) {
    if (Button* f = focused.get()) f->focused = false;
    focused = b;
    if (b) b->focused = keyboard;
  }

  void Keys() {
    Input& in = world().input();
    const bool ctrl = in.KeyHeld(Key::Ctrl), shift = in.KeyHeld(Key::Shift);
    // A press of the pointer hides the keyboard's focus mark; the next navigation key brings it
    // back at the same control.
    if (in.pointerDown()) keyboard = false;
    Session& s = S();
    // Escape goes back to the game when the editor was opened from it (`sparkfield edit` has no game to go back to).
    if (in.KeyDown(Key::Escape) && !world().device().isPhone()) {
      Leave();
      return;
    }
    // Undo and redo return at once, so the other keys of that frame are not looked at. Ctrl+Z
    // counts as undo only without Shift, as with Shift it means redo.
    if (ctrl && (in.KeyDown(Key::Z) && !shift)) {
      Changed(s.design.Undo());
      return;
    }
    if (ctrl && (in.KeyDown(Key::Y) || (in.KeyDown(Key::Z) && shift))) {
      Changed(s.design.Redo());
      return;
    }
    std::optional<Vec2> move;
    if (in.KeyDown(Key::Left)) move = Vec2{-1, 0};
    if (in.KeyDown(Key::Right)) move = Vec2{1, 0};
    if (in.KeyDown(Key::Up)) move = Vec2{0, 1};
    if (in.KeyDown(Key::Down)) move = Vec2{0, -1};
    const bool tab = in.KeyDown(Key::Tab);
    // Set before the focus is moved or given, so that the mark is already visible in the frame of
    // the first key press.
    if (move || tab || in.KeyDown(Key::Enter) || in.KeyDown(Key::Space) || in.KeyDown(Key::Backspace)) keyboard = true;
    // On the first frame, or after the focused button has gone, the focus starts from the selected
    // tile; Move needs a control to start from.
    if (!focused) Focus(cells[static_cast<size_t>(CellIndex(s.selected))].tile.get());
    if (tab) Cycle(shift ? -1 : 1);
    if (move) Move(*move);
    // Read again here because Cycle or Move may just have changed it; Enter and Space act on the
    // new control.
    if (Button* f = focused.get()) {
      f->focused = keyboard;
      if (in.KeyDown(Key::Enter) || in.KeyDown(Key::Space)) f->Click();
      // Backspace clears the tile that has the focus, which need not be the selected one. When
      // another control has the focus no tile matches and nothing happens.
      if (in.KeyDown(Key::Backspace))
        for (int i = 0; i < 20; ++i)
          if (cells[static_cast<size_t>(i)].tile.get() == f) Changed(s.design.Apply(DesignTool::Erase, CellOf(i)));
    }
  }

  void Cycle(int step) {
    std::vector<Button*> list;
    for (const auto& r : controls)
      if (Button* b = r.get(); b && b->node()->activeInHierarchy()) list.push_back(b);
    if (list.empty()) return;
    auto it = std::find(list.begin(), list.end(), focused.get());
    const int n = static_cast<int>(list.size());
    // A focus that is not in the list, hidden for example, counts as the first place, and the step
    // is taken from there.
    const int i = it == list.end() ? 0 : static_cast<int>(it - list.begin());
    // In C++ the remainder of a negative number is negative, so n is added and the remainder taken
    // again. Going back from place 0 of 40 gives -1, then 39, the last control.
    Focus(list[static_cast<size_t>(((i + step) % n + n) % n)]);
  }

  // The nearest control that way, those straight ahead first.
  void Move(Vec2 d) {
    Button* from = focused.get();
    if (!from) return;
    const Vec3 p = from->node()->position();
    Button* best = nullptr;
    float bestScore = 1e9f;
    for (const auto& r : controls) {
      Button* b = r.get();
      if (!b || b == from || !b->node()->activeInHierarchy()) continue;
      const Vec3 q = b->node()->position();
      const float dx = q.x - p.x, dy = q.y - p.y;
      const float along = dx * d.x + dy * d.y;
      // Controls behind the current one, or level with it across the direction of travel, are left
      // out. The small margin covers rounding in the positions.
      if (along <= 0.05f) continue;
      const float across = std::fabs(dx * d.y - dy * d.x);
      // Anything more than about 63 degrees off the direction is not considered to lie that way,
      // so at the edge the focus stays where it is.
      if (across > 2 * along) continue;
      // Distance to the side counts three times. Going right, a control 2 units straight ahead
      // scores 2 and beats one 1 unit ahead and 0.5 up, which scores 1 + 1.5 = 2.5.
      const float score = along + 3 * across;
      if (score < bestScore) {
        best = b;
        bestScore = score;
      }
    }
    if (best) Focus(best);
  }

  // Index 0 is the top left tile and the index runs along the rows downwards, whereas y grows
  // upwards, hence the flip. On the 5 by 4 board cell (2, 1) has index (4 - 1 - 1) * 5 + 2 = 12,
  // and CellOf(12) gives (2, 3 - 2) = (2, 1) again. The two must stay each other's inverse.
  static int CellIndex(Cell c) { return (level::kHeight - 1 - c.y) * level::kWidth + c.x; }
  static Cell CellOf(int i) { return {i % level::kWidth, level::kHeight - 1 - i / level::kWidth}; }

  // Derives what is shown from the session anew each frame, so handlers need not touch widgets.
  // Texts are compared first and set only when they differ.
  void Refresh() {
    Session& s = S();
    const LevelDescription& lvl = s.design.level();
    for (int i = 0; i < 20; ++i) {
      const Cell c = CellOf(i);
      // The rows are stored from the top, so the tile index splits straight into row and column
      // without going through y.
      const level::Tile& t = lvl.rows[static_cast<size_t>(i / 5)][static_cast<size_t>(i % 5)];
      CellView& v = cells[static_cast<size_t>(i)];
      Button* tile = v.tile.get();
      if (!tile) continue;
      tile->color = t.active ? Color::White() : Color{1, 1, 1, 0.25f};
      tile->flashColor = kAmber;
      tile->flashMix = c == s.selected ? 0.25f : 0;
      bool energy = false, water = false;
      const level::Content* piece = nullptr;
      // A tile can hold both fields and a piece on top. Only the first content that is not a field
      // is drawn and gets the note.
      for (const level::Content& k : t.children) {
        if (k.kind() == ContentKind::EnergyField)
          energy = true;
        else if (k.kind() == ContentKind::WaterField)
          water = true;
        else if (!piece)
          piece = &k;
      }
      auto show = [](Ref<Image>& r, bool on) {
        if (Image* img = r.get()) img->node()->SetActive(on);
      };
      show(v.energy, energy);
      show(v.water, water);
      // A field on its own sits in the middle of the tile; with both present the energy moves down
      // to the left and the water down to the right, so that both can be seen.
      if (Image* e = v.energy.get()) e->node()->SetLocalPosition({water ? -0.25f : 0, water ? -0.2f : 0, 0});
      if (Image* w = v.water.get()) w->node()->SetLocalPosition({energy ? 0.25f : 0, energy ? -0.2f : 0, 0});
      show(v.piece, piece != nullptr);
      if (piece)
        if (Image* img = v.piece.get()) {
          img->sprite = PieceSprite(*piece);
          img->size = Fitted(img->sprite, {0.95f, 0.95f});
          // Two pieces share a picture with another state or piece and differ by colour: open
          // toggle rocks are drawn at 45% opacity, and a warp switch is tinted because it uses the
          // house's picture.
          const bool open = piece->kind() == ContentKind::ToggleRocks && !piece->as<level::ToggleRocks>()->areBlocking;
          img->color = piece->kind() == ContentKind::WarpSwitch ? Color{0.8f, 0.6f, 1, 1}
                       : open                                   ? Color{1, 1, 1, 0.45f}
                                                                : Color::White();
        }
      std::string note = piece ? PieceNote(*piece) : "";
      if (!t.active) note = "hidden";
      if (Text* n = v.note.get(); n && n->text() != note) n->SetText(note);
      // The winning line's drops so far, numbered, the last one's tower standing faintly on its cell.
      std::string steps;
      // Stays -1 on each tile except the one that takes the last drop shown, so a single ghost
      // tower stands on the board.
      int lastKind = -1;
      if (s.lineStep > 0 && s.verdict && s.verdict->result.winnable()) {
        const auto& line = s.verdict->result.line;
        // The step is capped by the length of the line. Numbers count from 1 and are joined when
        // drops share a cell: the first and the fourth on one tile read "1,4".
        const int shown = std::min(s.lineStep, static_cast<int>(line.size()));
        for (int k = 0; k < shown; ++k)
          if (solver::CellX(line[static_cast<size_t>(k)]) == c.x &&
              solver::CellY(line[static_cast<size_t>(k)]) == c.y) {
            steps += (steps.empty() ? "" : ",") + std::to_string(k + 1);
            // The queue's towers in order, round again when it loops.
            if (k == shown - 1) lastKind = QueueKind(lvl.settings, k);
          }
      }
      if (Text* st = v.step.get(); st && st->text() != steps) st->SetText(steps);
      if (Image* g = v.ghost.get()) {
        g->node()->SetActive(lastKind >= 0);
        if (lastKind >= 0) {
          g->sprite = TowerBodySprite(lastKind);
          g->size = Fitted(g->sprite, {0.9f, 0.9f});
        }
      }
    }
    for (int i = 0; i < kDesignToolCount; ++i)
      if (Button* b = tools[static_cast<size_t>(i)].get())
        b->color = static_cast<int>(s.tool) == i ? kControlOn : kControl;
    for (int i = 0; i < 5; ++i) {
      const int kind = lvl.settings.towerPrefab[static_cast<size_t>(i)];
      if (Button* b = queue[static_cast<size_t>(i)].get()) b->color = s.queuePlace == i ? kControlOn : kControl;
      if (Image* crate = queueCrates[static_cast<size_t>(i)].get()) {
        crate->node()->SetActive(kind >= 0);
        if (kind >= 0) {
          crate->sprite = QueueSprite(kind);
          crate->size = Fitted(crate->sprite, {0.6f, 0.6f});
        }
      }
      const auto& target = lvl.settings.autoMoveTargets[static_cast<size_t>(i)];
      // An empty place says so even if it has a target; otherwise the target comes before the name
      // of the tower's kind.
      const std::string note = kind < 0 ? "empty"
                               : target ? "to " + level::CellText(*target)
                                        : kTowerKindNames[static_cast<size_t>(kind)];
      if (Text* t = queueNotes[static_cast<size_t>(i)].get(); t && t->text() != note) t->SetText(note);
    }
    auto flag = [](Ref<Button>& b, bool on) {
      if (Button* x = b.get()) x->color = on ? kControlOn : kControl;
    };
    flag(loopTowers, lvl.settings.loopTowers);
    flag(edgeLoop, lvl.settings.edgeLoop);
    flag(creepInterface, lvl.settings.creepInterface);
    if (Button* b = undo.get()) b->interactable = s.design.CanUndo();
    if (Button* b = redo.get()) b->interactable = s.design.CanRedo();
    auto set = [](Ref<Text>& t, const std::string& text) {
      if (Text* x = t.get(); x && x->text() != text) x->SetText(text);
    };
    set(levelText, fmt::format("level {}", lvl.settings.level));
    set(nameText, lvl.settings.levelName.empty() ? "no name" : "name \"" + lvl.settings.levelName + "\"");
    const level::Tile& sel =
        lvl.rows[static_cast<size_t>(CellIndex(s.selected) / 5)][static_cast<size_t>(CellIndex(s.selected) % 5)];
    set(tileText, level::CellText(s.selected) + ": " +
                      (sel.children.empty() ? std::string("nothing") : level::ContentsText(sel.children)) +
                      (sel.active ? "" : " (hidden)"));
    set(toolText, std::string("Tool: ") + ToolLabel(s.tool));
    set(statusText, s.status);
    set(linkText, s.link);
    set(fileText, s.file.empty() ? std::string("not saved yet") : s.file.filename().string());
    RefreshSolver();
    if (Image* frame = focusFrame.get()) {
      Button* f = focused.get();
      frame->node()->SetActive(keyboard && f && f->node()->activeInHierarchy());
      if (f) {
        frame->node()->SetPosition(f->node()->position());
        // The frame lies one layer below the controls and is 0.12 units larger, so it shows as a
        // border 0.06 wide on each side.
        frame->size = {f->size.x + 0.12f, f->size.y + 0.12f};
      }
    }
  }

  // Fills the four texts of the panel for one of four states, tested in this order: errors, search
  // under way, a level the solver cannot take, a result. The strings start empty and are all set
  // at the end, so whatever a state does not use is blanked.
  void RefreshSolver() {
    Session& s = S();
    auto set = [](Ref<Text>& t, const std::string& text) {
      if (Text* x = t.get(); x && x->text() != text) x->SetText(text);
    };
    std::string head, body, line, issues;
    if (!s.errors.empty()) {
      head = "Not a level yet";
      for (size_t i = 0; i < s.errors.size() && i < 4; ++i) {
        // The place without the file's name: the panel is about this design.
        std::string e = s.errors[i];
        // The 5 is the length of ".lvl:". An error beginning "design.lvl:" keeps what follows
        // that, and one without the mark is shown whole.
        if (const size_t colon = e.find(".lvl:"); colon != std::string::npos) e = e.substr(colon + 5);
        issues += e + "\n";
      }
    } else if (!s.verdict) {
      head = "Searching...";
    } else if (!s.verdict->unsearched.empty()) {
      head = "Cannot be searched";
      issues = s.verdict->unsearched;
    } else {
      const solver::SolveResult& r = s.verdict->result;
      using V = solver::SolveResult::Verdict;
      head = r.verdict == V::Winnable
                 ? fmt::format("Winnable with {} tower{}", r.line.size(), r.line.size() == 1 ? "" : "s")
             : r.verdict == V::Unwinnable ? "Cannot be won"
                                          : "Not proved (the search gave up)";
      if (r.verdict == V::Winnable) {
        body = fmt::format(
            "Winning lines: {}{}\nFirst moves that win: {} of {}\nRandom lines that win: {}\n"
            "Players looking 1 / 2 / 3 / 4 ahead who win: {}\nDifficulty: {}/10\nBoards searched: {}",
            r.winningLines, r.linesCapped ? "+" : "", r.firstMovesWinning, r.firstMoves, ShareText(r.randomShare),
            Players(s.verdict->players), s.verdict->difficulty, r.nodes);
        line = "Shortest line: " + solver::Solver::Moves(r.line);
        if (s.lineStep > 0) {
          // The step is at least 1 here and capped by the line's length, so k - 1 is the index of
          // the last tower shown.
          const int k = std::min(s.lineStep, static_cast<int>(r.line.size()));
          const int cell = r.line[static_cast<size_t>(k - 1)];
          line +=
              fmt::format("\nTower {} of {} on ({},{})", k, r.line.size(), solver::CellX(cell), solver::CellY(cell));
        }
      } else {
        body = fmt::format("Boards searched: {}", r.nodes);
      }
      // The design lint's warnings, which take longer: each piece is searched without it.
      if (!s.verdict->linted) {
        issues = "Reading the winning lines for design warnings...";
      } else if (s.verdict->warnings.empty()) {
        issues = "No design warnings";
      } else {
        issues = "Design warnings:\n";
        // The panel has room for a few lines only: of nine warnings six are listed, followed by
        // "and 3 more".
        for (size_t i = 0; i < s.verdict->warnings.size() && i < 6; ++i) issues += s.verdict->warnings[i] + "\n";
        if (s.verdict->warnings.size() > 6) issues += fmt::format("and {} more\n", s.verdict->warnings.size() - 6);
      }
    }
    set(verdict, head);
    set(figures, body);
    set(lineText, line);
    set(problems, issues);
    // Off until there is a line with at least one tower to step through.
    if (Button* b = showLine.get())
      b->interactable = s.verdict && s.verdict->result.winnable() && !s.verdict->result.line.empty();
  }
};

// ---- what the controls do ----

std::filesystem::path SavePath(World& world) {
  // A file once opened or saved wins over the level number, so changing the number later does not
  // move the design to another file. The number decides only while there is no file.
  Session& s = S();
  if (!s.file.empty()) return s.file;
  return world.storage().persistentDataPath() / "designs" / (scene::Level(s.design.level().settings.level) + ".lvl");
}

void Save(World& world) {
  Session& s = S();
  const std::filesystem::path path = SavePath(world);
  const std::string text = s.design.Text();
  // A file the game would refuse is not written: the editor's files always pass the check.
  LevelParseResult r = ParseLevel(text, path.filename().string());
  // Nothing has been touched on disk yet, so a refused save leaves an earlier file as it was.
  // Taking the first error relies on a failed parse having at least one.
  if (!r.ok()) {
    s.status = "Not saved: " + r.errors.front().ToString();
    return;
  }
  // An error while making the folder is not reported by itself; the write that follows then fails
  // and gives its own message.
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::string error;
  if (!Storage::WriteFileAtomic(path, text, &error)) {
    s.status = "Not saved: " + path.string() + ": " + error;
    return;
  }
  // Only after the write has succeeded do the design and the session learn of it. Setting the file
  // makes later saves, Open and the name on screen refer to this path.
  s.design.Saved(text);
  s.file = path;
  s.status = "Saved " + path.string();
}

void Open(World& world) {
  Session& s = S();
  // The path is the one Save would use, so opening goes back to the state on disk, and unsaved
  // changes give way to it. Without such a file OpenEditorFile starts an empty level there.
  const std::filesystem::path path = SavePath(world);
  std::string error;
  if (!OpenEditorFile(path, &error)) s.status = error;
}

// The link of the web build that carries the design: shown under the board and printed, to be sent on. Nothing
// leaves the device here.
void Share() {
  Session& s = S();
  const std::string text = s.design.Text();
  LevelParseResult r = ParseLevel(text, LevelLink::kName);
  if (!r.ok()) {
    s.status = "Cannot share it: " + r.errors.front().ToString();
    return;
  }
  // The link is kept until the next change of the design; Changed and SetDesign clear it, so the
  // one on screen belongs to the board shown.
  s.link = LevelLink::Make(text, LevelLink::SharePage());
  s.status = "The link below plays this level in the browser";
  Debug::Log("Level link: " + s.link);
  if constexpr (kJobsHaveThreads) {
    std::printf("%s\n", s.link.c_str());
    // Standard output is buffered when it goes to a pipe or a file; the flush lets a program
    // reading it see the link at once.
    std::fflush(stdout);
  }
}

// The browser's way with files: the design as a download, and a file the person picks opened in its place.
void Download() {
  Session& s = S();
  const std::string name =
      s.file.empty() ? scene::Level(s.design.level().settings.level) + ".lvl" : s.file.filename().string();
  const std::string text = s.design.Text();
  // The same check as in Save: a design with errors is not handed out, and the first one becomes
  // the status.
  LevelParseResult r = ParseLevel(text, name);
  if (!r.ok()) {
    s.status = "Not downloaded: " + r.errors.front().ToString();
    return;
  }
  s.status = system::OfferDownload(name, text) ? "Downloaded " + name : "The browser took no download";
}

void TakeUpload() {
  // Called each frame by Update. The picker answers some time after the upload button was pressed,
  // and until then there is nothing to take.
  std::optional<system::PickedFile> file = system::TakePickedFile();
  if (!file) return;
  Session& s = S();
  if (file->tooLarge) {
    s.status = file->name + " is larger than 1 MB: no level file is";
    return;
  }
  LevelParseResult r = ParseLevel(file->bytes, file->name);
  // The design in the editor is replaced only after the new text has parsed, so a bad file costs
  // nothing but the status line.
  if (!r.ok()) {
    s.status = "Not opened: " + r.errors.front().ToString();
    return;
  }
  SetDesign(s, LevelDesign(std::move(*r.level), std::move(file->bytes)));
  s.file.clear();  // it saves into the browser's storage, as a new design does
  s.status = "Opened " + file->name;
  Changed(true);
}

// Back to the game the menu came from, on the level the player was playing.
void Leave() {
  Session& s = S();
  if (!s.returnLevel) return;
  const int level = *s.returnLevel;
  // Cleared before the scene changes, so a second press of Escape or of the button does nothing.
  // Without a value, as when the editor was not opened from the game, the function has already
  // returned.
  s.returnLevel.reset();
  if (LevelFlowLink* flow = LevelFlowLink::Live()) flow->ContinueWithLevel(level);
}

// Parses the design as it stands, saved or not, and registers the result as a level scene of its
// own. The design remains in the session, so the editor finds it unchanged when it is loaded
// again.
void TrialPlay(World& world) {
  Session& s = S();
  LevelParseResult r = s.design.Check(s.file.empty() ? "design.lvl" : s.file.filename().string());
  if (!r.ok()) {
    s.status = "Cannot play it: " + r.errors.front().ToString();
    return;
  }
  // Shared by the play scene and the hint service, and separate from the design, so later edits do
  // not reach a level being played.
  auto level = std::make_shared<const LevelDescription>(std::move(*r.level));
  RegisterPlayLevel(world, scene::kEditorTrial, level, *s.kinds);
  if (s.hints) s.hints->AddLevel(scene::kEditorTrial, level);
  World* w = &world;
  // Has to be set before the scene is loaded, as this is what makes the play count as a trial. The
  // lambda holds a plain pointer to the world, so it must be cleared before the world goes, which
  // ForgetEditor does; BuildEditor clears it on the way back.
  StudioLink::trialWon = [w] {
    S().status = "Won in the trial play";
    w->scenes().LoadScene(scene::kEditor);
  };
  s.status = "Trial play: Escape comes back here";
  world.scenes().LoadScene(scene::kEditorTrial);
}

// Runs on each load of the editor scene and makes all its nodes anew; the widgets start mostly
// blank and EditorScreen's first Update fills them from the session. What the person has done is
// therefore still there after a trial.
void BuildEditor(World& world) {
  Session& s = S();
  // Back in the editor, any trial is over: the game's progress counts again.
  StudioLink::trialWon = nullptr;
  // Made once: the session owns it, so a return from a trial uses the same one.
  if (!s.watch && s.kinds) s.watch = std::make_unique<solver::DesignWatch>(*s.kinds, s.game);
  s.checked = -1;  // a fresh look at the design (the solver's verdict for it comes again)

  Node* cameraNode = world.CreateNodeAt("Main Camera", nullptr, {0, 0, -10});
  Camera* camera = cameraNode->AddComponent<Camera>();
  camera->orthographicSize = 4.5f;
  camera->background = {0.075f, 0.082f, 0.118f, 1};
  // Placed on a node of this scene so that the end of the scene brings the game's camera and
  // ground back.
  cameraNode->AddComponent<GameOutOfView>();
  Node* canvasNode = world.CreateNode("EditorCanvas");
  canvasNode->AddComponent<Canvas>();
  Ui ui{world};
  EditorScreen* screen = canvasNode->AddComponent<EditorScreen>();
  // Adds each control to the screen's list as well as making it. A control made with ui.Control
  // directly would work for the pointer but could not be reached with the keys, and moving a call
  // changes its place in the Tab order.
  auto control = [&](Node* parent, const std::string& name, const std::string& label, Vec3 at, Vec2 size,
                     std::function<void()> click, float font = 0.2f) {
    Button* b = ui.Control(parent, name, label, at, size, std::move(click), font);
    screen->controls.push_back(b);
    return b;
  };
  // Turns a change of the design into a click handler. The design is looked up at the click, so
  // the handler still works after the design has been replaced.
  auto edit = [](auto change) { return [change] { Changed(change(S().design)); }; };

  ui.Label(canvasNode, "EditorTitle", "Level editor", {-7.8f, 4.15f, 0}, {4, 0.4f}, 0.34f, TextAlign::Left, kAmber);
  if (s.returnLevel)
    control(
        canvasNode, "EditorBack", "back to the game", {-2.3f, 4.15f, 0}, {1.9f, 0.4f}, [] { Leave(); }, 0.17f);
  screen->fileText =
      ui.Label(canvasNode, "EditorFile", "", {-7.8f, 3.75f, 0}, {4.2f, 0.3f}, 0.2f, TextAlign::Left, kDim);

  // The palette: every piece the format knows, three to a row.
  ui.Picture(canvasNode, "PalettePanel", "white", {-6.6f, -0.2f, 0}, {2.6f, 6.3f}, kUiOrder - 2, kPanel);
  for (int i = 0; i < kDesignToolCount; ++i) {
    const DesignTool tool = static_cast<DesignTool>(i);
    // Tool 4 is in column 4 % 3 = 1 and row 4 / 3 = 1, so at x -7.45 + 0.85 = -6.6 and y 2.55 -
    // 0.92 = 1.63.
    const Vec3 at{-7.45f + static_cast<float>(i % 3) * 0.85f, 2.55f - static_cast<float>(i / 3) * 0.92f, 0};
    Button* b = control(canvasNode, std::string("EditorTool") + DesignToolName(tool), "", at, {0.78f, 0.85f},
                        [tool] { S().tool = tool; });
    const std::string sprite = ToolSprite(tool);
    if (!sprite.empty()) {
      ui.Picture(b->node(), "Icon", sprite, {0, 0.08f, 0}, Fitted(sprite, {0.56f, 0.56f}), kUiOrder + 1,
                 tool == DesignTool::WarpSwitch ? Color{0.8f, 0.6f, 1, 1} : Color::White());
    } else {
      ui.Label(b->node(), "Icon", "--", {0, 0.08f, 0}, {0.7f, 0.4f}, 0.3f);
    }
    ui.Label(b->node(), "Name", ToolLabel(tool), {0, -0.33f, 0}, {0.8f, 0.2f}, 0.12f, TextAlign::Center, kDim);
    screen->tools[static_cast<size_t>(i)] = b;
  }
  screen->toolText = ui.Label(canvasNode, "EditorToolText", "", {-7.8f, -3.6f, 0}, {2.6f, 0.3f}, 0.2f, TextAlign::Left);

  // The board.
  for (int i = 0; i < 20; ++i) {
    // The same numbering as in Refresh, so button i shows tile i, and Tab goes along the rows from
    // the top left.
    const Cell c = EditorScreen::CellOf(i);
    Button* tile =
        control(canvasNode, fmt::format("EditorCell{}_{}", c.x, c.y), "", CellCentre(c), {kCell, kCell}, [c] {
          Session& s = S();
          // Read before the selection is overwritten in the next line; otherwise each tap would
          // look like a second one.
          const bool again = s.selected == c;
          s.selected = c;
          // A second tap with the tool that made the piece steps its value on, as a designer expects of a palette.
          const level::Tile* t = s.design.level().TileAt(c);
          const level::Content* piece = nullptr;
          if (t)
            for (const level::Content& k : t->children)
              if (k.kind() != ContentKind::EnergyField && k.kind() != ContentKind::WaterField) {
                piece = &k;
                break;
              }
          // Decides between stepping the piece's value and applying the tool. Stepping needs a
          // second tap on the selected tile and a piece whose picture is the tool's. The field
          // tools, hide and clear, and both worm tools go to Apply on each tap. The std::string
          // makes the comparison go by the letters and not by the addresses of the two names.
          const bool same = piece && again && s.tool != DesignTool::Erase && s.tool != DesignTool::Energy &&
                            s.tool != DesignTool::Water && s.tool != DesignTool::Hidden &&
                            std::string(PieceSprite(*piece)) == ToolSprite(s.tool) && s.tool != DesignTool::WormBody &&
                            s.tool != DesignTool::WormHead;
          Changed(same ? s.design.CycleValue(c) : s.design.Apply(s.tool, c));
        });
    tile->sprite = "tile";
    EditorScreen::CellView& v = screen->cells[static_cast<size_t>(i)];
    v.tile = tile;
    v.energy = ui.Picture(tile->node(), "Energy", "crystal", {0, 0, 0}, Fitted("crystal", {0.8f, 0.8f}), kUiOrder + 1);
    v.water = ui.Picture(tile->node(), "Water", "water", {0, 0, 0}, Fitted("water", {0.8f, 0.8f}), kUiOrder + 1);
    v.piece = ui.Picture(tile->node(), "Piece", "", {0, 0.05f, 0}, {0.9f, 0.9f}, kUiOrder + 2);
    v.ghost = ui.Picture(tile->node(), "LineTower", "", {0, 0.1f, 0}, {0.9f, 0.9f}, kUiOrder + 3, {1, 1, 1, 0.7f});
    v.ghost->node()->SetActive(false);
    v.note = ui.Label(tile->node(), "Note", "", {0, -0.45f, 0}, {1.1f, 0.22f}, 0.17f, TextAlign::Center, kAmber);
    v.step = ui.Label(tile->node(), "Step", "", {0.38f, 0.42f, 0}, {0.5f, 0.3f}, 0.26f, TextAlign::Center,
                      {0.45f, 1, 0.55f, 1}, kUiOrder + 4);
  }
  const float boardBottom = kBoardCentre.y - 2 * kCell;
  screen->tileText =
      ui.Label(canvasNode, "EditorTileText", "", {-4.2f, boardBottom - 0.3f, 0}, {6, 0.3f}, 0.2f, TextAlign::Left);
  // The selected tile's values.
  const Cell* sel = &s.selected;
  // One button for a value of the selected tile. `change` returns whether the design changed,
  // which goes straight to Changed, so a refusal shows the design's note.
  struct ValueControl {
    const char* name;
    const char* label;
    std::function<bool(LevelDesign&, Cell)> change;
  };
  const std::vector<ValueControl> values = {
      {"EditorValueNext", "value", [](LevelDesign& d, Cell c) { return d.CycleValue(c); }},
      {"EditorOrderNext", "order/zone", [](LevelDesign& d, Cell c) { return d.CycleOrder(c); }},
      {"EditorNeedEnergy", "+E", [](LevelDesign& d, Cell c) { return d.AddNeed(c, level::kEnergy); }},
      {"EditorNeedWater", "+W", [](LevelDesign& d, Cell c) { return d.AddNeed(c, level::kWater); }},
      {"EditorNeedsClear", "no needs", [](LevelDesign& d, Cell c) { return d.ClearNeeds(c); }},
      {"EditorSizeNext", "size", [](LevelDesign& d, Cell c) { return d.CycleSize(c); }},
      {"EditorHouseCreep", "creep", [](LevelDesign& d, Cell c) { return d.ToggleHouseCreep(c); }},
  };
  for (size_t i = 0; i < values.size(); ++i) {
    // Copied, because the handler outlives this function and its list. `sel` may be a pointer: it
    // leads into the session, which stays, and so gives the tile selected at the time of the
    // press.
    auto change = values[i].change;
    control(
        canvasNode, values[i].name, values[i].label,
        {-4.2f + 0.42f + static_cast<float>(i) * 0.88f, boardBottom - 0.8f, 0}, {0.82f, 0.42f},
        [change, sel] { Changed(change(S().design, *sel)); }, 0.15f);
  }
  screen->statusText = ui.Label(canvasNode, "EditorStatus", "", {-4.2f, boardBottom - 1.3f, 0}, {6.2f, 0.3f}, 0.18f,
                                TextAlign::Left, kDim);

  screen->linkText = ui.Label(canvasNode, "EditorShareLink", "", {0, -4.2f, 0}, {15.6f, 0.5f}, 0.14f, TextAlign::Center,
                              {0.6f, 0.8f, 1, 1});

  // The queue, above the board.
  const float queueY = kBoardCentre.y + 2 * kCell + 0.55f;
  ui.Label(canvasNode, "EditorQueueTitle", "queue", {-4.62f, queueY + 0.52f, 0}, {1, 0.3f}, 0.2f, TextAlign::Left,
           kDim);
  for (int i = 0; i < 5; ++i) {
    Button* b = control(canvasNode, fmt::format("EditorQueue{}", i), "",
                        {-4.25f + static_cast<float>(i) * 0.72f, queueY, 0}, {0.66f, 0.78f}, [i] {
                          // The place is compared before it is set, so a tap on another place only
                          // selects it and leaves its tower as it is.
                          Session& s = S();
                          // The first tap picks the place, the next ones step its tower kind on.
                          if (s.queuePlace == i) Changed(s.design.CycleQueue(i));
                          s.queuePlace = i;
                        });
    screen->queue[static_cast<size_t>(i)] = b;
    screen->queueCrates[static_cast<size_t>(i)] =
        ui.Picture(b->node(), "Crate", "", {0, 0.08f, 0}, {0.5f, 0.5f}, kUiOrder + 1);
    screen->queueNotes[static_cast<size_t>(i)] =
        ui.Label(b->node(), "Kind", "", {0, -0.3f, 0}, {0.7f, 0.2f}, 0.12f, TextAlign::Center, kDim);
  }
  // The buttons start to the right of the five places, which are 0.72 apart: -4.25 + 3.6 - 0.2 =
  // -0.85.
  const float qx = -4.25f + 5 * 0.72f - 0.2f;
  control(
      canvasNode, "EditorQueueKind", "kind", {qx + 0.3f, queueY + 0.2f, 0}, {0.6f, 0.36f},
      [] { Changed(S().design.CycleQueue(S().queuePlace)); }, 0.14f);
  control(canvasNode, "EditorQueueLeft", "<", {qx + 0.95f, queueY + 0.2f, 0}, {0.6f, 0.36f}, [] {
    Session& s = S();
    // The selection goes along with the tower, so pressing again moves the same tower further. At
    // a refused move the place stays as it was.
    if (s.design.MoveQueue(s.queuePlace, -1)) s.queuePlace--, Changed(true);
  });
  control(canvasNode, "EditorQueueRight", ">", {qx + 1.6f, queueY + 0.2f, 0}, {0.6f, 0.36f}, [] {
    Session& s = S();
    if (s.design.MoveQueue(s.queuePlace, 1)) s.queuePlace++, Changed(true);
  });
  control(
      canvasNode, "EditorQueueRemove", "remove", {qx + 0.3f, queueY - 0.2f, 0}, {0.6f, 0.36f},
      [] { Changed(S().design.RemoveQueue(S().queuePlace)); }, 0.13f);
  control(
      canvasNode, "EditorAutoMove", "auto-move", {qx + 0.95f, queueY - 0.2f, 0}, {0.6f, 0.36f},
      [] { Changed(S().design.ToggleAutoMove(S().queuePlace, S().selected)); }, 0.11f);
  screen->loopTowers = control(canvasNode, "EditorLoopTowers", "loop", {qx + 1.6f, queueY - 0.2f, 0}, {0.6f, 0.36f},
                               edit([](LevelDesign& d) { return d.ToggleLoopTowers(); }), 0.14f);

  // The level's settings and the editor's actions, at the top right.
  const float right = 2.0f;
  screen->undo = control(canvasNode, "EditorUndo", "undo", {right + 0.4f, 4.1f, 0}, {0.76f, 0.4f},
                         edit([](LevelDesign& d) { return d.Undo(); }));
  screen->redo = control(canvasNode, "EditorRedo", "redo", {right + 1.2f, 4.1f, 0}, {0.76f, 0.4f},
                         edit([](LevelDesign& d) { return d.Redo(); }));
  World* w = &world;
  control(canvasNode, "EditorTestPlay", "play", {right + 2.0f, 4.1f, 0}, {0.76f, 0.4f}, [w] { TrialPlay(*w); });
  control(canvasNode, "EditorSave", "save", {right + 2.8f, 4.1f, 0}, {0.76f, 0.4f}, [w] { Save(*w); });
  control(canvasNode, "EditorOpen", "open", {right + 3.6f, 4.1f, 0}, {0.76f, 0.4f}, [w] { Open(*w); });
  control(canvasNode, "EditorNew", "new", {right + 4.4f, 4.1f, 0}, {0.76f, 0.4f}, [] {
    Session& s = S();
    // The file is cleared as well, so that saving the new level does not overwrite the file that
    // was open before.
    SetDesign(s, LevelDesign());
    s.file.clear();
    s.status = "A new level";
  });
  control(canvasNode, "EditorShare", "share", {right + 5.2f, 4.1f, 0}, {0.76f, 0.4f}, [] { Share(); });
  screen->edgeLoop = control(canvasNode, "EditorEdgeLoop", "edge loop", {right + 0.52f, 3.5f, 0}, {1.04f, 0.4f},
                             edit([](LevelDesign& d) { return d.ToggleEdgeLoop(); }), 0.16f);
  screen->creepInterface = control(canvasNode, "EditorCreepInterface", "creep panel", {right + 1.62f, 3.5f, 0},
                                   {1.04f, 0.4f}, edit([](LevelDesign& d) { return d.ToggleCreepInterface(); }), 0.16f);
  screen->levelText =
      ui.Label(canvasNode, "EditorLevel", "", {right + 2.3f, 3.5f, 0}, {1.1f, 0.3f}, 0.18f, TextAlign::Left);
  control(canvasNode, "EditorLevelDown", "-", {right + 3.5f, 3.5f, 0}, {0.4f, 0.4f},
          edit([](LevelDesign& d) { return d.SetLevelNumber(d.level().settings.level - 1); }));
  control(canvasNode, "EditorLevelUp", "+", {right + 3.95f, 3.5f, 0}, {0.4f, 0.4f},
          edit([](LevelDesign& d) { return d.SetLevelNumber(d.level().settings.level + 1); }));
  // A level's name is the year its title shows: a number stepped up and down, or none.
  auto stepName = [](int by) {
    return [by] {
      LevelDesign& d = S().design;
      const std::string& name = d.level().settings.levelName;
      // The value used when there is no name to step from. For level 60 the first press of either
      // button gives "61"; from there + gives "62" and - gives "60". Stepping down from "1"
      // reaches 0, which removes the name.
      int year = d.level().settings.level + 1;
      // Only names of one to five digits are read as numbers, which keeps std::stoi from throwing
      // on letters or on a number too large. Other names are replaced by the starting value.
      if (!name.empty() && name.find_first_not_of("0123456789") == std::string::npos && name.size() < 6)
        year = std::stoi(name) + by;
      Changed(d.SetName(year <= 0 ? std::string() : std::to_string(year)));
    };
  };
  screen->nameText =
      ui.Label(canvasNode, "EditorName", "", {right + 0.1f, 3.0f, 0}, {1.9f, 0.3f}, 0.18f, TextAlign::Left);
  control(canvasNode, "EditorNameDown", "-", {right + 2.2f, 3.0f, 0}, {0.4f, 0.4f}, stepName(-1));
  control(canvasNode, "EditorNameUp", "+", {right + 2.65f, 3.0f, 0}, {0.4f, 0.4f}, stepName(1));

  // Where files have no paths (the browser), the design goes out as a download and comes in as an upload.
  if (system::OffersFiles()) {
    control(
        canvasNode, "EditorDownload", "download", {right + 3.6f, 3.0f, 0}, {0.95f, 0.4f}, [] { Download(); }, 0.17f);
    control(
        canvasNode, "EditorUpload", "upload", {right + 4.6f, 3.0f, 0}, {0.95f, 0.4f},
        [] {
          if (!system::PickFile(".lvl")) S().status = "The browser opened no file picker";
        },
        0.17f);
  }

  // The solver's panel, beside the board.
  ui.Picture(canvasNode, "SolverPanel", "white", {right + 2.9f, -0.65f, 0}, {5.8f, 6.3f}, kUiOrder - 2, kPanel);
  ui.Label(canvasNode, "SolverTitle", "The solver's view", {right + 0.15f, 2.25f, 0}, {5, 0.3f}, 0.2f, TextAlign::Left,
           kDim);
  screen->verdict = ui.Label(canvasNode, "SolverVerdict", "", {right + 0.15f, 1.85f, 0}, {5.6f, 0.45f}, 0.32f,
                             TextAlign::Left, kAmber);
  screen->figures =
      ui.Label(canvasNode, "SolverFigures", "", {right + 0.15f, 0.7f, 0}, {5.6f, 1.7f}, 0.22f, TextAlign::Left);
  screen->lineText = ui.Label(canvasNode, "SolverLine", "", {right + 0.15f, -0.55f, 0}, {5.6f, 0.6f}, 0.22f,
                              TextAlign::Left, {0.45f, 1, 0.55f, 1});
  screen->problems = ui.Label(canvasNode, "SolverProblems", "", {right + 0.15f, -2.55f, 0}, {5.6f, 1.9f}, 0.17f,
                              TextAlign::Left, {1, 0.6f, 0.5f, 1});
  screen->showLine =
      control(canvasNode, "SolverShowLine", "show the line", {right + 1.05f, -1.3f, 0}, {1.8f, 0.4f}, [] {
        Session& s = S();
        // The verdict may have been dropped since the button was last drawn, as a changed design
        // clears it.
        if (!s.verdict || !s.verdict->result.winnable()) return;
        // Each press shows one tower more; past the last it starts over.
        const int n = static_cast<int>(s.verdict->result.line.size());
        // With a line of three towers, presses give 1, 2, 3 and then 1 again. 0 comes only from
        // the hide button or from a change of the design.
        s.lineStep = s.lineStep >= n ? 1 : s.lineStep + 1;
      });
  control(canvasNode, "SolverHideLine", "hide", {right + 2.45f, -1.3f, 0}, {0.8f, 0.4f}, [] { S().lineStep = 0; });

  // Between the panels and the controls in the drawing order. It starts hidden; Refresh moves it
  // to the focused control while the keys are in use.
  Image* frame =
      ui.Picture(canvasNode, "EditorFocus", "white", {0, 0, 0}, {1, 1}, kUiOrder - 1, {1, 0.76f, 0.3f, 0.55f});
  frame->node()->SetActive(false);
  screen->focusFrame = frame;
}

}  // namespace

void RegisterEditorScene(World& world, const PlayContent& content, const SpriteLibrary* sprites,
                         std::shared_ptr<solver::HintService> hints) {
  // The reset empties the design, the file and the status, so a file or text to edit must be
  // opened after this call, not before it. The tower kinds, settings and services are not part of
  // the reset and are set below.
  ResetEditor();  // a new world starts on an empty board
  Session& s = S();
  s.kinds = content.kinds;
  s.game = content.game;
  s.sprites = sprites;
  s.hints = std::move(hints);
  world.scenes().Register(scene::kEditor, BuildEditor);
  World* w = &world;
  // The level to return to is stored before the scene is loaded, because BuildEditor reads it to
  // decide whether there is a back button. The pointer to the world is good only until the world
  // goes.
  StudioLink::openEditor = [w] {
    S().returnLevel = LevelFlowLink::Live() ? LevelFlowLink::Live()->CurrentLevel() : 0;
    w->scenes().LoadScene(scene::kEditor);
  };
  // Escape in a trial play comes back to the editor, with the design as it was. A trial left for another scene (a
  // level picked from the level select) is over: that level plays as the game's own again.
  world.AddFrameHook([w] {
    if (!StudioLink::Trial()) return;
    // Three cases while a trial is on: in some other scene the trial ends; in the editor nothing
    // is done here; in the trial scene itself Escape leads back to the editor, whose build then
    // clears the trial.
    const std::string& active = w->scenes().activeSceneName();
    if (active != scene::kEditorTrial && active != scene::kEditor) {
      StudioLink::trialWon = nullptr;
      return;
    }
    if (active != scene::kEditorTrial || !w->input().KeyDown(Key::Escape)) return;
    S().status = "Back from the trial play";
    w->scenes().LoadScene(scene::kEditor);
  });
}

// Returns false and leaves the session untouched when the text does not parse. `error` must point
// to a string; it is written only in that case.
bool OpenEditorText(const std::string& text, const std::string& name, std::string* error) {
  LevelParseResult r = ParseLevel(text, name);
  if (!r.ok()) {
    *error = "";
    // All errors are handed back, one per line and without a line break at the end.
    for (const ContentError& e : r.errors) {
      if (!error->empty()) error->append("\n");
      error->append(e.ToString());
    }
    return false;
  }
  Session& s = S();
  SetDesign(s, LevelDesign(std::move(*r.level), text));
  s.file.clear();  // saved into the data folder's designs, as a new level is
  s.status = "Opened " + name;
  return true;
}

bool OpenEditorFile(const std::filesystem::path& file, std::string* error) {
  Session& s = S();
  std::error_code ec;
  // A file that does not exist is no failure: the editor starts an empty level that Save will
  // write to this path. The form with an error code does not throw, and a path that cannot be
  // examined counts as missing.
  if (!std::filesystem::exists(file, ec)) {
    SetDesign(s, LevelDesign());
    s.file = file;
    s.status = "A new level, to be saved as " + file.string();
    return true;
  }
  std::string problem;
  // Reading is limited to 1 << 20 = 1048576 bytes. A file that cannot be read leaves the design
  // that is open in place.
  std::optional<std::string> text = Storage::ReadFile(file, 1 << 20, &problem);
  if (!text) {
    *error = file.string() + ": " + problem;
    return false;
  }
  LevelParseResult r = ParseLevel(*text, file.string());
  if (!r.ok()) {
    *error = "";
    for (const ContentError& e : r.errors) *error += (error->empty() ? "" : "\n") + e.ToString();
    return false;
  }
  SetDesign(s, LevelDesign(std::move(*r.level), std::move(*text)));
  s.file = file;
  s.status = "Opened " + file.string();
  return true;
}

// To be called before the world is destroyed: both hooks hold a plain pointer to it, and the
// session would otherwise keep its share of the hint service.
void ForgetEditor() {
  ResetEditor();
  StudioLink::openEditor = nullptr;
  StudioLink::trialWon = nullptr;
  S().hints.reset();
}

// A reference into the session, so its content changes with the next status; copy it to keep it.
const std::string& EditorStatus() { return S().status; }
std::string EditorDesignText() { return S().design.Text(); }

// Puts back the starting values of what a person can change. The search object, the tower kinds,
// the game settings, the sprites and the hints stay, so the editor can be used again at once.
void ResetEditor() {
  Session& s = S();
  // The search under way is for the design about to be dropped, so it is stopped first.
  if (s.watch) s.watch->Cancel();
  SetDesign(s, LevelDesign());
  s.file.clear();
  s.status = "A new level: pick a piece on the left, then a tile";
  s.tool = DesignTool::Energy;
  s.selected = {2, 1};
  s.queuePlace = 0;
  s.verdict.reset();
  s.lineStep = 0;
  s.checked = -1;
  s.link.clear();
  s.returnLevel.reset();
}

}  // namespace sf
