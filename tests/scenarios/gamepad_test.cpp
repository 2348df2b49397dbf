// A gamepad as a player's: SDL's virtual joystick stands for one, plugged in while the level runs; its stick, d-pad
// and buttons go through SDL's GameController events and the window's translation into the game. It opens and closes
// the menu, wins level 0, and lets go of everything when it is pulled out.
#include <gtest/gtest.h>

#include <SDL.h>

#include "look_game.h"
#include "run_in_process.h"
#include "platform/sdl/gamepad_input.h"

namespace sf {
namespace {

class VirtualPad {
 public:
  VirtualPad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Sparkfield test pad";
    index_ = SDL_JoystickAttachVirtualEx(&desc);
    if (index_ >= 0) joystick_ = SDL_JoystickOpen(index_);
  }
  ~VirtualPad() { Unplug(); }
  bool ready() const { return joystick_ != nullptr; }
  void Button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0); }
  void Axis(SDL_GameControllerAxis a, Sint16 v) { SDL_JoystickSetVirtualAxis(joystick_, a, v); }
  void Unplug() {
    if (!joystick_) return;
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    SDL_JoystickDetachVirtual(index_);
  }

 private:
  int index_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

class GamepadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (SDL_Init(0) != 0 || !pads.Start()) GTEST_SKIP() << "no game controller support: " << SDL_GetError();
  }
  void TearDown() override { SDL_Quit(); }

  // What SDL has to say since the last frame goes to the game, as the window's loop hands it on; then one frame.
  void Frame() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) pads.Handle(e, game.world.input());
    game.runner->Step();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Press(VirtualPad& pad, SDL_GameControllerButton b) {
    pad.Button(b, true);
    Frame();
    pad.Button(b, false);
    Frame();
  }
  bool MenuShown() { return GameManager::instance && GameManager::instance->menus().MenuShown(); }

  GamepadInput pads;
  test::LookGame game{1280, 720};
};

TEST_F(GamepadTest, AVirtualPadOpensTheMenuAndWinsLevelZero) {
  ASSERT_TRUE(game.Open("LVL0"));
  VirtualPad pad;
  ASSERT_TRUE(pad.ready()) << SDL_GetError();
  Frame();
  ASSERT_EQ(pads.padCount(), 1) << "plugged in while the game runs, the pad is taken at once";

  // Start opens the menu bar; B closes it.
  Press(pad, SDL_CONTROLLER_BUTTON_START);
  EXPECT_TRUE(game.StepUntil([&] { return MenuShown() && game.runner->MenusSettled(); }, 5));
  Press(pad, SDL_CONTROLLER_BUTTON_B);
  EXPECT_TRUE(game.StepUntil([&] { return !MenuShown() && game.runner->MenusSettled(); }, 5));

  // A takes the gate's tower, the stick pushed down moves the cursor from (2, 2) to (2, 1), A builds it there.
  ASSERT_TRUE(game.StepUntil([&] { return game.runner->GateOpen(); }, 5));
  Press(pad, SDL_CONTROLLER_BUTTON_A);
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, 30000);
  Frame();
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
  Frame();
  EXPECT_FALSE(game.world.input().KeyHeld(Key::Down)) << "the stick back in the middle lets go of the arrow";
  Press(pad, SDL_CONTROLLER_BUTTON_A);
  for (int i = 0; i < 60 * 10 && !game.runner->won(); ++i) Frame();
  EXPECT_TRUE(game.runner->won()) << game.runner->Snapshot().dump();

  // Pulled out with X held: the undo key it held is let go.
  pad.Button(SDL_CONTROLLER_BUTTON_X, true);
  Frame();
  EXPECT_TRUE(game.world.input().KeyHeld(Key::Backspace));
  pad.Unplug();
  Frames(2);
  EXPECT_EQ(pads.padCount(), 0);
  EXPECT_FALSE(game.world.input().KeyHeld(Key::Backspace));
}

// `run`'s pad: actions press the buttons through the same translation, waiting as the keys they stand for.
TEST(GamepadRun, PadActionsPlayAsThePadsButtons) {
  const std::string data = test::FreshTestDir("_pad_run").string();
  struct Case {
    const char* moves;
    int status;
    bool won, menu;
    int page;
  };
  const Case cases[] = {
      {"pad:a;pad:down;pad:a", 0, true, false, -1},
      {"pad:start", 0, false, true, -1},
      {"pad:start;pad:start", 0, false, false, -1},
      {"pad:a;pad:b", 0, false, false, -1},  // B returns the carried tower: nothing played
      {"key:escape;ui:LevelsButton;pad:rightshoulder;pad:rightshoulder;pad:leftshoulder", 0, false, true, 1},
  };
  for (const Case& c : cases) {
    const test::RunResult r = test::RunInProcess({"LVL0", "--moves", c.moves}, data);
    ASSERT_EQ(r.status, c.status) << c.moves << ": " << r.err;
    EXPECT_EQ(r.last()["won"], c.won) << c.moves;
    EXPECT_EQ(r.last()["turnId"], c.won ? 1 : 0) << c.moves;
    EXPECT_EQ(r.last()["windows"]["menu"], c.menu) << c.moves;
    if (c.page >= 0) {
      EXPECT_EQ(r.last()["windows"]["page"], c.page) << c.moves;
    }
  }
  const test::RunResult bad = test::RunInProcess({"LVL0", "--moves", "pad:q"}, data);
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("'q' is not a gamepad button (a, b, x, y, start"), std::string::npos) << bad.err;
  std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace sf
