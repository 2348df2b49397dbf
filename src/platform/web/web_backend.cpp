#include "platform/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <optional>

#include "platform/audio.h"
#include "platform/background.h"
#include "platform/camera.h"
#include "platform/debug.h"
#include "platform/input.h"
#include "platform/node.h"
#include "platform/canvas_resolution.h"
#include "platform/redraw_policy.h"
#include "platform/web/web_page.h"
#include "platform/world.h"

namespace sf {

namespace {

WebBackend* live = nullptr;

// A frame that took less than this (milliseconds) runs one waiting background job after it.
constexpr double kJobFrameMs = 4;

// The page's key numbers (web_library.js) to the engine's keys.
std::optional<Key> KeyOf(int key) {
  static constexpr Key kKeys[] = {Key::Escape, Key::Enter, Key::Space, Key::F11,   Key::F12, Key::Left,
                                  Key::Right,  Key::Up,    Key::Down,  Key::Backspace, Key::Ctrl, Key::Shift,
                                  Key::U,      Key::Y,     Key::Z,     Key::M,     Key::Tab, Key::H};
  if (key < 0 || key >= static_cast<int>(std::size(kKeys))) return std::nullopt;
  return kKeys[key];
}

uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); }

}  // namespace

WebBackend::WebBackend(const PictureSource& pictures) : pictures_(pictures), renderer_(pictures) {}

WebBackend::~WebBackend() {
  if (live == this) {
    emscripten_cancel_main_loop();
    live = nullptr;
  }
}

bool WebBackend::Open(std::string* error) {
  if (sf_web_open()) return true;
  if (error) *error = "this browser cannot draw the game (it has no WebGL)";
  return false;
}

PlatformKind WebBackend::PagePlatform() {
  switch (sf_web_platform()) {
    case 1: return PlatformKind::Android;
    case 2: return PlatformKind::IOS;
    default: return PlatformKind::Desktop;
  }
}

std::vector<std::string> WebBackend::PageArguments() {
  std::string text(sf_web_arguments(nullptr, 0) + 1, '\0');
  sf_web_arguments(text.data(), static_cast<int>(text.size()));
  text.resize(text.size() - 1);
  std::vector<std::string> words;
  size_t start = 0;
  while (start < text.size()) {
    const size_t nl = std::min(text.find('\n', start), text.size());
    words.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  return words;
}

void WebBackend::ShowFailure(const std::string& message) { sf_web_failed(message.c_str()); }

void WebBackend::Run(World& world) {
  world_ = &world;
  live = this;
  emscripten_set_main_loop_arg(&WebBackend::FrameOf, this, 0, 0);
}

void WebBackend::FrameOf(void* backend) { static_cast<WebBackend*>(backend)->Frame(); }

void WebBackend::Frame() {
  World& world = *world_;
  const double start = emscripten_get_now();
  // Screens that refresh faster than the world's rate get every other frame or so; a frame a little early counts.
  if (run_ > 0 && world.targetFrameRate > 0 && start - last_ < 750.0 / world.targetFrameRate) return;

  if (sf_web_canvas_size(&width_, &height_) || run_ == 0) {
    world.device().SetScreenSize(width_, height_);
    mustRedraw_ = true;
  }
  // The first frame and frames after a stall (a hidden page, a debugger) count as one normal frame.
  double dt = run_ == 0 ? 1.0 / 60 : (start - last_) / 1000.0;
  if (dt > 0.1) dt = 1.0 / 60;
  last_ = start;
  ApplyPointerEvents();
  world.Step(static_cast<float>(dt));
  ++run_;
  if (world.device().quitRequested) {
    emscripten_cancel_main_loop();
    Debug::Log("Frames run " + std::to_string(run_));
    sf_web_quit();
    return;
  }

  // As on the desktop: a frame that would show what is on the canvas already is not drawn (the browser keeps showing
  // it), ambient decoration alone is drawn at the art's own slow rate, and a scene just made is drawn once it has run
  // its first frame.
  DrawList list = BuildDrawList(world);
  const CameraView view = CameraView::Of(world, width_, height_);
  bool draw = false;
  if (!world.sceneLoadedThisFrame()) {
    RedrawPolicy::Frame frame;
    frame.list = &list;
    frame.viewChanged = !(view == shownView_);
    frame.mustDraw = mustRedraw_;
    frame.input = std::exchange(input_, false);
    frame.now = start / 1000.0;
    // A hidden page shows nothing: its frames are not drawn until it shows again.
    draw = !hidden_ && redraw_.ShouldDraw(frame);
    if (draw) {
      mustRedraw_ = false;
      renderer_.Draw(list, view);
      redraw_.Drawn(std::move(list), frame.now);
      if (!(view == shownView_)) {
        // A whole number of canvas pixels to an art pixel: the canvas is resized once when it is not.
        const float artPpu = pictures_.artPixelsPerUnit();
        if (artPpu > 0) {
          canvasScale_ = CanvasResolution::Next(canvasScale_, view.pixelsPerUnit / artPpu);
          sf_web_canvas_scale(canvasScale_);
        }
      }
      shownView_ = view;
      if (!(view.background == background_)) {
        background_ = view.background;
        sf_web_background(Byte(background_.r), Byte(background_.g), Byte(background_.b));
      }
    }
  }
  if (const std::string& scene = world.scenes().activeSceneName(); draw && scene != drawnScene_) {
    drawnScene_ = scene;
    sf_status_scene(scene.c_str());
    Debug::Log("First frame of " + scene + " drawn " + std::to_string(static_cast<long long>(emscripten_get_now())) +
               " ms after the page began loading");
  }
  // Work that waits for its turn (the sounds being made) takes one job a frame, after a frame that left time over.
  if (emscripten_get_now() - start < kJobFrameMs) RunWaitingJob();
  sf_status_frame(emscripten_get_now() - start, draw ? 1 : 0);
}

void WebBackend::Pointer(bool touch, int phase, int id, float x, float y, float pressure, float maximumPressure) {
  pending_.push_back({touch, phase, id, {x, y}, pressure, maximumPressure});
}

void WebBackend::ApplyPointerEvents() {
  Input& in = world_->input();
  // The browser may hand over a whole gesture at once after a long frame (a press, its moves and its release): each
  // frame takes at most one press or release, and a press ends the frame's share, so the frame sees it where it
  // happened.
  bool changed = false;
  while (!pending_.empty()) {
    const PendingPointer e = pending_.front();
    const bool transition = e.phase != 1;
    if (transition && changed) break;
    pending_.pop_front();
    input_ = true;
    if (!e.touch) {
      if (e.phase == 0) in.PressPointer(e.at);
      else if (e.phase == 1) in.MovePointer(e.at);
      else in.ReleasePointer(e.at);
    } else {
      Touch t;
      t.fingerId = e.id;
      t.position = e.at;
      t.pressure = e.pressure;
      t.maximumPossiblePressure = e.maximumPressure;
      t.phase = e.phase == 0 ? TouchPhase::Began
                : e.phase == 1 ? TouchPhase::Moved
                : e.phase == 2 ? TouchPhase::Ended
                               : TouchPhase::Canceled;
      in.SetTouchSupported(true);
      in.SetTouch(t);
    }
    if (e.phase == 0) break;
    changed = changed || transition;
  }
}

void WebBackend::Key(int key, bool down, bool ctrl, bool shift) {
  if (!world_) return;
  Input& in = world_->input();
  const std::optional<sf::Key> k = KeyOf(key);
  if (!k) return;
  input_ = true;
  if (down) in.PressKey(*k);
  else in.ReleaseKey(*k);
  in.SetHeld(sf::Key::Ctrl, ctrl);
  in.SetHeld(sf::Key::Shift, shift);
}

void WebBackend::Visibility(bool visible) {
  if (!world_) return;
  world_->audio().SetPaused(!visible);
  hidden_ = !visible;
  if (visible) mustRedraw_ = true;
}

void WebBackend::ContextRestored() {
  renderer_.ForgetTextures();
  mustRedraw_ = true;
}

bool WebBackend::OutputPointOf(const std::string& name, Vec2 world, Vec2* out) const {
  if (!world_) return false;
  const Camera* cam = world_->mainCamera();
  if (!cam) return false;
  Vec3 p{world.x, world.y, 0};
  if (!name.empty()) {
    const Node* node = world_->Find(name);
    if (!node) return false;
    p = node->position();
  }
  *out = cam->WorldToScreenPoint(p);
  return true;
}

}  // namespace sf

// What the page calls (web_library.js).
extern "C" {

EMSCRIPTEN_KEEPALIVE void sf_web_pointer(int touch, int phase, int id, float x, float y, float pressure,
                                         float maximumPressure) {
  if (sf::live) sf::live->Pointer(touch != 0, phase, id, x, y, pressure, maximumPressure);
}

EMSCRIPTEN_KEEPALIVE void sf_web_key(int key, int down, int ctrl, int shift) {
  if (sf::live) sf::live->Key(key, down != 0, ctrl != 0, shift != 0);
}

EMSCRIPTEN_KEEPALIVE void sf_web_visibility(int visible) {
  if (sf::live) sf::live->Visibility(visible != 0);
}

EMSCRIPTEN_KEEPALIVE void sf_web_context_restored() {
  if (sf::live) sf::live->ContextRestored();
}

EMSCRIPTEN_KEEPALIVE const float* sf_web_page_point(const char* name, float x, float y) {
  static float point[2];
  sf::Vec2 out;
  if (!sf::live || !sf::live->OutputPointOf(name ? name : "", {x, y}, &out)) return nullptr;
  point[0] = out.x;
  point[1] = out.y;
  return point;
}

}  // extern "C"
