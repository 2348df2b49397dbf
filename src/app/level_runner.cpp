/*
 * Plays the game from a script with no player at hand: text such as "2,1;undo;wait:1" is parsed
 * into actions, each action is turned into pointer, touch or key input, and the world is stepped a
 * frame at a time so the game reacts as it would to a person. Perform first waits for the control
 * an action needs, then sends the input; Settle runs on until nothing on the board moves; Snapshot
 * writes the state as JSON. Time passes here through Step alone, which also watches for a win. The
 * methods share `touchDown_`, which keeps a press and its release on one input path, and `won_`.
 */
#include "app/level_runner.h"

#include "platform/sdl/gamepad_keys.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <thread>
#include <utility>

#include "board/enemy_crystal.h"
#include "board/house_script.h"
#include "board/lvl_settings.h"
#include "board/mine_script.h"
#include "board/stoney.h"
#include "board/stoney_switch_script.h"
#include "board/tile.h"
#include "board/tileset.h"
#include "board/toggle_rocks.h"
#include "board/tower_script.h"
#include "content/level_description.h"
#include "enemies/worm.h"
#include "flow/game_manager.h"
#include "flow/keyboard_play.h"
#include "flow/lesson_card.h"
#include "flow/level_hint.h"
#include "placement/box_controller.h"
#include "placement/event_trigger_proxy.h"
#include "placement/strawberry_script.h"
#include "placement/tower_box.h"
#include "placement/tower_spawner_pro.h"
#include "placement/warp_script.h"
#include "placement/warp_switch.h"
#include "platform/printable.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/debug.h"
#include "platform/device.h"
#include "platform/draw_list.h"
#include "platform/node.h"
#include "platform/number_text.h"
#include "platform/render.h"
#include "platform/text_shaping.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "presentation/tags.h"

namespace sf {

namespace {

// `out` keeps its old value when the text is not a number. The call is written `::sf::` because
// the plain name, looked up from inside this unnamed namespace, would stop at this two-argument
// function.
bool ParseFloat(std::string_view s, float& out) {
  const std::optional<float> v = ::sf::ParseFloat(s);
  if (v) out = *v;
  return v.has_value();
}

// The whole text has to be the number: "3x" stops short of `end` and is refused, and so is a value
// too large for an int. std::from_chars takes "-1" but neither a leading blank nor "+1", so
// callers trim first.
bool ParseInt(std::string_view s, int& out) {
  if (s.empty()) return false;
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end;
}

// Cuts blanks and tabs off both ends; text made of nothing else comes back empty. For "  a b " the
// ends are at 2 and 4, so 3 characters are kept, the inner blank among them.
std::string Trim(std::string_view s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  const auto e = s.find_last_not_of(" \t");
  return std::string(s.substr(b, e - b + 1));
}

// Cuts at the first comma only, so "1,2,3" gives "1" and "2,3", and the second half is then
// refused as a number. Both halves are views into `s` and are good only while its text lives.
bool SplitPair(std::string_view s, std::string_view& a, std::string_view& b) {
  const auto comma = s.find(',');
  if (comma == std::string_view::npos) return false;
  a = s.substr(0, comma);
  b = s.substr(comma + 1);
  return true;
}

// What a tile's child is, in the words of the level files; null for the game's own decorations and effects.
nlohmann::json ContentKindOf(const Node* c) {
  using level::ContentKind;
  auto name = [](ContentKind k) { return nlohmann::json(level::KindName(k)); };
  // The first match wins, so the order matters: components are asked before tags, and a node that
  // has both is named by its component.
  if (c->GetComponent<WarpSwitch>()) return name(ContentKind::WarpSwitch);
  if (c->GetComponent<MineScript>()) return name(ContentKind::Mine);
  if (c->GetComponent<HouseScript>()) return name(ContentKind::House);
  if (c->GetComponent<TowerScript>()) return name(ContentKind::Tower);
  if (c->GetComponent<ToggleRocks>()) return name(ContentKind::ToggleRocks);
  if (c->GetComponent<EnemyCrystal>()) return name(ContentKind::EnemyCrystal);
  if (c->GetComponent<Worm>()) return name(ContentKind::Worm);
  if (c->GetComponent<WarpScript>()) return name(ContentKind::WarpGate);
  if (c->GetComponent<StrawberryScript>()) return name(ContentKind::Strawberry);
  if (c->GetComponent<Stoney>()) return name(ContentKind::Stone);
  if (c->GetComponent<StoneySwitchScript>()) return name(ContentKind::FinalSwitch);
  if (c->CompareTag(tag::kCreep)) return name(ContentKind::Creep);
  if (c->CompareTag(tag::kBlocker)) return name(ContentKind::Rocks);
  if (c->CompareTag(tag::kEnergyField)) return name(ContentKind::EnergyField);
  if (c->CompareTag(tag::kWaterField)) return name(ContentKind::WaterField);
  return nullptr;
}

// A missing tile still gives both keys, with null in them, so a reader finds the same shape either
// way.
nlohmann::json Cell(const Tile* t) {
  if (!t) return {{"x", nullptr}, {"y", nullptr}};
  return {{"x", t->x}, {"y", t->y}};
}

// The cells under creep that counts (a piece blown away by a bomb does not), top row first.
nlohmann::json CreepCells(Tileset& board) {
  nlohmann::json out = nlohmann::json::array();
  for (int y = 3; y >= 0; --y)
    for (int x = 0; x < 5; ++x)
      if (Tile* t = board.GetTileAt(x, y, false); t && t->HasCreep()) out.push_back(Cell(t));
  return out;
}

// Every worm in the order the worms crawl, each with its pieces from the head to the tail.
nlohmann::json Worms(const LevelHost& host) {
  nlohmann::json out = nlohmann::json::array();
  // The turn listeners are sorted by the game's own rule, so the order here is the order of play.
  // They are not all worms, and a worm that is not a head is passed over because its head lists
  // it.
  for (const LevelHost::TurnListener& l : TurnCycle::SortDelegates(host.onNextTurn)) {
    const auto* head = dynamic_cast<const Worm*>(l.subscriber.get());
    if (!head || !head->isHead) continue;
    nlohmann::json pieces = nlohmann::json::array();
    // A piece stands on the tile that is its node's parent. One with no such parent is listed with
    // null coordinates rather than dropped, which keeps the places of the pieces after it.
    auto piece = [&](const Worm* w) {
      const Node* parent = w->node()->parent();
      pieces.push_back(Cell(parent ? parent->GetComponent<Tile>() : nullptr));
    };
    piece(head);
    // A segment whose object is gone is left out, so `pieces` can be shorter than the worm's
    // segment list plus its head.
    for (const Ref<Worm>& s : head->segments)
      if (const Worm* w = s.get()) piece(w);
    out.push_back({{"turnOrder", head->turnOrder},
                   {"moveCount", head->moveCount},
                   {"disabled", head->disabledOnTurn != -1},
                   {"pieces", pieces}});
  }
  return out;
}

}  // namespace

// Reads actions separated by ';' and gives all of them or nothing: the first bad one ends the
// parse with its reason in `error`, if given. Empty pieces are skipped and not counted, so in
// "2,1; ;undo" the undo is action 2.
std::optional<std::vector<RunAction>> ParseRunActions(const std::string& actions, std::string* error) {
  std::vector<RunAction> out;
  size_t start = 0;
  int index = 0;
  // With `<=` the last piece is read even when it is empty. After it `start` is one past the size,
  // which ends the loop: for "" that is a single pass, with `start` going from 0 to 1.
  while (start <= actions.size()) {
    // For the last piece find gives npos, which min turns into the end of the text; without that
    // `end + 1` would wrap to 0 and the loop would start over.
    const size_t end = std::min(actions.find(';', start), actions.size());
    const std::string text = Trim(std::string_view(actions).substr(start, end - start));
    start = end + 1;
    if (text.empty()) continue;
    ++index;
    RunAction a;
    a.text = text;
    auto fail = [&](const std::string& why) {
      if (error) *error = "action " + std::to_string(index) + " '" + text + "': " + why;
      return std::nullopt;
    };
    std::string_view first, second;
    // rfind with position 0 only looks at the start, so this tests for a prefix. The prefixes are
    // tried before the bare X,Y form, because "drop:1,2" has a comma too.
    if (text.rfind("ui:", 0) == 0) {
      a.kind = RunAction::Kind::Ui;
      a.name = Trim(std::string_view(text).substr(3));
      if (a.name.empty()) return fail("ui needs the node name of an interface element, such as ui:MenuTab");
    } else if (text == "back") a.kind = RunAction::Kind::Back;
    else if (text == "undo") a.kind = RunAction::Kind::Undo;
    else if (text == "undoall") a.kind = RunAction::Kind::UndoAll;
    else if (text == "hard") a.kind = RunAction::Kind::Hard;
    else if (text == "redo") a.kind = RunAction::Kind::Redo;
    else if (text.rfind("pad:", 0) == 0) {
      a.kind = RunAction::Kind::Pad;
      a.name = Trim(std::string_view(text).substr(4));
      const auto button = ButtonFromName(a.name);
      if (!button) return fail("'" + a.name + "' is not a gamepad button (" + std::string(ButtonNameList()) + ")");
      a.button = *button;
    } else if (text.rfind("key:", 0) == 0) {
      a.kind = RunAction::Kind::Key;
      // A chord is its keys joined by '+': "ctrl+shift+z".
      std::string_view rest = std::string_view(text).substr(4);
      while (true) {
        const size_t plus = rest.find('+');
        // At the last key `plus` is npos and substr takes all that is left. "ctrl+shift+z" goes
        // round three times, and the order is kept so that PressKeys puts the modifiers down
        // first.
        const std::string name = Trim(rest.substr(0, plus));
        const auto key = KeyFromName(name);
        if (!key)
          return fail("'" + name + "' is not a key (" + std::string(KeyNameList()) + ", joined by + for a chord)");
        a.keys.push_back(*key);
        if (plus == std::string_view::npos) break;
        rest = rest.substr(plus + 1);
      }
    }
    else if (text.rfind("wait:", 0) == 0) {
      a.kind = RunAction::Kind::Wait;
      // Both ends are allowed; wait:0 is valid and steps no frame at all.
      if (!ParseFloat(std::string_view(text).substr(5), a.seconds) || a.seconds < 0 || a.seconds > 3600)
        return fail("wait needs a number of seconds from 0 to 3600");
    } else if (text.rfind("drop:", 0) == 0) {
      a.kind = RunAction::Kind::Drop;
      // Each half is trimmed before it is read, so "drop: 1.5 , -2" is taken. The limit of 100
      // applies to each coordinate alone and catches points far off any board.
      if (!SplitPair(std::string_view(text).substr(5), first, second) || !ParseFloat(Trim(first), a.point.x) ||
          !ParseFloat(Trim(second), a.point.y) || std::fabs(a.point.x) > 100 || std::fabs(a.point.y) > 100)
        return fail("drop needs a world point WX,WY (numbers between -100 and 100)");
    } else if (SplitPair(text, first, second)) {
      // Any text with a comma that no prefix claimed comes here, so a mistyped word with a comma
      // is reported as a bad cell.
      a.kind = RunAction::Kind::Cell;
      if (!ParseInt(Trim(first), a.x) || !ParseInt(Trim(second), a.y))
        return fail("a cell is X,Y with whole numbers");
      // The board is 5 columns by 4 rows, counted from 0, the same bounds that CreepCells and
      // BoardJson walk.
      if (a.x < 0 || a.x > 4 || a.y < 0 || a.y > 3) return fail("the cell must have X from 0 to 4 and Y from 0 to 3");
    } else {
      return fail("expected X,Y, drop:WX,WY, back, undo, undoall, hard, redo, key:NAME, ui:NAME or wait:S");
    }
    out.push_back(std::move(a));
  }
  return out;
}

// Collects each log line whatever its level. The sink holds `this`, so the runner has to stay at
// one address while it is registered.
LevelRunner::LevelRunner(World& world) : world_(world) {
  sink_ = Debug::AddSink([this](LogLevel, const std::string& line) { log.push_back(line); });
}

// The sink must go with the runner, or the next log line would be written into a destroyed object.
LevelRunner::~LevelRunner() { Debug::RemoveSink(sink_); }


// Turns a world point into the screen point that the input calls take. With no main camera it
// gives a default Vec2, which says nothing about the point asked for.
Vec2 LevelRunner::ScreenOf(Vec3 p) const {
  Camera* cam = world_.mainCamera();
  return cam ? cam->WorldToScreenPoint(p) : Vec2{};
}

bool LevelRunner::Touches() const { return world_.device().isPhone(); }

// `won_` is set here and never cleared in this code, so a win is still known after its tint has
// gone and another scene has opened.
void LevelRunner::Watch() {
  if (GameManager* gm = GameManager::instance.get(); gm && gm->session().tintShown()) won_ = true;
}

// Watch runs after each single frame, not once at the end, so a win that shows only for part of a
// long wait is still seen.
void LevelRunner::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    world_.Step(kFrame);
    Watch();
  }
}

void LevelRunner::StepSeconds(float seconds) {
  // Rounds up to whole frames. The small slack absorbs float error: a quotient of 15.00001 becomes
  // 14.99991 and gives 15 frames, where a plain ceil would give 16.
  const int frames = static_cast<int>(std::ceil(seconds / kFrame - 1e-4f));
  Step(frames);
}

// `ready` is asked before the first step, so a condition that already holds costs no frame, and
// once more after the last one. Unlike WaitToAct, this goes on through a win or a change of scene.
bool LevelRunner::StepUntil(const std::function<bool()>& ready, float patience) {
  const int limit = static_cast<int>(std::ceil(patience / kFrame));
  for (int i = 0; i <= limit; ++i) {
    if (ready()) return true;
    Step();
  }
  return ready();
}

bool LevelRunner::WaitToAct(const std::function<bool()>& ready, const std::string& notReady, std::string* error) {
  // An action never carries the run past a win or into another scene: only a wait does that.
  const std::string scene = world_.scenes().activeSceneName();
  auto stop = [&]() -> const char* {
    GameManager* gm = GameManager::instance.get();
    if (gm && gm->session().tintShown()) return "the level is won (its win sequence has started)";
    if (world_.scenes().activeSceneName() != scene) return "the scene changed";
    return nullptr;
  };
  const int limit = static_cast<int>(std::ceil(kPatience / kFrame));
  for (int i = 0; i <= limit; ++i) {
    // `ready` comes before the reasons to stop, so an action that can be done now is not refused
    // because of them.
    if (ready()) return true;
    if (const char* why = stop()) {
      if (error) *error = why;
      return false;
    }
    Step();
  }
  if (ready()) return true;
  // `notReady` ends this sentence, so callers pass a clause such as "the gate did not open".
  if (error) *error = "within 30 s of game time " + notReady;
  return false;
}

// A mouse press carries no pressure, so any pressure but 1 has to go in as a touch, even on a
// device that is not a phone. `touchDown_` records the choice for the move and the release.
void LevelRunner::PointerDown(Vec2 screen, float pressure) {
  Input& in = world_.input();
  if (Touches() || pressure != 1) {
    in.SetTouch({0, screen, TouchPhase::Began, pressure, 5});
    touchDown_ = true;
  } else {
    in.PressPointer(screen);
  }
}

// Follows the path the press took, not the kind of device; a touch that began must go on as a
// touch. The pressure is dropped for a mouse.
void LevelRunner::PointerMove(Vec2 screen, float pressure) {
  Input& in = world_.input();
  if (touchDown_) in.SetTouch({0, screen, TouchPhase::Moved, pressure, 5});
  else in.MovePointer(screen);
}

// Ends whichever press is down. Clearing `touchDown_` matters: left set, the next mouse press
// would be moved and released as a touch.
void LevelRunner::PointerUp(Vec2 screen) {
  Input& in = world_.input();
  if (touchDown_) {
    in.SetTouch({0, screen, TouchPhase::Ended, 1, 5});
    touchDown_ = false;
  } else {
    in.ReleasePointer(screen);
  }
}

// A missing game manager counts as not ready yet, so this can be called while the level is still
// loading.
bool LevelRunner::WaitForLevel(std::string* error) {
  const bool ok = StepUntil(
      [this] {
        GameManager* gm = GameManager::instance.get();
        return gm && gm->session().prepared();
      },
      kPatience);
  if (!ok && error) *error = "the level was not prepared within 30 s";
  return ok;
}

bool LevelRunner::WaitForScene(const std::string& scene, std::string* error) {
  if (!StepUntil([&] { return world_.scenes().activeSceneName() == scene; }, kPatience)) {
    if (error) *error = "the scene '" + scene + "' did not open within 30 s";
    return false;
  }
  Step();  // its objects start
  // A scene without level settings has no level to prepare, and waiting for one would use up the
  // whole patience and then fail. The lookup comes after the step above, once the scene's objects
  // have had a frame to start.
  if (!world_.FindWithTag(tag::kLevelSettings)) return true;
  return WaitForLevel(error);
}

// Tells whether a tower could be picked up from the gate on this frame: both lock timers run out,
// a tower in the gate, its button enabled, and no earlier drag or drop still under way. A missing
// part means closed, except the spawner, whose absence just means nothing is being dragged.
bool LevelRunner::GateOpen() const {
  GameManager* gm = GameManager::instance.get();
  if (!gm || gm->turns().restartButtonLockTimer() > 0 || gm->session().buildTowerButtonLockTime() > 0) return false;
  EventTriggerProxy* gate = gm->towerButton.get();
  if (!gate || gate->locked || gate->towerPrefab.empty() || gate->drag || gate->drop) return false;
  Button* b = gate->control();
  const TowerSpawnerPro* spawner = TowerSpawnerPro::instance.get();
  return b && b->interactable && !(spawner && spawner->dragging);
}

// The undo, undo-all and hard presses and the undo keys all wait on this. The lock timer is tested
// as well as the button, since either can hold the control back.
bool LevelRunner::RestartReady() const {
  GameManager* gm = GameManager::instance.get();
  if (!gm || !gm->canDoActions || gm->turns().restartButtonLockTimer() > 0) return false;
  Button* b = gm->parts().restartButton.get();
  return b && b->interactable;
}

// Finds what the chord would act on and asks whether that is ready. Keys with no condition of
// their own, and scenes without a game manager, are ready at once.
bool LevelRunner::KeysReady(const std::vector<Key>& keys) const {
  auto has = [&](Key k) { return std::find(keys.begin(), keys.end(), k) != keys.end(); };
  GameManager* gm = GameManager::instance.get();
  if (!gm) return true;
  // An open window takes the keys once it has come to rest.
  if (gm->menus().AnyWindowOpen()) return MenusSettled();
  const bool ctrl = has(Key::Ctrl), shift = has(Key::Shift);
  // Redo is tested before undo because Ctrl+Shift+Z also contains Ctrl+Z; the other way round it
  // would wait for the restart control instead.
  if (ctrl && (has(Key::Y) || (shift && has(Key::Z)))) return gm->history().CanRedo();
  if ((!ctrl && (has(Key::Backspace) || has(Key::U))) || (ctrl && has(Key::Z))) return RestartReady();
  const KeyboardPlay* play = gm->parts().keyboardPlay.get();
  // Space and Enter need an open gate only to pick a tower up. While one is carried the gate is
  // not asked, or the key that puts the tower down could wait for it in vain.
  if (!ctrl && (has(Key::Space) || has(Key::Enter)) && !(play && play->carrying)) return GateOpen();
  return true;
}

// The keys go down together and are held for one frame, then released with a frame of their own,
// so the game sees both the press and the release. `what` is the failure text handed to WaitToAct.
bool LevelRunner::PressKeys(const std::vector<Key>& keys, const std::string& what, std::string* error) {
  if (!WaitToAct([&] { return KeysReady(keys); }, what, error)) return false;
  Input& in = world_.input();
  for (Key k : keys) in.PressKey(k);
  Step();
  for (Key k : keys) in.ReleaseKey(k);
  Step();
  AfterMenuAction();
  return true;
}

bool LevelRunner::PressButton(int button, std::string* error) {
  // The matching key is looked up only to know what to wait for; the press itself goes through
  // GamepadKeys below.
  const auto key = KeyForButton(static_cast<SDL_GameControllerButton>(button));
  // A button the game has no use for is pressed all the same, and does nothing.
  const std::vector<Key> keys = key ? std::vector<Key>{*key} : std::vector<Key>{};
  if (!WaitToAct([&] { return keys.empty() || KeysReady(keys); }, "the game did not take the button", error))
    return false;
  // Through the same translation as the window's gamepads.
  GamepadKeys pad;
  pad.Button(static_cast<SDL_GameControllerButton>(button), true, world_.input());
  Step();
  pad.Button(static_cast<SDL_GameControllerButton>(button), false, world_.input());
  Step();
  AfterMenuAction();
  return true;
}

// True when nothing from the last action is still running: lock timers, a pending turn, a tower in
// hand or being dropped, a sliding window, a moving tower or queue box. The hint is left out, as
// it depends on real time; Settle adds it.
bool LevelRunner::Settled() const {
  GameManager* gm = GameManager::instance.get();
  if (!gm) return true;
  const TurnCycle& turns = gm->turns();
  if (turns.restartButtonLockTimer() > 0 || gm->session().buildTowerButtonLockTime() > 0 || turns.turnPending())
    return false;
  if (TowerSpawnerPro* s = gm->towerspawner.get(); s && s->draggedTowerInstance) return false;
  if (EventTriggerProxy* gate = gm->towerButton.get(); gate && gate->drop) return false;
  if (!MenusSettled()) return false;
  // Tower movement is looked up in the tween engine by node id, while each queue box holds its own
  // tween, so the two need separate tests.
  TweenEngine& tw = world_.tweens();
  for (Node* tower : world_.FindNodesWithTag(tag::kTower))
    if (tw.IsTweening(tower->id())) return false;
  if (BoxController* queue = gm->parts().boxController.get())
    for (const auto& b : queue->boxes)
      if (TowerBox* box = b.get(); box && box->tween.IsActive()) return false;
  return true;
}

// No game manager or no hint component means there is nothing to wait for.
bool LevelRunner::HintBusy() const {
  GameManager* gm = GameManager::instance.get();
  const LevelHint* hint = gm ? gm->GetComponent<LevelHint>() : nullptr;
  return hint && hint->busy();
}

// Looks only at movement: a window at rest counts as settled whether it is open or closed. A part
// the scene does not have is skipped.
bool LevelRunner::MenusSettled() const {
  GameManager* gm = GameManager::instance.get();
  if (!gm) return true;
  TweenEngine& tw = world_.tweens();
  const MenuParts& menus = gm->menus().parts();
  for (const Ref<Node>* w : {&menus.MenuBtnHolder, &menus.optionsMenu, &menus.levelSelect, &menus.quitDialog})
    if (Node* n = w->get(); n && tw.IsTweening(n->id())) return false;
  return true;
}

UIElement* LevelRunner::VisibleElement(const std::string& name) const {
  const Camera* cam = world_.mainCamera();
  if (!cam) return nullptr;
  const Vec3 c = cam->node()->position();
  // The orthographic size is half the height of the view. With a size of 5 and an aspect of 1.5
  // the half width is 7.5, so an element centred 7 to the side of the camera is found and one at 8
  // is not.
  const float halfH = cam->orthographicSize, halfW = halfH * cam->aspect();
  for (UIElement* e : world_.FindObjectsOfType<UIElement>()) {
    if (e->node()->name() != name || !e->isActiveAndEnabled()) continue;
    const Rect r = e->WorldRect();
    const Vec2 mid{r.x + r.w / 2, r.y + r.h / 2};
    // The centre decides, as that is where the press will land; an element that only pokes into
    // view does not count. Of several with one name, the first whose centre is in view is taken.
    if (std::fabs(mid.x - c.x) <= halfW && std::fabs(mid.y - c.y) <= halfH) return e;
  }
  return nullptr;
}

// Gives a world point, which callers still pass through ScreenOf. Interface elements come first,
// and a box collider of that name is tried only when none is in view.
std::optional<Vec2> LevelRunner::PressPoint(const std::string& name) const {
  if (const UIElement* e = VisibleElement(name)) {
    const Rect r = e->WorldRect();
    return Vec2{r.x + r.w / 2, r.y + r.h / 2};
  }
  const Camera* cam = world_.mainCamera();
  if (!cam) return std::nullopt;
  const Vec3 c = cam->node()->position();
  const float halfH = cam->orthographicSize, halfW = halfH * cam->aspect();
  for (BoxCollider2D* box : world_.FindObjectsOfType<BoxCollider2D>()) {
    if (box->node()->name() != name || !box->isActiveAndEnabled()) continue;
    const Vec3 p = box->node()->position();
    const Vec2 mid{p.x + box->offset.x, p.y + box->offset.y};
    // The middle is worked out from position and offset alone, so OverlapPoint confirms that a
    // press there would really hit the collider.
    if (std::fabs(mid.x - c.x) <= halfW && std::fabs(mid.y - c.y) <= halfH && box->OverlapPoint(mid)) return mid;
  }
  return std::nullopt;
}

bool LevelRunner::PressElement(const std::string& name, std::string* error) {
  // The element is there to press once it shows and its window has stopped sliding.
  if (!WaitToAct([&] { return PressPoint(name) && MenusSettled(); },
                 "no interface element named '" + name + "' showed", error))
    return false;
  // No frame passes between the wait's last check and this line, so the point it found is still
  // there to be read.
  const Vec2 mid = *PressPoint(name);
  const Vec2 at = ScreenOf({mid.x, mid.y, 0});
  PointerDown(at);
  Step();
  PointerUp(at);
  Step();
  AfterMenuAction();
  return true;
}

void LevelRunner::AfterMenuAction() {
  // The press is done once the window it opened or closed has come to rest and the focus has followed it.
  Step();
  // Up to one second of game time, and the result is not used: a window still sliding then does
  // not make the press a failure.
  StepUntil([this] { return MenusSettled(); }, 1);
}

// The patience is counted in frames, which can run far faster than real time. Without the short
// sleep they could be used up before the hint's thread had finished.
bool LevelRunner::Settle(std::string* error) {
  const bool ok = StepUntil(
      [this] {
        // The board is asked first, so the sleep is spent only when the hint is all that is left
        // to wait for.
        if (!Settled()) return false;
        if (!HintBusy()) return true;
        // The hint is worked out on a thread of its own, in real time: give it a moment between frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return false;
      },
      kPatience);
  if (!ok && error) *error = "the board did not settle within 30 s";
  return ok;
}

void LevelRunner::DismissLesson() {
  // A player reads the card and taps it away before touching the board; How to play may hold several.
  for (int i = 0; i < 40; ++i) {
    GameManager* gm = GameManager::instance.get();
    if (!gm || !gm->menus().LessonShown()) return;
    const std::optional<Vec2> mid = PressPoint("LessonCard");
    if (!mid) return;
    const Vec2 at = ScreenOf({mid->x, mid->y, 0});
    PointerDown(at);
    Step();
    PointerUp(at);
    Step();
  }
}

// Carries the tower from the gate to a point, or back to the gate when `toGate` is set, in which
// case `towerPoint` is ignored. True means the gesture was made, not that the board took the
// tower; the snapshot shows that.
bool LevelRunner::Drag(Vec3 towerPoint, bool toGate, std::string* error) {
  if (!WaitToAct([this] { return GateOpen(); }, "the gate did not open", error)) return false;
  DismissLesson();
  GameManager* gm = GameManager::instance.get();
  EventTriggerProxy* gate = gm->towerButton.get();
  const Vec3 gatePos = gate->node()->position();
  const Vec2 start = ScreenOf(gatePos);
  // The carried tower sits `towerOffset` above the pointer; aim the pointer so the tower lands on the point.
  const Vec2 offset = TowerSpawnerPro::instance ? TowerSpawnerPro::instance->towerOffset : Vec2{0, 0};
  // With an offset of (0, 1), a tower meant for (2, 1) needs the pointer at (2, 0). Going back,
  // the pointer itself returns to the gate, so no offset is taken off.
  const Vec3 pointer = toGate ? gatePos : towerPoint - Vec3{offset.x, offset.y, 0};
  const Vec2 end = ScreenOf(pointer);
  PointerDown(start);
  Step();
  constexpr int kSteps = 12;
  // One move per frame, so the game sees a path rather than a jump. The last pass has t = 12/12 =
  // 1, which puts the pointer on `end` before the release.
  for (int i = 1; i <= kSteps; ++i) {
    const float t = static_cast<float>(i) / kSteps;
    PointerMove(start + (end - start) * t);
    Step();
  }
  PointerUp(end);
  Step();
  // On phones the gate confirms a release before it drops the tower; the drop is part of the action.
  StepUntil([gate = Ref<EventTriggerProxy>(gate)] { return !gate || !gate->drop; }, 1);
  return true;
}

bool LevelRunner::Perform(const RunAction& a, std::string* error) {
  using K = RunAction::Kind;
  // Called after the wait, since frames spent waiting or tapping a card away may have moved the
  // control on screen.
  auto restartAt = [this]() -> Vec2 {
    GameManager* gm = GameManager::instance.get();
    Button* b = gm ? gm->parts().restartButton.get() : nullptr;
    return b ? ScreenOf(b->node()->position()) : Vec2{};
  };
  auto waitRestart = [&]() {
    if (!WaitToAct([this] { return RestartReady(); }, "the restart control stayed disabled", error)) return false;
    DismissLesson();
    return true;
  };
  switch (a.kind) {
    case K::Wait:
      StepSeconds(a.seconds);
      return true;
    case K::Cell:
      return Drag(Tileset::CellCentre(a.x, a.y), false, error);
    case K::Drop:
      return Drag({a.point.x, a.point.y, 0}, false, error);
    case K::Back:
      return Drag({}, true, error);
    // A tap: the press is held for a single frame, which sets it apart from the long press of the
    // next case at the same spot.
    case K::Undo: {
      if (!waitRestart()) return false;
      const Vec2 at = restartAt();
      PointerDown(at);
      Step();
      PointerUp(at);
      Step();
      return true;
    }
    case K::UndoAll: {
      if (!waitRestart()) return false;
      const Vec2 at = restartAt();
      PointerDown(at);
      Step();
      // The step above already held the press for one frame, so taking `kFrame` off makes the
      // whole hold 0.25 s.
      StepSeconds(0.25f - kFrame);
      PointerUp(at);
      Step();
      return true;
    }
    case K::Ui:
      // A press meant for something under a lesson card first taps the card away, as a player would.
      if (a.name.rfind("Lesson", 0) != 0) DismissLesson();
      return PressElement(a.name, error);
    case K::Redo: {
      GameManager* gm = GameManager::instance.get();
      // Checked before any wait, so a script with nothing to redo fails at once with a clear
      // reason.
      if (!gm || gm->session().redoTowers().empty()) {
        if (error) *error = "there is nothing to redo";
        return false;
      }
      // PressKeys only tells that the keys went in. Comparing this count before and after shows
      // whether the game then turned the redo down.
      const int refused = gm->history().redosRefused();
      if (!PressKeys({Key::Ctrl, Key::Y}, "no redo could start", error)) return false;
      if (gm->history().redosRefused() != refused) {
        if (error) *error = "the redo was refused: the tower could not be placed again";
        return false;
      }
      return true;
    }
    case K::Key:
      return PressKeys(a.keys, "the game did not take the keys", error);
    case K::Pad: return PressButton(a.button, error);
    case K::Hard: {
      if (!waitRestart()) return false;
      const Vec2 at = restartAt();
      // Sent as a touch directly, because PointerDown with a pressure of 1 would use the mouse on
      // a desktop, and a mouse cannot press harder. The touch begins at 1 and rises to 3 while it
      // stays in place.
      world_.input().SetTouch({0, at, TouchPhase::Began, 1, 5});
      // Set by hand because PointerDown was not used; PointerUp relies on it to end the touch
      // rather than release a mouse button that was never down.
      touchDown_ = true;
      Step();
      world_.input().SetTouch({0, at, TouchPhase::Stationary, 3, 5});
      Step();
      PointerUp(at);
      Step();
      return true;
    }
  }
  return false;
}

// Either pointer may be null: the same four keys come out, with empty lists for what could not be
// read.
nlohmann::json BoardJson(const LevelHost* host, Tileset* board, const std::vector<Ref<Node>>& houses) {
  using nlohmann::json;
  json out = json::object();
  json tiles = json::array();
  json houseList = json::array();
  if (board) {
    for (int y = 3; y >= 0; --y)
      for (int x = 0; x < 5; ++x) {
        Tile* t = board->GetTileAt(x, y, false);
        if (!t) continue;
        json tile = {{"x", t->x},
                     {"y", t->y},
                     {"startX", t->startX},
                     {"startY", t->startY},
                     {"active", t->node()->activeInHierarchy()},
                     {"powerLvl", t->powerLvl},
                     {"blocked", t->IsBlocked()},
                     {"canBuild", t->CanBuild()}};
        json contents = json::array();
        // Inactive children are listed too, with `active` false, so a reader can tell something
        // hidden from something gone.
        for (Node* c : t->node()->children()) {
          json child = json::object();
          child["tag"] = c->tag();
          child["name"] = c->name();
          child["kind"] = ContentKindOf(c);
          child["active"] = c->activeInHierarchy();
          contents.push_back(child);
        }
        tile["contents"] = contents;
        tiles.push_back(tile);
      }
  }
  // Houses need the host even though they come in their own list, because a marker is judged lit
  // by comparing its sprite with the host's.
  if (host)
    for (const Ref<Node>& ref : houses) {
      Node* n = ref.get();
      HouseScript* h = n ? n->GetComponent<HouseScript>() : nullptr;
      if (!h) continue;
      const Tile* t = n->parent() ? n->parent()->GetComponent<Tile>() : nullptr;
      json lit = json::array();
      for (const auto& r : h->markerRenderers) {
        const SpriteRenderer* sr = r.get();
        // One entry per marker, in marker order. A missing renderer counts as unlit, which keeps
        // the other entries in their places.
        lit.push_back(sr && (sr->sprite == host->powerOn || sr->sprite == host->waterOn));
      }
      houseList.push_back({{"x", t ? json(t->x) : json(nullptr)},
                           {"y", t ? json(t->y) : json(nullptr)},
                           {"required", h->requiredResources},
                           {"current", h->currentResources},
                           {"powered", h->IsPowered()},
                           {"creeped", h->IsCreeped()},
                           {"lit", lit}});
    }
  out["tiles"] = tiles;
  out["houses"] = houseList;
  out["creep"] = board ? CreepCells(*board) : json::array();
  out["worms"] = host ? Worms(*host) : json::array();
  return out;
}

// Reads the state without stepping the world. Each value has a fallback for a scene with no game
// manager, so the top-level keys are the same in menus and levels.
nlohmann::json LevelRunner::Snapshot() const {
  using nlohmann::json;
  json out = json::object();
  GameManager* gm = GameManager::instance.get();
  out["level"] = gm ? json(gm->currentLvl) : json(nullptr);
  out["scene"] = world_.scenes().activeSceneName();
  out["turnId"] = gm ? gm->session().turnId() : 0;
  out["won"] = won_;
  out["firstLockedButton"] = gm ? gm->session().firstLockedButton() : 0;
  Button* restart = gm ? gm->parts().restartButton.get() : nullptr;
  out["restartInteractable"] = restart && restart->interactable;

  BoxController* queue = gm ? gm->parts().boxController.get() : nullptr;
  EventTriggerProxy* gate = gm ? gm->towerButton.get() : nullptr;
  json button = json::object();
  button["kind"] = gate && !gate->towerPrefab.empty() && queue ? json(queue->KindOf(gate->towerPrefab)) : json(nullptr);
  // With no gate the button reads as locked, which agrees with GateOpen.
  button["locked"] = gate ? gate->locked : true;
  out["button"] = button;

  json boxes = json::array();
  // Empty slots are left out, so the place of a box is its `slot`, not its position in this list.
  if (queue)
    for (const auto& ref : queue->boxes)
      if (TowerBox* box = ref.get())
        boxes.push_back({{"slot", box->SlotId()}, {"kind", queue->KindOf(box->GetPrefab())}});
  out["queue"] = boxes;

  const json board = gm ? BoardJson(gm, gm->session().tileset().get(), gm->session().houses())
                        : BoardJson(nullptr, nullptr, {});
  for (const char* key : {"tiles", "houses", "creep", "worms"}) out[key] = board[key];
  out["warpzone"] = gm && gm->win().inWarp();
  out["quitRequested"] = world_.device().quitRequested;
  const LessonCard* card = gm ? gm->menus().parts().lessonCard.get() : nullptr;
  out["windows"] = {{"menu", gm && gm->menus().MenuShown()},
                    {"options", gm && gm->menus().OptionsShown()},
                    {"levels", gm && gm->menus().LevelsShown()},
                    {"quit", gm && gm->menus().QuitDialogShown()},
                    {"lesson", gm && gm->menus().LessonShown()},
                    {"lessonName", card ? json(card->CurrentLesson()) : json("")},
                    {"page", gm ? gm->menus().levelSelectPage() : 0}};
  out["ui"] = InterfaceJson();
  json texts = json::array();
  // Taken from the draw list, so this is the text really drawn, whatever object drew it; fully
  // transparent text is dropped. The name is empty when the source is not a Text.
  for (const DrawItem& item : BuildDrawList(world_)) {
    if (item.kind != DrawKind::Text || item.color.a <= 0) continue;
    const Object* source = world_.FindObject(item.source);
    const auto* label = dynamic_cast<const Text*>(source);
    texts.push_back({{"name", label ? label->node()->name() : std::string()},
                     {"text", DisplayText(item.text, item.rightToLeft)},
                     {"rightToLeft", item.rightToLeft}});
  }
  out["texts"] = texts;
  // Log lines quote paths and names, which are bytes and not always UTF-8.
  json lines = json::array();
  for (const std::string& line : log) lines.push_back(Printable(line));
  out["log"] = lines;
  return out;
}

nlohmann::json LevelRunner::InterfaceJson() const {
  using nlohmann::json;
  json out = json::array();
  GameManager* gm = GameManager::instance.get();
  const Camera* cam = world_.mainCamera();
  if (!cam) return out;
  const Vec3 c = cam->node()->position();
  const float halfH = cam->orthographicSize, halfW = halfH * cam->aspect();
  for (UIElement* e : world_.FindObjectsOfType<UIElement>()) {
    if (!e->isActiveAndEnabled()) continue;
    const Rect r = e->WorldRect();
    const Vec2 mid{r.x + r.w / 2, r.y + r.h / 2};
    // The same test of the centre as in VisibleElement, so an element listed here is in reach of a
    // ui: action by its name.
    if (std::fabs(mid.x - c.x) > halfW || std::fabs(mid.y - c.y) > halfH) continue;
    auto* text = dynamic_cast<Text*>(e);
    if (text && text->text().empty()) continue;
    auto* button = dynamic_cast<Button*>(e);
    auto* image = dynamic_cast<Image*>(e);
    // The button test comes first because an element can be both a button and an image. Positions
    // are rounded to three decimals: 1.23456 becomes 1235 / 1000 = 1.235.
    json item = {{"name", e->node()->name()},
                 {"kind", button ? "button" : text ? "text" : "image"},
                 {"x", std::round(static_cast<double>(mid.x) * 1000) / 1000},
                 {"y", std::round(static_cast<double>(mid.y) * 1000) / 1000},
                 {"interactable", button && button->interactable},
                 {"focused", button && button->focused}};
    if (text) item["text"] = text->text();
    else if (image) item["picture"] = button ? button->CurrentSprite() : image->sprite;
    if (gm && button) {
      for (int j = 0; j < 18; ++j) {
        if (gm->menus().parts().lvlBtns[static_cast<size_t>(j)].get() != button) continue;
        static const char* kStates[] = {"open", "locked", "current"};
        const size_t i = static_cast<size_t>(j);
        // `j` counts within the page shown, 18 to a page: slot 3 on page 2 is level 3 + 18 * 2 =
        // 39.
        item["level"] = j + 18 * gm->menus().levelSelectPage();
        // The state's enum value is the index into `kStates`, so the names must stay in the order
        // of that enum.
        item["state"] = kStates[static_cast<int>(gm->menus().SlotStateOf(j))];
        const MenuParts& parts = gm->menus().parts();
        item["strawberry"] = parts.lvlstrawberriesBtns[i] && parts.lvlstrawberriesBtns[i]->activeSelf();
        item["warp"] = parts.lvlwarpsBtns[i] && parts.lvlwarpsBtns[i]->activeSelf();
      }
      // The final button is not one of the 18 slots, so the page formula does not apply: its level
      // number is fixed and its state comes from whether it can be pressed.
      if (button == gm->menus().parts().finalbtn.get()) {
        item["level"] = 79;
        item["state"] = button->interactable ? "open" : "locked";
      }
    }
    out.push_back(item);
  }
  return out;
}

}  // namespace sf
