// SDL events into the input state: bottom-left pixels on a hi-DPI window, touches, and keys.
#include <gtest/gtest.h>

#include "platform/sdl/sdl_events.h"

namespace sf {
namespace {

// A 640 x 360 point window drawn at 1280 x 720 pixels.
const PointerMapping kHiDpi{2, 2, 1280, 720};

SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
  }
  return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, float pressure) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  e.tfinger.pressure = pressure;
  return e;
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, bool repeat = false, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat;
  return e;
}

TEST(SdlEvents, TheMouseLandsInDrawablePixelsFromTheBottomLeft) {
  Input in;
  FeedEvent(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20), in, kHiDpi);
  EXPECT_EQ(in.pointerPosition(), (Vec2{20, 680}));
  EXPECT_TRUE(in.pointerDown());
  FeedEvent(Mouse(SDL_MOUSEMOTION, 640, 360), in, kHiDpi);
  EXPECT_EQ(in.pointerPosition(), (Vec2{1280, 0}));
  FeedEvent(Mouse(SDL_MOUSEBUTTONUP, 0, 0), in, kHiDpi);
  EXPECT_TRUE(in.pointerUp());
  EXPECT_FALSE(in.pointerHeld());
  EXPECT_EQ(in.pointerPosition(), (Vec2{0, 720}));
  // Mouse events SDL makes up from touches are left to the touch events.
  in.EndFrame();
  EXPECT_FALSE(FeedEvent(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID), in, kHiDpi));
  EXPECT_FALSE(in.pointerDown());
}

TEST(SdlEvents, TouchesCarryIdPhasePressureAndDriveThePointer) {
  Input in;
  FeedEvent(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f, 0.5f), in, kHiDpi);
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_TRUE(in.touchSupported());
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);
  EXPECT_EQ(in.touches()[0].position, (Vec2{320, 540}));
  EXPECT_FLOAT_EQ(in.touches()[0].pressure, 0.5f);
  EXPECT_TRUE(in.pointerDown());
  EXPECT_EQ(in.pointerPosition(), (Vec2{320, 540}));
  FeedEvent(Finger(SDL_FINGERDOWN, 8, 0.5f, 0.5f, 1), in, kHiDpi);  // a second finger leaves the pointer be
  EXPECT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.pointerPosition(), (Vec2{320, 540}));
  in.EndFrame();
  FeedEvent(Finger(SDL_FINGERMOTION, 7, 0.5f, 1.0f, 0.75f), in, kHiDpi);
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Moved);
  EXPECT_EQ(in.pointerPosition(), (Vec2{640, 0}));
  FeedEvent(Finger(SDL_FINGERUP, 7, 0.5f, 1.0f, 0), in, kHiDpi);
  EXPECT_TRUE(in.pointerUp());
  in.EndFrame();
  EXPECT_EQ(in.touchCount(), 1);
}

TEST(SdlEvents, KeysMapToTheGameKeysAndRepeatsAreNotNewPresses) {
  Input in;
  FeedEvent(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE), in, kHiDpi);
  EXPECT_TRUE(in.KeyDown(Key::Escape));
  in.EndFrame();
  FeedEvent(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE, true), in, kHiDpi);
  EXPECT_FALSE(in.KeyDown(Key::Escape));
  EXPECT_TRUE(in.KeyHeld(Key::Escape));
  FeedEvent(KeyEvent(SDL_KEYUP, SDLK_ESCAPE), in, kHiDpi);
  EXPECT_FALSE(in.KeyHeld(Key::Escape));
  EXPECT_TRUE(in.KeyUp(Key::Escape));  // menus act on the release
  in.EndFrame();
  EXPECT_FALSE(in.KeyUp(Key::Escape));
  FeedEvent(KeyEvent(SDL_KEYDOWN, SDLK_AC_BACK), in, kHiDpi);  // the phone's back key is Escape too
  EXPECT_TRUE(in.KeyDown(Key::Escape));
  EXPECT_EQ(KeyFromSdl(SDLK_KP_ENTER), Key::Enter);
  EXPECT_EQ(KeyFromSdl(SDLK_TAB), Key::Tab);
  EXPECT_EQ(KeyFromSdl(SDLK_RSHIFT), Key::Shift);
  EXPECT_EQ(KeyFromSdl(SDLK_a), std::nullopt);
}

// Shortcuts read the modifiers the system reports with each key, so Ctrl held down before the window had the keyboard
// still makes Ctrl+Y; a release is seen for one frame.
TEST(SdlEvents, ModifiersFollowTheSystemsStateAndReleasesShowForAFrame) {
  Input in;
  FeedEvent(KeyEvent(SDL_KEYDOWN, SDLK_y, false, KMOD_LCTRL), in, kHiDpi);
  EXPECT_TRUE(in.KeyDown(Key::Y));
  EXPECT_TRUE(in.KeyHeld(Key::Ctrl));
  EXPECT_FALSE(in.KeyDown(Key::Ctrl));
  in.EndFrame();
  FeedEvent(KeyEvent(SDL_KEYUP, SDLK_y, false, KMOD_NONE), in, kHiDpi);
  EXPECT_TRUE(in.KeyUp(Key::Y));
  EXPECT_FALSE(in.KeyHeld(Key::Ctrl));
  in.EndFrame();
  EXPECT_FALSE(in.KeyUp(Key::Y));
  FeedEvent(KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE), in, kHiDpi);
  in.ReleaseAllKeys();  // the window lost the keyboard
  EXPECT_FALSE(in.KeyHeld(Key::Backspace));
  EXPECT_TRUE(in.KeyUp(Key::Backspace));
  for (Key k : {Key::Left, Key::Space, Key::Ctrl, Key::Y, Key::M}) EXPECT_EQ(KeyFromName(KeyName(k)), k);
  EXPECT_EQ(KeyFromName("Left"), std::nullopt);
}

}  // namespace
}  // namespace sf
