// Plays a level through the same pointer path a player uses (press on the gate, drag over the board, release), for
// `sparkfield run` and the scenario tests. Every action waits until the game can take it, at most 30 s of game time.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/math.h"
#include "platform/object.h"

namespace sf {

class LevelHost;
class Node;
class Tileset;
class UIElement;
class World;

struct RunAction {
  enum class Kind { Cell, Drop, Back, Undo, UndoAll, Hard, Redo, Key, Pad, Wait, Ui };
  Kind kind = Kind::Wait;
  int x = 0, y = 0;   // Cell
  Vec2 point;         // Drop: a world point
  float seconds = 0;  // Wait
  std::vector<Key> keys;  // Key: pressed together, then let go
  std::string name;       // Ui: the interface element's node name; Pad: the button's name
  int button = -1;        // Pad: the SDL game controller button
  std::string text;       // as written, for messages
};

// Parses "2,1;drop:0.5,-1.2;back;undo;undoall;hard;redo;key:ctrl+y;pad:a;ui:MenuTab;wait:1.5". Empty entries are skipped.
// On a bad entry: nullopt and `error` names it.
std::optional<std::vector<RunAction>> ParseRunActions(const std::string& actions, std::string* error);

// The board's part of the run's state: `tiles` with their contents, `houses` in the order given, `creep`, and `worms`
// in the order they crawl (the host's turn listeners); empty lists without a board or a host.
nlohmann::json BoardJson(const LevelHost* host, Tileset* board, const std::vector<Ref<Node>>& houses);

class LevelRunner {
 public:
  // Taps away the lesson cards in the way of a board action (How to play may hold several).
  void DismissLesson();
  static constexpr float kFrame = 1.0f / 60;
  static constexpr float kPatience = 30;  // seconds of game time an action may wait

  explicit LevelRunner(World& world);

  // Steps until the scene being loaded is up: a level once the manager has prepared it, a scene without level
  // settings (an ending, the review request) once it has run a frame.
  bool WaitForLevel(std::string* error);
  // Steps until `scene` is the active scene and has played its first frame; a level scene is then waited for
  // until it is prepared. The title, the endings and other scenes need no more.
  bool WaitForScene(const std::string& scene, std::string* error);
  // Runs one action; false with `error` when it could not run within kPatience.
  bool Perform(const RunAction& action, std::string* error);
  // Steps until no lock runs, no turn is pending and no tower is in the air.
  bool Settle(std::string* error);
  // The state of the run as one JSON object (the fields are described in the README).
  nlohmann::json Snapshot() const;
  // Every visible interface element (the `ui` field of the state).
  nlohmann::json InterfaceJson() const;
  // Log lines captured since the runner was made (it installs its own sink).
  std::vector<std::string> log;

  void Step(int frames = 1);
  void StepSeconds(float seconds);
  bool won() const { return won_; }

  // Where the pointer goes for a world point.
  Vec2 ScreenOf(Vec3 world) const;

  // Pointer primitives (touches on phones, the mouse elsewhere; `hard` always uses a touch).
  void PointerDown(Vec2 screen, float pressure = 1);
  void PointerMove(Vec2 screen, float pressure = 1);
  void PointerUp(Vec2 screen);

  // What the actions wait for: a tower on the open gate that a press can pick, a restart control that takes a press,
  // and a board with no lock running, no turn pending and no tower or box on the move.
  bool GateOpen() const;
  bool RestartReady() const;
  bool Settled() const;
  // A hint asked for with key:h is still being worked out (Settle waits for it too).
  bool HintBusy() const;
  // No menu window on the move.
  bool MenusSettled() const;
  // The visible interface element (active, enabled, its centre in the view) with this node name, if any.
  UIElement* VisibleElement(const std::string& name) const;
  // Where a press on `name` lands in the world: the middle of its visible interface element, else the middle of the
  // box collider of an active object of that name in the view (the fake ending's tower). None when neither shows.
  std::optional<Vec2> PressPoint(const std::string& name) const;
  // A key action can be taken: an open window at rest takes any key; else the gate open for a key that takes its
  // tower, the restart control for an undo key, a redo that can start for a redo key; other keys at once.
  bool KeysReady(const std::vector<Key>& keys) const;

  ~LevelRunner();

 private:
  bool StepUntil(const std::function<bool()>& ready, float patience);
  // Steps until `ready`; false with `error` when the level is won, the scene changes or kPatience runs out.
  bool WaitToAct(const std::function<bool()>& ready, const std::string& notReady, std::string* error);
  bool Drag(Vec3 towerPoint, bool toGate, std::string* error);
  bool PressElement(const std::string& name, std::string* error);
  bool PressKeys(const std::vector<Key>& keys, const std::string& what, std::string* error);
  // Presses and lets go of a gamepad button as the window's gamepads hand it on, waiting as for its key.
  bool PressButton(int button, std::string* error);
  void AfterMenuAction();
  bool Touches() const;
  void Watch();
  World& world_;
  int sink_ = 0;
  bool won_ = false;
  bool touchDown_ = false;
};

}  // namespace sf
