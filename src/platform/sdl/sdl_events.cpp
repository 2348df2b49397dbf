/*
 * Turns SDL's mouse, touch, text and keyboard events into calls on the engine's Input.
 * PointerMapping::Of measures the window and the renderer's output, and FeedEvent uses that
 * mapping to give positions in output pixels counted from the bottom left. A mapping holds the
 * sizes of the moment it was made, so a resized window needs a new one.
 */
#include "platform/sdl/sdl_events.h"

#include <string>

namespace sf {

PointerMapping PointerMapping::Of(SDL_Window* window, SDL_Renderer* renderer) {
  PointerMapping m;
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window, &ww, &wh);
  // Without a renderer, or when its size cannot be read, the window's own size stands in and the
  // scale is 1. An 800 x 600 window with a 1600 x 1200 output has scale 2, so the point (100, 50)
  // becomes (200, 1100).
  if (!renderer || SDL_GetRendererOutputSize(renderer, &dw, &dh) != 0) {
    dw = ww;
    dh = wh;
  }
  m.drawableWidth = dw;
  m.drawableHeight = dh;
  m.scaleX = ww > 0 ? static_cast<float>(dw) / ww : 1;
  m.scaleY = wh > 0 ? static_cast<float>(dh) / wh : 1;
  return m;
}

std::optional<Key> KeyFromSdl(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Escape;  // the phone's back key
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_SPACE: return Key::Space;
    case SDLK_F11: return Key::F11;
    case SDLK_F12: return Key::F12;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return Key::Ctrl;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return Key::Shift;
    case SDLK_u: return Key::U;
    case SDLK_y: return Key::Y;
    case SDLK_z: return Key::Z;
    case SDLK_m: return Key::M;
    case SDLK_TAB: return Key::Tab;
    case SDLK_h: return Key::H;
    default: return std::nullopt;
  }
}

bool FeedEvent(const SDL_Event& e, Input& input, const PointerMapping& m) {
  switch (e.type) {
    case SDL_MOUSEMOTION:
      // SDL mirrors touches as mouse events too; the touch events already carry them.
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
      input.MovePointer(m.FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      const Vec2 p = m.FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      if (e.type == SDL_MOUSEBUTTONDOWN) input.PressPointer(p);
      else input.ReleasePointer(p);
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      Touch t;
      // Finger ids are 64-bit and arbitrary; folding them keeps them distinct in practice.
      t.fingerId = static_cast<int>(e.tfinger.fingerId ^ (e.tfinger.fingerId >> 32));
      t.position = m.FromNormalised(e.tfinger.x, e.tfinger.y);
      t.pressure = e.tfinger.pressure;
      t.maximumPossiblePressure = 1;
      t.phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                         : TouchPhase::Moved;
      input.SetTouchSupported(true);
      input.SetTouch(t);
      return true;
    }
    case SDL_TEXTINPUT:
      input.Type(e.text.text);
      // The text goes to Input either way; the event counts as used only while text entry is on.
      return input.textEntry();
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      auto key = KeyFromSdl(e.key.keysym.sym);
      // A text field pastes with Ctrl+V (an app password is rarely typed by hand) and deletes on a held Backspace.
      if (input.textEntry() && e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_v &&
          (e.key.keysym.mod & KMOD_CTRL) != 0) {
        if (char* clip = SDL_GetClipboardText()) {
          std::string text = clip;
          SDL_free(clip);
          // Only the first line is pasted; without a line break find_first_of gives npos and
          // substr keeps the whole text.
          text = text.substr(0, text.find_first_of("\r\n"));
          input.Type(text);
        }
        return true;
      }
      if (key && e.type == SDL_KEYUP) input.ReleaseKey(*key);
      else if (key && (!e.key.repeat || (input.textEntry() && *key == Key::Backspace))) input.PressKey(*key);
      // Both Ctrl keys share one Key, so letting go of the left one releases it even while the
      // right one is down; SDL's modifier state then marks it held again. Shift works the same
      // way, and both lines have to come after the release above.
      input.SetHeld(Key::Ctrl, (e.key.keysym.mod & KMOD_CTRL) != 0);
      input.SetHeld(Key::Shift, (e.key.keysym.mod & KMOD_SHIFT) != 0);
      return key.has_value();
    }
    default: return false;
  }
}

}  // namespace sf
